#include <gtest/gtest.h>
#include <regex>
#include "e2e/GameProcess.h"
#include "support/TempDir.h"

// The real game keeping its records in a temporary data folder: the golden
// replay sets a record, the next start loads it, and the record's own run
// proves its time.
namespace {

class RecordsBinary : public ::testing::Test {
protected:
    void SetUp() override
    {
        gameKeepsRecords = true;
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old)
            oldDataHome = old;
        hadDataHome = old != nullptr;
        setenv("XDG_DATA_HOME", data.path.c_str(), 1);
    }
    void TearDown() override
    {
        gameKeepsRecords = false;
        if (hadDataHome)
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // Runs the game to its end; returns its standard output.
    std::string play(std::vector<std::string> args, int expectedExit = 0)
    {
        args.insert(args.begin(), KR_GAME_BINARY);
        const auto out = logs.path / "stdout";
        const auto err = logs.path / "stderr";
        ChildProcess game(args, KR_SOURCE_DIR, xserver.display, out, err);
        EXPECT_EQ(game.wait(120.0), expectedExit) << readFile(err);
        return readFile(out);
    }

    static std::vector<std::string> matches(const std::string& text, const std::string& pattern)
    {
        std::vector<std::string> found;
        const std::regex re(pattern);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
        return found;
    }

    XvfbServer xserver;
    TempDir data, logs;
    std::string oldDataHome;
    bool hadDataHome = false;
};

TEST_F(RecordsBinary, GoldenReplaySetsARecordThatTheNextStartShowsAndItsRunProves)
{
    const std::string golden = std::string(KR_SOURCE_DIR) + "/tests/data/replays/three-laps.krr";
    const std::string first = play({"--verify", golden});
    const std::vector<std::string> laps = matches(first, "Runde \\d+: (\\d\\d:\\d\\d:\\d\\d)\n");
    ASSERT_EQ(laps.size(), 3u) << first;
    const std::vector<std::string> saved = matches(first, "Neuer Rekord: (\\d\\d:\\d\\d:\\d\\d) gespeichert in ");
    ASSERT_FALSE(saved.empty()) << first;
    const std::string best = *std::min_element(laps.begin(), laps.end());
    EXPECT_EQ(saved.back(), best);
    const std::vector<std::string> paths = matches(first, "gespeichert in (\\S+\\.rekord)\n");
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back().rfind((data.path / "kriechrennen").string(), 0), 0u) << "kept under XDG_DATA_HOME";

    // The same laps again: nothing is faster, nothing is written.
    const std::string again = play({"--verify", golden});
    EXPECT_NE(again.find("Rekord geladen: " + best + " aus " + paths.back()), std::string::npos) << again;
    EXPECT_EQ(again.find("Neuer Rekord"), std::string::npos) << again;

    // The record's own run drives the record lap to the same time.
    const std::string proof = play({"--verify", paths.back()});
    EXPECT_EQ(matches(proof, "Runde \\d+: (\\d\\d:\\d\\d:\\d\\d)\n").back(), best) << proof;

    // Without records nothing is read.
    const std::string none = play({"--no-records", "--verify", golden});
    EXPECT_EQ(none.find("Rekord"), std::string::npos) << none;
}

TEST_F(RecordsBinary, DamagedRecordIsReportedAndLeftAlone)
{
    const std::string golden = std::string(KR_SOURCE_DIR) + "/tests/data/replays/three-laps.krr";
    const std::string first = play({"--verify", golden});
    const std::vector<std::string> paths = matches(first, "gespeichert in (\\S+\\.rekord)\n");
    ASSERT_FALSE(paths.empty());
    const std::string cut = readFile(paths.back()).substr(0, 100);
    std::ofstream(paths.back(), std::ios::binary | std::ios::trunc) << cut;

    play({"--verify", golden});
    const std::string errors = readFile(logs.path / "stderr");
    EXPECT_NE(errors.find("Rekorddatei " + paths.back() + " ist unbrauchbar (abgeschnitten)"), std::string::npos)
        << errors;
    EXPECT_EQ(readFile(paths.back()), cut) << "a damaged record is never overwritten";

    const std::string proof = play({"--verify", paths.back()}, 1);
    EXPECT_NE(readFile(logs.path / "stderr").find("Fehler: Die Rekorddatei"), std::string::npos);
}

}  // namespace
