// Ticks per second of the race on the golden replay's input, without a
// window: built twice, against our build of Bullet and against Debian's
// library, so that scripts/tick-rate.sh compares the two in one run.
// Prints "NAME TICKS_PER_SECOND", the median of five rounds.
// Usage: kr_tick_rate NAME [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "replay/ReplayFile.h"

int main(int argc, char** argv)
{
    const std::string name = argc > 1 ? argv[1] : "verify_ticks_per_second";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Replay replay;
    std::string message;
    if (!readReplayFile("tests/data/replays/three-laps.krr", replay, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    const auto level = loadRaceLevel("Scene/track1.scene");
    std::vector<double> rates;
    for (int round = 0; round < rounds; ++round) {
        Race race(level);
        const auto start = std::chrono::steady_clock::now();
        // The recorded input, tick by tick: the rate does not depend on whether
        // this build drives it exactly as it was recorded.
        for (const TickInput& in : replay.ticks)
            raceTick(race, in);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rates.push_back(double(replay.ticks.size()) / seconds);
    }
    std::sort(rates.begin(), rates.end());
    std::printf("%s %.0f\n", name.c_str(), rates[rates.size() / 2]);
    return 0;
}
