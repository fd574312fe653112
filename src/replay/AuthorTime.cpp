/*
 * Finds a level's author time by driving its author run again, and remembers the answer under the
 * level's fingerprint for the rest of the process. authorTimeOf works out the run's path for
 * authorTimeOfRun, which asks the shared map first and drives only on a miss. medalOfTrack reads
 * the same map and loads the level only to fill it. Every access to the map holds knownMutex.
 */
#include "replay/AuthorTime.h"
#include <filesystem>
#include <map>
#include <mutex>
#include "base/LoadError.h"
#include "base/TimeText.h"
#include "race/LoadRaceLevel.h"
#include "replay/ReplayFile.h"
#include "replay/RunLaps.h"

namespace {

// What medals need of a level.
struct Known {
    std::optional<double> seconds;
    MedalSteps steps;
};

std::mutex knownMutex;
std::map<uint64_t, Known> known;  // by level fingerprint

std::optional<Known> lookedUp(uint64_t fingerprint)
{
    const std::lock_guard<std::mutex> lock(knownMutex);
    if (const auto found = known.find(fingerprint); found != known.end())
        return found->second;
    return std::nullopt;
}

std::optional<double> drivenAuthorLap(const RaceLevel& level, const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    Replay run;
    std::string problem;
    // A run with another fingerprint was recorded on other objects or rules, so its inputs would
    // not repeat its laps here.
    if (!readReplayFile(path, run, problem) || run.levelFingerprint != level.fingerprint)
        return std::nullopt;
    const std::optional<DrivenLap> best = bestLapOf(lapsOfRun(level, run));
    return best ? std::optional<double>(best->seconds) : std::nullopt;
}

}  // namespace

std::string authorRunPathFor(const std::string& scenePath)
{
    return "Autoren/" + std::filesystem::path(scenePath).stem().string() + ".krr";
}

std::optional<double> authorTimeOf(const RaceLevel& level, const std::string& scenePath)
{
    return authorTimeOfRun(level, authorRunPathFor(scenePath));
}

std::optional<double> authorTimeOfRun(const RaceLevel& level, const std::string& runPath)
{
    if (const std::optional<Known> found = lookedUp(level.fingerprint))
        return found->seconds;
    // Driving happens before the lock is taken, so lookups meanwhile do not wait for it. A run
    // that gave no lap is stored too, with empty seconds, and is not tried again.
    const Known driven{drivenAuthorLap(level, runPath), level.facts.medals};
    const std::lock_guard<std::mutex> lock(knownMutex);
    known[level.fingerprint] = driven;
    return driven.seconds;
}

Medal medalOfTrack(uint64_t fingerprint, const std::string& scenePath, double lapSeconds)
{
    if (!lookedUp(fingerprint)) {
        try {
            authorTimeOf(*loadRaceLevel(scenePath), scenePath);
        } catch (const LoadError&) {
            return Medal::None;  // a track that cannot be loaded has no row to show it in
        }
    }
    // Looked up by the caller's fingerprint: if the file at scenePath holds a level with another
    // one, nothing is found and there is no medal.
    const std::optional<Known> found = lookedUp(fingerprint);
    return found && found->seconds ? medalFor(lapSeconds, *found->seconds, found->steps) : Medal::None;
}

std::string medalLine(Medal medal, double authorSeconds)
{
    return "Medaille: " + medalName(medal) + " (Autorenzeit " + formatTime(authorSeconds) + ")";
}

std::string medalMessage(Medal medal)
{
    return medal == Medal::Author ? "Autorenmedaille!" : medalName(medal) + "medaille!";
}
