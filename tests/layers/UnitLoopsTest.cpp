#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/BuildPaths.h"
#include "support/TempDir.h"

// Inside one folder a file may lean on another, but no two may lean on each
// other, however far round: X.h and X.cpp count as one unit, and a loop of
// units means none of them can be read, tested or moved without the others.
// This finds every loop among the units of a folder of src/ from their
// #include "folder/…" lines.

namespace fs = std::filesystem;

namespace {

using Units = std::map<std::string, std::set<std::string>>;  // unit -> units it includes

// The units of folder (named "game" under src/, say) and their includes of each other.
Units unitsOf(const fs::path& src, const std::string& folder)
{
    Units units;
    for (const auto& entry : fs::directory_iterator(src / folder))
        if (entry.path().extension() == ".h" || entry.path().extension() == ".cpp")
            units[entry.path().stem().string()];
    const std::regex include("^\\s*#\\s*include\\s*\"" + folder + "/([^\"/]+)\\.h\"");
    for (const auto& entry : fs::directory_iterator(src / folder)) {
        if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp")
            continue;
        const std::string unit = entry.path().stem().string();
        std::ifstream file(entry.path());
        std::smatch match;
        for (std::string line; std::getline(file, line);)
            if (std::regex_search(line, match, include) && match[1] != unit && units.count(match[1]))
                units[unit].insert(match[1]);
    }
    return units;
}

// Every set of two or more units that reach each other (the strongly
// connected components), each as "A B C" in name order, the sets in order too.
std::vector<std::string> loopsOf(const Units& units)
{
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::string> loops;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& unit) {
        index[unit] = low[unit] = next++;
        stack.push_back(unit);
        onStack.insert(unit);
        for (const std::string& other : units.at(unit)) {
            if (!index.count(other)) {
                visit(other);
                low[unit] = std::min(low[unit], low[other]);
            } else if (onStack.count(other)) {
                low[unit] = std::min(low[unit], index[other]);
            }
        }
        if (low[unit] != index[unit])
            return;
        std::vector<std::string> loop;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            loop.push_back(member);
        } while (member != unit);
        if (loop.size() < 2)
            return;
        std::sort(loop.begin(), loop.end());
        std::string names;
        for (const std::string& name : loop)
            names += (names.empty() ? "" : " ") + name;
        loops.push_back(names);
    };
    for (const auto& unit : units)
        if (!index.count(unit.first))
            visit(unit.first);
    std::sort(loops.begin(), loops.end());
    return loops;
}

TEST(UnitLoops, FindsEveryLoopOfUnitsAndNoneInAChain)
{
    const struct {
        const char* what;
        std::map<std::string, std::string> files;  // name in x/ -> contents
        std::vector<std::string> loops;
    } cases[] = {
        {"a chain through headers and sources", {{"A.h", "#include \"x/B.h\"\n"}, {"B.cpp", "#include \"x/C.h\"\n"},
                                                 {"B.h", ""}, {"C.h", ""}}, {}},
        {"a source and the other's header: one unit each",
         {{"A.h", ""}, {"A.cpp", "#include \"x/A.h\"\n#include \"x/B.h\"\n"}, {"B.h", ""},
          {"B.cpp", "#include \"x/B.h\"\n#include \"x/A.h\"\n"}},
         {"A B"}},
        {"three round, one beside",
         {{"A.h", "#include \"x/B.h\"\n"}, {"B.cpp", "  #  include \"x/C.h\"\n"}, {"C.cpp", "#include \"x/A.h\"\n"},
          {"B.h", ""}, {"C.h", ""}, {"D.cpp", "#include \"x/A.h\"\n"}},
         {"A B C"}},
        {"other folders and files outside the folder do not count",
         {{"A.h", "#include \"y/B.h\"\n#include \"x/Gone.h\"\n"}, {"B.h", "#include \"x/A.h\"\n"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir.path / "x");
        for (const auto& [name, contents] : c.files)
            std::ofstream(dir.path / "x" / name) << contents;
        EXPECT_EQ(loopsOf(unitsOf(dir.path, "x")), c.loops);
    }
}

TEST(UnitLoops, TheGameShellHasNone)
{
    const std::vector<std::string> loops = loopsOf(unitsOf(fs::path(sourceFolder()) / "src", "game"));
    for (const std::string& loop : loops)
        ADD_FAILURE() << "units of src/game/ that include each other: " << loop;
}

}  // namespace
