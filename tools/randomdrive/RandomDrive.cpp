// kr_random_drive: drives a seeded random run on a level without a window and
// writes it as a replay, the checksums of the driving machine inside. The
// determinism checks prove such runs with builds for other compilers and
// processors. The driver holds keys for a while, as a player does: full
// throttle and turbo, reversing, braking, analog steering from a gamepad in
// every other run, now and then a rescue or a restart.
// Usage: kr_random_drive SCENE SEED TICKS OUT.krr
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "race/TickSource.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"

namespace {

// The same numbers for a seed on every machine (not <random>'s distributions,
// whose results the standard leaves to the library).
class SeededNumbers {
public:
    explicit SeededNumbers(uint64_t seed) : state(seed * 0x9e3779b97f4a7c15ull + 1) {}
    uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    // True with the chance percent in 100.
    bool chance(uint32_t percent) { return next() % 100 < percent; }
    int between(int low, int high) { return low + int(next() % uint32_t(high - low + 1)); }

private:
    uint64_t state;
};

class RandomDriver : public TickSource {
public:
    RandomDriver(uint64_t seed, int64_t ticks) : numbers(seed), analog(seed % 2 == 1), ticksLeft(ticks) {}

    bool next(const Race&, TickInput& in) override
    {
        if (ticksLeft-- <= 0)
            return false;
        if (holdFor-- <= 0)
            chooseHeldKeys();
        in = held;
        // Rescue and restart are presses: one tick each.
        held.rescue = false;
        held.restart = false;
        return true;
    }

private:
    void chooseHeldKeys()
    {
        holdFor = numbers.between(6, 90);
        TickInput keys;
        keys.up = numbers.chance(70);
        keys.down = !keys.up && numbers.chance(50);
        keys.brake = numbers.chance(8);
        keys.turbo = keys.up && numbers.chance(25);
        if (analog) {
            keys.steer = float(numbers.between(-127, 127)) / 127.0f;
        } else {
            const uint32_t side = numbers.next() % 3;
            keys.left = side == 1;
            keys.right = side == 2;
        }
        keys.rescue = numbers.chance(4);
        keys.restart = numbers.chance(2);
        held = keys;
    }

    SeededNumbers numbers;
    bool analog;
    int64_t ticksLeft;
    int holdFor = 0;
    TickInput held;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "Aufruf: kr_random_drive SZENE STARTWERT TICKS AUSGABE.krr" << std::endl;
        return 1;
    }
    const std::string scenePath = argv[1];
    const uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    const int64_t ticks = std::strtoll(argv[3], nullptr, 10);
    try {
        Race race(loadRaceLevel(scenePath));
        RandomDriver driver(seed, ticks);
        ReplayRecorder recorder(driver);
        TickInput in;
        while (recorder.next(race, in))
            recorder.ticked(race, raceTick(race, in));
        recorder.finish(race);
        std::string message;
        if (!writeReplayFile(argv[4], recorder.replay, message)) {
            std::cerr << message << std::endl;
            return 1;
        }
    } catch (const std::string& problem) {
        std::cerr << "Fehler: " << problem << std::endl;
        return 1;
    }
    return 0;
}
