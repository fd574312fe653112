#pragma once
#include <filesystem>

// Builds the whole level and writes Scene/, Objects/, Materials/, Textures/
// and Sounds/ below outputDir. With a preview folder it also writes PNG views
// of the map and of every texture, for looking at them.
void writeLevel(const std::filesystem::path& outputDir, const std::filesystem::path& previewDir);
