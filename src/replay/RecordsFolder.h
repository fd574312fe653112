#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The folder that keeps the records: $XDG_DATA_HOME/kriechrennen, or
// ~/.local/share/kriechrennen when XDG_DATA_HOME is unset, empty or relative
// (the XDG rules ignore relative paths). Empty when neither is known.
// lookup reads an environment variable (null when unset).
std::string recordsFolder(const std::function<const char*(const char*)>& lookup);
std::string recordsFolder();

// The record file of a level inside the folder: the scene's base name and the
// level's fingerprint, so that a changed level never shows an old level's time.
std::string recordFileName(const std::string& scenePath, uint64_t levelFingerprint);
