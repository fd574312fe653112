#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include "race/Race.h"
#include "race/StateChecksum.h"
#include "race/TickRate.h"
#include "replay/LapCapture.h"
#include "replay/LapProof.h"
#include "replay/RecordFile.h"
#include "replay/ReplayFormat.h"

// Records of other true laps, made from one: the run is driven again with the
// throttle let go (or pressed) for one tick shortly before the lap ends, a
// different tick for each, which changes the snail's speed by a hair and gives
// the lap a time of its own. (Earlier, the recorded steering no longer fits
// the changed path and the snail leaves the road.) The golden run drives a
// second past its last lap, so the nudges sit in that lap's final straight. Each record is made as the game makes one: checksums
// of the driven run, the lap of the same number with its poses and splits.
// Every lap must be proved by driving it, and no two have the same time, so
// the server takes each for a lap of its own. The level is loaded from gameFolder.
inline std::shared_ptr<const RaceLevel> levelIn(const std::filesystem::path& gameFolder, const std::string& scene)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(gameFolder);
    std::shared_ptr<const RaceLevel> level;
    try {
        level = loadRaceLevel(scene);
    } catch (...) {
        std::filesystem::current_path(previous);
        throw;
    }
    std::filesystem::current_path(previous);
    return level;
}

inline std::vector<std::string> recordVariants(const LapRecord& original, int count, const std::filesystem::path& gameFolder,
                                               const std::string& scene = "Scene/track1.scene")
{
    const std::shared_ptr<const RaceLevel> level = levelIn(gameFolder, scene);

    Replay run;
    int version = 0;
    decodeReplay(std::string(original.runInputs.begin(), original.runInputs.end()), run, version);

    // The nudges: one tick each first; for many laps, two ticks each within
    // the final straight (one tick each further back would leave the road).
    const int straight = 240;
    std::vector<std::vector<int>> nudges;
    for (int nudge = 0; nudge < std::min(count * 4, straight); ++nudge)
        nudges.push_back({nudge});
    for (int first = 0; first < straight; ++first)
        for (int second = first + 1; second < straight; ++second)
            nudges.push_back({first, second});

    std::vector<std::string> variants;
    std::set<double> times = {original.lapSeconds};
    for (size_t n = 0; int(variants.size()) < count && n < nudges.size(); ++n) {
        Replay nudged = run;
        for (const int nudge : nudges[n]) {
            TickInput& input = nudged.ticks.at(run.ticks.size() - size_t(ticksPerSecond) - 5 - size_t(nudge));
            input.up = !input.up;
        }

        Race race(level);
        LapCapture capture;
        nudged.checksums.clear();
        std::optional<LapRecord> lap;
        for (const TickInput& in : nudged.ticks) {
            const TickReport report = raceTick(race, in);
            if (race.tickCount % ticksPerSecond == 0)
                nudged.checksums.push_back(stateChecksum(race));
            auto captured = captureRaceTick(capture, race, report);
            if (report.lap && report.lap->number == int32_t(original.lapNumber) && captured) {
                lap = original;
                lap->lapSeconds = report.lap->seconds;
                lap->gateSplits = report.lap->gateSplits;
                lap->poses = captured->poses;
            }
        }
        if (!lap || !times.insert(lap->lapSeconds).second)
            continue;  // the nudge changed nothing, or cost the lap
        const std::string inputs = encodeReplay(nudged);
        lap->runInputs.assign(inputs.begin(), inputs.end());
        const auto bytes = encodeRecord(*lap);
        variants.emplace_back(bytes.begin(), bytes.end());
    }
    if (int(variants.size()) < count)
        throw std::runtime_error("only " + std::to_string(variants.size()) + " laps of their own from the nudged runs");
    return variants;
}

// The record the game would write of lap lapNumber of a replay (the whole
// replay as its run), driven here on the level.
inline LapRecord recordOfLap(const std::filesystem::path& gameFolder, const std::string& scene, const std::string& replayFile,
                             int32_t lapNumber)
{
    const std::shared_ptr<const RaceLevel> level = levelIn(gameFolder, scene);
    std::ifstream file(gameFolder / replayFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    Replay run;
    int version = 0;
    if (decodeReplay(bytes, run, version) != ReplayReadError::None)
        throw std::runtime_error(replayFile + " does not read");
    Race race(level);
    LapCapture capture;
    for (const TickInput& in : run.ticks) {
        const TickReport report = raceTick(race, in);
        auto captured = captureRaceTick(capture, race, report);
        if (report.lap && report.lap->number == lapNumber && captured) {
            LapRecord record;
            record.levelFingerprint = level->fingerprint;
            record.lapNumber = uint32_t(lapNumber);
            record.lapSeconds = report.lap->seconds;
            record.gateSplits = report.lap->gateSplits;
            record.poses = captured->poses;
            record.runInputs.assign(bytes.begin(), bytes.end());
            return record;
        }
    }
    throw std::runtime_error(replayFile + " drives no lap " + std::to_string(lapNumber));
}
