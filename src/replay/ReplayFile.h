#pragma once
#include <string>
#include "replay/Replay.h"

// Reads the replay at path. On any fault returns false with a German message
// naming the file (missing, not a replay, another version, cut short, damaged).
bool readReplayFile(const std::string& path, Replay& replay, std::string& message);

// Writes the replay safely (temporary file, flush, rename). On failure returns
// false with a German message naming the file.
bool writeReplayFile(const std::string& path, const Replay& replay, std::string& message);

// Whether a replay could be written at path later: tries a temporary file beside it.
bool replayPathWritable(const std::string& path, std::string& message);
