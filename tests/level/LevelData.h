#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include "support/BuildPaths.h"

// The shipped level as files: what the generator writes and the game reads.
namespace level {

namespace fs = std::filesystem;

inline const std::vector<std::string> dataFolders = {"Scene", "Objects", "Materials", "Textures", "Sounds"};

inline fs::path sourceDir() { return sourceFolder(); }

// The generator is built beside the tests: <build>/tools/levelgen/levelgen,
// found from this test binary at <build>/tests/unit_tests.
inline fs::path generatorPath()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "levelgen" / "levelgen";
}

inline std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every data file below root, by path relative to it.
inline std::map<std::string, fs::path> dataFiles(const fs::path& root)
{
    std::map<std::string, fs::path> files;
    for (const std::string& folder : dataFolders) {
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), root).string()] = entry.path();
    }
    return files;
}

// The shipped tracks by file stem ("track1", ...): every scene in Scene/.
inline std::vector<std::string> trackStems()
{
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(sourceDir() / "Scene"))
        if (entry.path().extension() == ".scene")
            stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    return stems;
}

inline std::vector<std::string> lines(const std::string& bytes)
{
    std::vector<std::string> result;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        result.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

}  // namespace level
