/*
 * Finds the track a recording belongs to by comparing level fingerprints: the run's own is read
 * first, then the chosen scene's, then those of the listed tracks until one matches. A recording
 * that cannot be read ends the search quietly, while a track that cannot be loaded is passed over.
 */
#include "replay/TrackOfRun.h"
#include "base/LoadError.h"
#include <optional>
#include "race/LoadRaceLevel.h"
#include "replay/RecordReplay.h"
#include "replay/Replay.h"
#include "replay/ReplayFile.h"
#include "scene/TrackList.h"

namespace {

std::optional<uint64_t> fingerprintOfRun(const std::string& path)
{
    Replay replay;
    std::string problem;
    const bool read = isRecordFile(path) ? readRecordReplay(path, replay, problem) : readReplayFile(path, replay, problem);
    return read ? std::optional<uint64_t>(replay.levelFingerprint) : std::nullopt;
}

std::optional<uint64_t> fingerprintOfTrack(const std::string& scenePath)
{
    try {
        return loadLevelFingerprint(scenePath);
    } catch (const LoadError&) {
        return std::nullopt;  // an unplayable track is reported when it is played
    }
}

}  // namespace

bool chooseTrackOfRun(const std::string& runPath, bool trackNamed, std::string& scenePath, std::ostream& out,
                      std::string& message)
{
    if (runPath.empty())
        return true;
    const std::optional<uint64_t> run = fingerprintOfRun(runPath);
    // A chosen scene that cannot be loaded has no fingerprint and so compares unequal to run,
    // which lets the search go on.
    if (!run || fingerprintOfTrack(scenePath) == run)
        return true;
    for (const TrackEntry& track : listTracks()) {
        // run holds a value from here on, so a track without a fingerprint cannot match it.
        if (track.scenePath == scenePath || fingerprintOfTrack(track.scenePath) != run)
            continue;
        if (trackNamed) {
            message = "Fehler: Die Aufzeichnung \"" + runPath + "\" wurde auf " + track.name +
                      " gefahren; --strecke " + track.file + " w\xe4hlt diese Strecke.";
            return false;
        }
        out << "Die Aufzeichnung \"" << runPath << "\" wurde auf " << track.name << " (" << track.file
            << ") gefahren." << std::endl;
        scenePath = track.scenePath;
        return true;
    }
    return true;
}
