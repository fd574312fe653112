#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "race/Race.h"
#include "race/StateChecksum.h"
#include "race/TickRate.h"
#include "replay/LapProof.h"
#include "replay/RecordFile.h"
#include "replay/ReplayFormat.h"

// Distinct records of one lap, each as true as the original: the run goes
// on after the lap with 1, 2, ... count ticks of no input, and its state
// checksums are those of that longer run. Every variant holds the same lap
// and poses, so each one must be proved by driving it, and none is the same
// file as another. The level is loaded from gameFolder.
inline std::vector<std::string> recordVariants(const LapRecord& original, int count, const std::filesystem::path& gameFolder)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(gameFolder);
    std::shared_ptr<const RaceLevel> level;
    try {
        level = loadRaceLevel("Scene/track1.scene");
    } catch (...) {
        std::filesystem::current_path(previous);
        throw;
    }
    std::filesystem::current_path(previous);

    Replay run;
    int version = 0;
    decodeReplay(std::string(original.runInputs.begin(), original.runInputs.end()), run, version);
    const size_t recorded = run.ticks.size();

    // One run, as long as the longest variant; each variant is a prefix of it.
    Race race(level);
    std::vector<uint64_t> checksums;
    for (size_t t = 0; t < recorded + size_t(count); ++t) {
        raceTick(race, t < recorded ? run.ticks[t] : TickInput{});
        if (race.tickCount % ticksPerSecond == 0)
            checksums.push_back(stateChecksum(race));
    }

    std::vector<std::string> variants;
    for (int extra = 1; extra <= count; ++extra) {
        Replay longer = run;
        longer.ticks.resize(recorded + size_t(extra));
        longer.checksums.assign(checksums.begin(), checksums.begin() + long(longer.ticks.size() / ticksPerSecond));
        LapRecord record = original;
        const std::string inputs = encodeReplay(longer);
        record.runInputs.assign(inputs.begin(), inputs.end());
        const auto bytes = encodeRecord(record);
        variants.emplace_back(bytes.begin(), bytes.end());
    }
    return variants;
}
