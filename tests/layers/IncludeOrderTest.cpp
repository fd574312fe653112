#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "support/TempDir.h"
#include "support/BuildPaths.h"

// The folders of src/ stand in layers, written once in the code guide's
// folder order (doc/code.md); a file may include its own layer and the layers below, never one
// above. This reads every #include "…" under src/ and names each that points up.

namespace fs = std::filesystem;

namespace {

// What a layer line names: folders ("race/") and files at the top of src/ ("Math.h").
using Layers = std::vector<std::vector<std::string>>;

std::string readText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The numbered lines between the two layer marks, bottom layer first; each
// line's names are the words in backticks before its colon.
Layers readLayers(const std::string& guide)
{
    const std::string begin = "<!-- layers, bottom first -->";
    const std::string end = "<!-- end of layers -->";
    const size_t from = guide.find(begin);
    const size_t to = guide.find(end);
    Layers layers;
    if (from == std::string::npos || to == std::string::npos || to < from)
        return layers;
    std::istringstream lines(guide.substr(from + begin.size(), to - from - begin.size()));
    const std::regex numbered(R"(^\d+\. (.*)$)");
    const std::regex name("`([^`]+)`");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, numbered))
            continue;
        const std::string names = match[1].str().substr(0, match[1].str().find(':'));
        std::vector<std::string> layer;
        for (auto it = std::sregex_iterator(names.begin(), names.end(), name); it != std::sregex_iterator(); ++it)
            layer.push_back((*it)[1].str());
        layers.push_back(layer);
    }
    return layers;
}

// The layer of a path relative to src/: its top folder's, or a top file's own; -1 for none.
int layerOf(const Layers& layers, const std::string& relative)
{
    const size_t slash = relative.find('/');
    const std::string key = slash == std::string::npos ? relative : relative.substr(0, slash + 1);
    for (size_t i = 0; i < layers.size(); ++i)
        if (std::find(layers[i].begin(), layers[i].end(), key) != layers[i].end())
            return int(i);
    return -1;
}

std::string layerName(const Layers& layers, int index)
{
    return "`" + layers[index].front() + "` (" + std::to_string(index + 1) + ")";
}

// One line per quoted include under src that points up the layers, cannot be
// found, or sits in a file of no layer: "file: message". Sorted, so that a
// failure reads the same every time.
std::vector<std::string> includesAgainstLayers(const fs::path& src, const Layers& layers)
{
    std::vector<std::string> found;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        const std::string file = entry.path().lexically_relative(src).generic_string();
        const int fileLayer = layerOf(layers, file);
        if (fileLayer < 0) {
            found.push_back(file + ": in no layer of doc/code.md's list");
            continue;
        }
        std::ifstream lines(entry.path());
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string written = match[1].str();
            // As the compiler looks: beside the including file first, then from src/.
            fs::path target = (entry.path().parent_path() / written).lexically_normal();
            if (!fs::exists(target))
                target = (src / written).lexically_normal();
            if (!fs::exists(target)) {
                found.push_back(file + ": includes \"" + written + "\", which is nowhere under src/");
                continue;
            }
            const std::string resolved = target.lexically_relative(src).generic_string();
            const int targetLayer = layerOf(layers, resolved);
            if (targetLayer > fileLayer)
                found.push_back(file + ": includes " + resolved + ", layer " + layerName(layers, targetLayer) +
                                " above its own " + layerName(layers, fileLayer));
            else if (targetLayer < 0)
                found.push_back(file + ": includes " + resolved + ", which is in no layer");
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

struct TreeCase {
    const char* name;
    std::map<std::string, std::string> files;  // under src/
    std::vector<std::string> expected;
};

const char* const fixtureGuide =
    "text before\n"
    "<!-- layers, bottom first -->\n"
    "1. `base/`, `Math.h`: helpers\n"
    "2. `race/`: the race\n"
    "   (a wrapped line of prose)\n"
    "3. `game/`: the game\n"
    "<!-- end of layers -->\n"
    "4. `after/`: not a layer\n";

const TreeCase treeCases[] = {
    {"down, sideways and to a top file are allowed",
     {{"base/A.h", "#include \"Math.h\"\n"}, {"Math.h", "#include \"base/A.h\"\n"},
      {"race/R.cpp", "#include \"race/R.h\"\n#include \"base/A.h\"\n#include <vector>\n"}, {"race/R.h", ""},
      {"game/G.cpp", "  #  include \"race/R.h\"  // spaced\n"}},
     {}},
    {"a planted upward include is named with both layers",
     {{"race/R.cpp", "#include \"game/G.h\"\n"}, {"game/G.h", ""}},
     {"race/R.cpp: includes game/G.h, layer `game/` (3) above its own `race/` (2)"}},
    {"an include beside the file resolves there, and ../ is followed",
     {{"race/R.cpp", "#include \"R.h\"\n#include \"../game/G.h\"\n"}, {"race/R.h", ""}, {"game/G.h", ""}},
     {"race/R.cpp: includes game/G.h, layer `game/` (3) above its own `race/` (2)"}},
    {"a header counts as much as a source file",
     {{"base/B.h", "#include \"race/R.h\"\n"}, {"race/R.h", ""}},
     {"base/B.h: includes race/R.h, layer `race/` (2) above its own `base/` (1)"}},
    {"an include found nowhere is named, not skipped",
     {{"race/R.cpp", "#include \"gone/Gone.h\"\n"}},
     {"race/R.cpp: includes \"gone/Gone.h\", which is nowhere under src/"}},
    {"a folder the list leaves out is named",
     {{"after/A.cpp", "#include \"base/A.h\"\n"}, {"base/A.h", ""}},
     {"after/A.cpp: in no layer of doc/code.md's list"}},
};

}  // namespace

TEST(IncludeOrder, ReadsTheLayersBetweenTheMarks)
{
    const Layers layers = readLayers(fixtureGuide);
    const Layers expected = {{"base/", "Math.h"}, {"race/"}, {"game/"}};
    EXPECT_EQ(layers, expected);
}

TEST(IncludeOrder, NamesEveryIncludeAgainstTheLayers)
{
    const Layers layers = readLayers(fixtureGuide);
    for (const TreeCase& c : treeCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const auto& [path, text] : c.files)
            dir.write("src/" + path, text);
        EXPECT_EQ(includesAgainstLayers(dir.path / "src", layers), c.expected);
    }
}

TEST(IncludeOrder, NoIncludeUnderSrcPointsUpTheCodeGuidesLayers)
{
    const fs::path root = sourceFolder();
    const fs::path guide = root / "doc" / "code.md";
    const Layers layers = readLayers(readText(guide));
    ASSERT_GE(layers.size(), 10u) << guide.string() << ": the list between the layer marks is missing or short";
    const std::vector<std::string> found = includesAgainstLayers(root / "src", layers);
    EXPECT_TRUE(found.empty()) << found.size() << " includes go against the layers in doc/code.md:\n" << joined(found);
}

namespace {

// Header names that stand in more than one folder under root, each with its paths.
std::vector<std::string> headersOfOneName(const fs::path& root, const std::vector<std::string>& folders)
{
    std::map<std::string, std::vector<std::string>> byName;
    for (const std::string& folder : folders) {
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".h")
                byName[entry.path().filename().string()].push_back(fs::relative(entry.path(), root).string());
    }
    std::vector<std::string> found;
    for (auto& [name, paths] : byName) {
        if (paths.size() < 2)
            continue;
        std::sort(paths.begin(), paths.end());
        std::string line = name + ":";
        for (const std::string& path : paths)
            line += " " + path;
        found.push_back(line);
    }
    return found;
}

const std::vector<std::string> codeFolders = {"src", "tests", "tools", "bench", "fuzz"};

}  // namespace

// A header's name finds the one file: "TickSource.h" in two folders sends a
// reader to the wrong one half the time.
TEST(HeaderNames, TwoFoldersWithOneHeaderNameAreNamed)
{
    TempDir dir;
    dir.write("src/race/TickSource.h", "");
    dir.write("src/game/TickSource.h", "");
    dir.write("src/game/Tick.h", "");
    dir.write("tools/gen/Tick.cpp", "");  // only headers are looked up by name
    EXPECT_EQ(headersOfOneName(dir.path, codeFolders),
              std::vector<std::string>{"TickSource.h: src/game/TickSource.h src/race/TickSource.h"});
}

TEST(HeaderNames, EveryHeaderOfTheCodeHasANameOfItsOwn)
{
    const std::vector<std::string> found = headersOfOneName(sourceFolder(), codeFolders);
    EXPECT_TRUE(found.empty()) << "headers of one name in several folders:\n" << joined(found);
}
