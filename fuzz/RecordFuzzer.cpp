#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "base/TimeText.h"
#include "replay/GhostLap.h"
#include "replay/RecordChecksum.h"
#include "replay/RecordFile.h"
#include "replay/RecordReplay.h"
#include "replay/RecordKeeper.h"
#include "replay/RecordStore.h"
#include "replay/TrackRecords.h"
#include "replay/Replay.h"

namespace {

// The same bytes as the game meets them on disk: opened as the level's record
// file, and read as the run to replay or verify. Neither may crash or hang.
void readAsFile(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kr-fuzz-record-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "fuzz.rekord";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const RecordStore store = openRecordStore(folder.string(), "fuzz.rekord", 0);
    if (store.record && store.blocked)
        abort();  // a record in play is never one that was refused
    // The same file through the run's records and the track list's line.
    RecordKeeper keeper;
    keeper.store = store;
    keeper.ghostLap = store.record;
    keeper.active = true;
    saveRecords(keeper);  // nothing waits to be written: the file stays as it is
    const std::string time = recordTimeText(file.string());
    if (time.size() < 8 || (store.record && time != formatTime(store.record->lapSeconds)))
        abort();  // the list shows the record the game plays against
    Replay replay;
    std::string message;
    if (isRecordFile(file.string()))
        readRecordReplay(file.string(), replay, message);
}

}  // namespace

// Any bytes: a record comes back only with a pose per tick of its time, every
// pose usable by the ghost, and it encodes back to the very same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readAsFile(data, size);
    (void)recordChecksum(data, size);
    const RecordReadResult result = decodeRecord(data, size);
    describeProblem(result);
    if (result.problem != RecordProblem::Ok)
        return 0;
    const LapRecord& record = result.record;
    if (record.poses.size() != posesForLap(record.lapSeconds) || record.poses.empty())
        abort();
    const GhostPose halfway = ghostPoseAt(record.poses, record.lapSeconds / 2);
    if (!std::isfinite(halfway.position.x) || !std::isfinite(halfway.orientation.w))
        abort();
    // A file of the current version is written back byte for byte; an older one
    // comes back in the current version, and reads as the same record.
    const std::vector<uint8_t> again = encodeRecord(record);
    if (result.version == recordFileVersion && (again.size() != size || !std::equal(again.begin(), again.end(), data)))
        abort();
    const RecordReadResult reread = decodeRecord(again.data(), again.size());
    if (reread.problem != RecordProblem::Ok || reread.record.lapSeconds != record.lapSeconds ||
        reread.record.poses.size() != record.poses.size() || reread.record.runInputs != record.runInputs)
        abort();
    return 0;
}
