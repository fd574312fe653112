#pragma once
#include <string>
#include "replay/Replay.h"

// Whether the file at path starts like a record file.
bool isRecordFile(const std::string& path);

// The replay of the run stored in a record file, so that --replay and
// --verify can drive the record lap again. On any fault returns false with a
// German message naming the file.
bool readRecordReplay(const std::string& path, Replay& replay, std::string& message);
