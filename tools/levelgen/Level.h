#pragma once
#include <filesystem>

// Builds every track and writes Scene/, Objects/, Materials/, Textures/ and
// Sounds/ below outputDir; files the tracks share are written once. With a
// preview folder it also writes a PNG top view of each track and of every
// texture, for looking at them.
void writeLevel(const std::filesystem::path& outputDir, const std::filesystem::path& previewDir);
