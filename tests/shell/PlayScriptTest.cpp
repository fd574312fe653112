// Right after ./play.sh a player starts the game and a host the leaderboard
// server from build/, as the README shows: play.sh must build every program
// the documents start from there.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include "support/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The targets of play.sh's build line.
std::set<std::string> targetsPlayBuilds()
{
    std::istringstream script(fileText(fs::path(sourceFolder()) / "play.sh"));
    std::set<std::string> targets;
    for (std::string line; std::getline(script, line);)
        if (line.rfind("scripts/build.sh", 0) == 0) {
            std::istringstream words(line.substr(std::string("scripts/build.sh").size()));
            for (std::string word; words >> word;)
                targets.insert(word);
        }
    return targets;
}

// Every ./build/NAME the README and the guides in doc/ start.
std::set<std::string> programsTheDocumentsStart()
{
    std::vector<fs::path> documents = {fs::path(sourceFolder()) / "README.md"};
    for (const auto& entry : fs::directory_iterator(fs::path(sourceFolder()) / "doc"))
        if (entry.path().extension() == ".md")
            documents.push_back(entry.path());
    const std::regex started(R"(\./build/([A-Za-z0-9_-]+)(?![A-Za-z0-9_/.-]))");
    std::set<std::string> programs;
    for (const fs::path& document : documents) {
        const std::string text = fileText(document);
        for (std::sregex_iterator it(text.begin(), text.end(), started), end; it != end; ++it)
            programs.insert((*it)[1]);
    }
    return programs;
}

}  // namespace

TEST(PlayScript, BuildsEveryProgramTheDocumentsStartFromBuild)
{
    const std::set<std::string> built = targetsPlayBuilds();
    ASSERT_FALSE(built.empty()) << "play.sh has no build line";
    const std::set<std::string> started = programsTheDocumentsStart();
    EXPECT_TRUE(started.count("kriechrennen-server")) << "the README no longer starts the server from build/";
    for (const std::string& program : started)
        EXPECT_TRUE(built.count(program)) << "./build/" << program << " is started in the documents, but play.sh does not build it";
}
