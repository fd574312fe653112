/*
 * Guards the record file of one level. openRecordStore reads it at the start, and offerLap decides
 * for each lap whether to replace it, going by the flags in RecordStore. A file that is present
 * but unusable sets blocked, which stops all later saves through that store; a failed write does
 * not, so the next faster lap tries again.
 */
#include "replay/RecordStore.h"
#include <filesystem>
#include <iostream>
#include <system_error>
#include "base/TimeText.h"
#include "replay/RecordFile.h"

namespace {

void reportUnusable(const RecordStore& store, const RecordReadResult& result)
{
    std::cerr << "Rekorddatei " << store.path << " ist unbrauchbar (" << describeProblem(result)
              << "); sie bleibt unver\xe4ndert, in diesem Spiel wird kein Rekord gespeichert." << std::endl;
}

// The file as it is on disk now; Missing when there is none yet.
RecordReadResult readForLevel(const RecordStore& store)
{
    RecordReadResult result = readRecordFile(store.path);
    // Only a sound record is tested for its level, so an earlier problem is not hidden.
    if (result.problem == RecordProblem::Ok && result.record.levelFingerprint != store.levelFingerprint)
        result.problem = RecordProblem::OtherLevel;
    return result;
}

void reportWriteFailure(RecordStore& store, const std::string& reason)
{
    // A write that fails once will often fail for later laps too; the flag keeps the console to
    // one message per store.
    if (store.writeFailureReported)
        return;
    store.writeFailureReported = true;
    std::cerr << "Rekord kann nicht gespeichert werden: " << reason << std::endl;
}

}  // namespace

bool beatsRecord(const std::optional<LapRecord>& record, double lapSeconds)
{
    // An equal time does not count, so the older record stands.
    return !record || lapSeconds < record->lapSeconds;
}

RecordStore openRecordStore(const std::string& folder, const std::string& fileName, uint64_t levelFingerprint)
{
    RecordStore store;
    store.levelFingerprint = levelFingerprint;
    if (folder.empty()) {
        std::cerr << "Kein Ordner f\xfcr Rekorde (weder XDG_DATA_HOME noch HOME gesetzt); es wird ohne Rekorde gespielt."
                  << std::endl;
        return store;
    }
    store.enabled = true;
    store.path = folder + "/" + fileName;
    const RecordReadResult result = readForLevel(store);
    if (result.problem == RecordProblem::Ok) {
        store.record = result.record;
        std::cout << "Rekord geladen: " << formatTime(result.record.lapSeconds) << " aus " << store.path << std::endl;
    } else if (result.problem != RecordProblem::Missing) {
        store.blocked = true;
        reportUnusable(store, result);
    }
    return store;
}

SaveOutcome offerLap(RecordStore& store, LapRecord lap)
{
    if (!store.enabled)
        return SaveOutcome::Disabled;
    if (store.blocked)
        return SaveOutcome::Blocked;
    if (!beatsRecord(store.record, lap.lapSeconds))
        return SaveOutcome::NotFaster;

    // Suppose 60 s was loaded, another game has since saved 58 s, and this lap took 59 s. It beats
    // the loaded time but not the file, so the store takes over 58 s and the file stays.
    const RecordReadResult onDisk = readForLevel(store);
    if (onDisk.problem == RecordProblem::Ok) {
        store.record = onDisk.record;
        if (!beatsRecord(store.record, lap.lapSeconds))
            return SaveOutcome::NotFaster;
    } else if (onDisk.problem != RecordProblem::Missing) {
        store.blocked = true;
        reportUnusable(store, onDisk);
        return SaveOutcome::Blocked;
    }

    std::error_code error;
    // With an error code this does not throw for file system errors, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(std::filesystem::path(store.path).parent_path(), error);
    if (error) {
        reportWriteFailure(store, std::filesystem::path(store.path).parent_path().string() + ": " + error.message());
        return SaveOutcome::Failed;
    }
    // Stamped here whatever the caller set, because readForLevel refuses a file with another
    // fingerprint.
    lap.levelFingerprint = store.levelFingerprint;
    const std::string reason = writeRecordFile(store.path, lap);
    if (!reason.empty()) {
        reportWriteFailure(store, reason);
        return SaveOutcome::Failed;
    }
    std::cout << "Neuer Rekord: " << formatTime(lap.lapSeconds) << " gespeichert in " << store.path << std::endl;
    // Done only after the write succeeded, so record does not claim a lap that is not on disk.
    store.record = std::move(lap);
    return SaveOutcome::Saved;
}
