#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the game's data (Scene/, Objects/, Materials/, Textures/, Shader/,
// Sounds/) is: the working directory, as ./play.sh starts it; beside the
// program, for a copy of the whole folder; or ../share/kriechrennen from the
// program, for an installed game (bin/ and share/ under one prefix).
struct DataFolderSearch {
    std::optional<std::filesystem::path> found;
    std::vector<std::filesystem::path> tried;  // in the order looked at
};

// Whether folder holds the game's data: its tracks and its shaders.
bool holdsGameData(const std::filesystem::path& folder);

DataFolderSearch findDataFolder(const std::filesystem::path& workingDirectory,
                                const std::filesystem::path& programFolder);

// The one line for a player whose game has no data where it looked.
std::string missingDataLine(const DataFolderSearch& search);

// The folder of the running program (/proc/self/exe); empty when unknown.
std::filesystem::path runningProgramFolder();
