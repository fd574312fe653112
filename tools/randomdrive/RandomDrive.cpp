// kr_random_drive: drives a seeded random run (SeededDriver) on a level
// without a window and writes it as a replay, the checksums of the driving
// machine inside. The determinism checks prove such runs with builds for other
// compilers and processors.
// Usage: kr_random_drive SCENE SEED TICKS OUT.krr
#include <cstdlib>
#include "base/LoadError.h"
#include <iostream>
#include <string>
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/SeededDriver.h"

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
        SeededDriver driver(seed, ticks);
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
    } catch (const LoadError& problem) {
        std::cerr << "Fehler: " << problem.what() << std::endl;
        return 1;
    }
    return 0;
}
