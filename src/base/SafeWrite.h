#pragma once
#include <string>

// Replaces the file at path with bytes so that a crash or a full disk never
// leaves it half written: the bytes go to a temporary file beside it, are
// flushed to the disk, and only then renamed over path. On failure returns
// false with the reason in error; path is then unchanged.
bool writeFileSafely(const std::string& path, const std::string& bytes, std::string& error);

// Reads at most maxBytes of the file at path. Returns false with the reason
// in error when it cannot be opened or read; tooLarge tells a longer file.
bool readFileLimited(const std::string& path, size_t maxBytes, std::string& bytes, bool& tooLarge, std::string& error);
