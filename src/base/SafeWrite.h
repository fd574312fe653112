#pragma once
#include <cstddef>
#include <string>

// Replaces the file at path with bytes so that a crash or a full disk never
// leaves it half written: the bytes go to a temporary file beside it, are
// flushed to the disk, and only then renamed over path. On failure returns
// false with the reason in error; path is then unchanged.
bool writeFileSafely(const std::string& path, const std::string& bytes, std::string& error);

// The two halves of writeFileSafely, for a writer that names its own temporary
// file and words its own messages, or that a test stops between them. Each
// returns 0 or the errno of what failed, and then leaves no temporary file.
// Writes size bytes to temporary and flushes them to the disk.
int writeFlushedFile(const std::string& temporary, const void* data, size_t size);
// Renames temporary over path, then flushes the folder, where the rename lives.
int renameFlushed(const std::string& temporary, const std::string& path);

// Reads at most maxBytes of the file at path. Returns false with the reason
// in error when it cannot be opened or read; tooLarge tells a longer file.
bool readFileLimited(const std::string& path, size_t maxBytes, std::string& bytes, bool& tooLarge, std::string& error);
