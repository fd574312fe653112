#pragma once
#include <optional>
#include <string>
#include "replay/LapRecord.h"

// The record of the level in play and what this run may do with its file.
struct RecordStore {
    bool enabled = false;  // off with --no-records or when no data folder is known
    std::string path;      // the level's record file
    uint64_t levelFingerprint = 0;
    std::optional<LapRecord> record;  // the best lap on disk
    bool blocked = false;  // the file is damaged or foreign: left as it is, never replaced
    bool writeFailureReported = false;
};

// A lap replaces a record only when it is strictly faster.
bool beatsRecord(const std::optional<LapRecord>& record, double lapSeconds);

// Reads the level's record from folder; reports a damaged file once (with its
// path) and then plays on without a record. An empty folder disables records.
RecordStore openRecordStore(const std::string& folder, const std::string& fileName, uint64_t levelFingerprint);

enum class SaveOutcome { Saved, NotFaster, Blocked, Failed, Disabled };

// Saves lap as the new record when it beats the one on disk (the file is read
// again first: another game may have set a better one meanwhile). A folder
// that cannot be written is reported once; play goes on either way.
SaveOutcome offerLap(RecordStore& store, LapRecord lap);
