#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "replay/LapRecord.h"

// The record file, all numbers little-endian:
//   "KRREKORD"            8 bytes magic
//   version               u32 (recordFileVersion)
//   level fingerprint     u64
//   lap number            u32
//   lap time              f64 seconds
//   gate count            u32 (version 2 on), then per gate its split: f64 seconds since the lap began
//   pose count            u32, then per pose 7 x f32: position x y z, orientation x y z w
//   input length          u32, then that many bytes: the replay of the run
//   checksum              u32, CRC-32 of every byte before it
constexpr uint32_t recordFileVersion = 2;  // 1 had no gate splits; still read
extern const char recordFileMagic[8];

std::vector<uint8_t> encodeRecord(const LapRecord& record);

// Why a file is not a usable record; Ok when it is.
enum class RecordProblem {
    Ok,
    Missing,         // no file: no record yet
    Unreadable,      // the file exists but cannot be read
    Empty,
    NotARecord,      // wrong magic
    NewerVersion,
    CutShort,
    AbsurdCount,
    BadTime,
    PosesDoNotMatchTime,
    BadPose,
    TrailingBytes,
    BadChecksum,
    OtherLevel,
};

struct RecordReadResult {
    RecordProblem problem = RecordProblem::Ok;
    uint32_t version = 0;  // as found in the file, for the message
    LapRecord record;
};

// Checks everything before trusting it: sizes before allocating, the checksum,
// the time and its pose count. Never throws on any input.
RecordReadResult decodeRecord(const uint8_t* data, size_t size);
RecordReadResult readRecordFile(const std::string& path);

// German words for the console line about a damaged record.
std::string describeProblem(const RecordReadResult& result);

// Writes the record where a crash or power cut at any moment leaves either the
// old file or the new one: into path + ".tmp", flushed to the disk, then renamed
// over path. Returns an empty string or the reason it failed.
std::string writeRecordFile(const std::string& path, const LapRecord& record);

// The two halves of writeRecordFile, open so that a test can stop between them.
std::string writeTemporaryRecord(const std::string& temporaryPath, const std::vector<uint8_t>& bytes);
std::string replaceWithTemporary(const std::string& temporaryPath, const std::string& path);
std::string temporaryPathFor(const std::string& path);
