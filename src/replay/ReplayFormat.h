#pragma once
#include <string>
#include "replay/Replay.h"

// The replay file, version 2, all numbers little-endian:
//   "KRREPLAY"            8 bytes
//   version               u16 (2)
//   ticks per second      u16 (60)
//   level fingerprint     u64, rules version included: which level and rules it ran on
//   tick count N          u32
//   checksum count M      u32, always N / 60 rounded down
//   N key bytes           bit 0 Up, 1 Down, 2 Left, 3 Right, 4 Space, 5 Left Ctrl, 6 R, 7 Backspace
//   N steering bytes      signed, analog steering times 127 (-127..127)
//   M checksums           u64 each
// and nothing after.
namespace replayformat {
constexpr char magic[8] = {'K', 'R', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr uint16_t version = 2;  // 1 had no level fingerprint
constexpr size_t headerSize = 28;
constexpr size_t maxFileBytes = size_t(64) << 20;  // about 9 hours of driving
}  // namespace replayformat

enum class ReplayReadError { None, NotAReplay, OtherVersion, CutShort, Damaged, TooLarge };

std::string encodeReplay(const Replay& replay);
// Reads a whole file's bytes; on an error replay is left empty. foundVersion
// gets the file's version when it names one.
ReplayReadError decodeReplay(const std::string& bytes, Replay& replay, int& foundVersion);
