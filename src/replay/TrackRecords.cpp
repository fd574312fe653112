/*
 * Lists the record time of each track: the level is loaded for its fingerprint, the fingerprint
 * gives the record file's name, and the file gives the time. A track whose level throws LoadError
 * gets the reason on its line and the list goes on.
 */
#include "replay/TrackRecords.h"
#include "base/LoadError.h"
#include <ostream>
#include "base/TimeText.h"
#include "race/LoadRaceLevel.h"
#include "race/RaceLevel.h"
#include "replay/RecordFile.h"
#include "replay/RecordsFolder.h"

void printTrackRecords(const std::vector<TrackEntry>& tracks, std::ostream& out)
{
    const std::string folder = recordsFolder();
    for (const TrackEntry& track : tracks) {
        out << track.name << " (" << track.file << "): ";
        uint64_t fingerprint = 0;
        try {
            // The record file is named by the level's fingerprint.
            fingerprint = loadRaceLevel(track.scenePath)->fingerprint;
        } catch (const LoadError& problem) {
            out << "nicht spielbar (" << problem.what() << ")" << std::endl;
            continue;
        }
        // Without a folder the path would start at the root of the file system, so no file is
        // looked up.
        out << (folder.empty() ? "--:--:--" : recordTimeText(folder + "/" + recordFileName(track.scenePath, fingerprint)))
            << std::endl;
    }
}

std::string recordTimeText(const std::string& path)
{
    const RecordReadResult read = readRecordFile(path);
    return read.problem == RecordProblem::Ok ? formatTime(read.record.lapSeconds) : "--:--:--";
}
