#include <gtest/gtest.h>
#include <sstream>
#include "e2e/GameProcess.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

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

    // The path of the record the golden replay sets.
    std::string setRecordWithTheGoldenReplay()
    {
        const std::string golden = std::string(sourceFolder()) + "/tests/data/replays/three-laps.krr";
        const std::vector<std::string> paths = valuesAfter(play({"--verify", golden}), "Neuer Rekord: ", " gespeichert in ");
        return paths.empty() ? std::string() : paths.back();
    }

    // Runs the game to its end; returns its standard output.
    std::string play(std::vector<std::string> args, int expectedExit = 0)
    {
        args.insert(args.begin(), gameProgram());
        const auto out = logs.path / "stdout";
        const auto err = logs.path / "stderr";
        ChildProcess game(args, sourceFolder(), xserver.display, out, err);
        EXPECT_EQ(game.wait(120.0), expectedExit) << readFile(err);
        return readFile(out);
    }

    // For each console line that starts with lineStart: what follows marker,
    // up to stop (or the line's end).
    static std::vector<std::string> valuesAfter(const std::string& text, const std::string& lineStart,
                                                const std::string& marker, const std::string& stop = "")
    {
        std::vector<std::string> found;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(marker);
            if (line.rfind(lineStart, 0) != 0 || at == std::string::npos)
                continue;
            const size_t from = at + marker.size();
            const size_t end = stop.empty() ? std::string::npos : line.find(stop, from);
            found.push_back(line.substr(from, end == std::string::npos ? std::string::npos : end - from));
        }
        return found;
    }

    XvfbServer xserver;
    TempDir data, logs;
    std::string oldDataHome;
    bool hadDataHome = false;
};

TEST_F(RecordsBinary, GoldenReplaySetsARecordThatTheNextStartShowsAndItsRunProves)
{
    const std::string golden = std::string(sourceFolder()) + "/tests/data/replays/three-laps.krr";
    const std::string first = play({"--verify", golden});
    const std::vector<std::string> laps = valuesAfter(first, "Runde ", ": ");
    ASSERT_EQ(laps.size(), 3u) << first;
    const std::vector<std::string> saved = valuesAfter(first, "Neuer Rekord: ", "Neuer Rekord: ", " gespeichert in ");
    ASSERT_FALSE(saved.empty()) << first;
    const std::string best = *std::min_element(laps.begin(), laps.end());
    EXPECT_EQ(saved.back(), best);
    const std::vector<std::string> paths = valuesAfter(first, "Neuer Rekord: ", " gespeichert in ");
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back().rfind((data.path / "kriechrennen").string(), 0), 0u) << "kept under XDG_DATA_HOME";

    // The same laps again: nothing is faster, nothing is written.
    const std::string again = play({"--verify", golden});
    EXPECT_NE(again.find("Rekord geladen: " + best + " aus " + paths.back()), std::string::npos) << again;
    EXPECT_EQ(again.find("Neuer Rekord"), std::string::npos) << again;

    // The record's own run drives the record lap to the same time.
    const std::string proof = play({"--verify", paths.back()});
    EXPECT_EQ(valuesAfter(proof, "Runde ", ": ").back(), best) << proof;

    // Without records nothing is read.
    const std::string none = play({"--no-records", "--verify", golden});
    EXPECT_EQ(none.find("Rekord"), std::string::npos) << none;
}

TEST_F(RecordsBinary, DamagedRecordIsReportedAndLeftAlone)
{
    const std::string golden = std::string(sourceFolder()) + "/tests/data/replays/three-laps.krr";
    const std::string first = play({"--verify", golden});
    const std::vector<std::string> paths = valuesAfter(first, "Neuer Rekord: ", " gespeichert in ");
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

// With a record the ghost waits on the finish line ahead of the snail; G
// takes it out of the picture and G again brings it back. Keys reach the game
// only once its window has the focus (there is no window manager to give it),
// which GameSession's startPlaying does.
TEST_F(RecordsBinary, GhostStandsOnTheLineAndGHidesAndShowsIt)
{
    ASSERT_FALSE(setRecordWithTheGoldenReplay().empty());
    GameSession session(sourceFolder());
    ASSERT_TRUE(session.startPlaying(90.0)) << session.out() << session.err();
    EXPECT_NE(session.out().find("Rekord geladen: "), std::string::npos) << session.out();

    // Idle frames differ in a few pixels on the shell; an option's status
    // message comes and goes in the middle band, which is masked.
    constexpr long samePicture = 32;
    constexpr int roundOff = 8;
    const PixelRect messageBand{0, 324, 1024, 444};
    // The ghost on the line, up the road in the middle of the picture.
    const PixelRect ghostArea{400, 150, 580, 310};
    const PixelRect outsideGhost[] = {{0, 0, 1024, ghostArea.top},
                                      {0, ghostArea.bottom, 1024, 768},
                                      {0, 0, ghostArea.left, 768},
                                      {ghostArea.right, 0, 1024, 768}};
    const std::vector<PixelRect> onlyTheGhost(std::begin(outsideGhost), std::end(outsideGhost));

    // The snail drops onto the road and settles: three shots in a row alike.
    int alike = 0;
    Screenshot withGhost;
    ASSERT_TRUE(session.waitForPicture(
        90.0,
        [&](const Screenshot& now, const Screenshot& before) {
            const long moved = differingPixels(now, before, {}, roundOff);
            alike = moved >= 0 && moved <= samePicture ? alike + 1 : 0;
            return alike >= 2;
        },
        withGhost))
        << session.savePng(withGhost, "ghost-unsettled");

    const auto changedFrom = [&](const Screenshot& reference) {
        return [&](const Screenshot& now, const Screenshot&) {
            return differingPixels(now, reference, {messageBand}, roundOff) > samePicture;
        };
    };
    Screenshot withoutGhost;
    session.send("key g");
    ASSERT_TRUE(session.waitForPicture(60.0, changedFrom(withGhost), withoutGhost))
        << "G changed nothing: " << session.savePng(withoutGhost, "ghost-still-on");
    EXPECT_GT(differingPixels(withoutGhost, withGhost, onlyTheGhost, roundOff), 500)
        << session.savePng(withGhost, "ghost-on") << " " << session.savePng(withoutGhost, "ghost-off");
    EXPECT_LE(differingPixels(withoutGhost, withGhost, {messageBand, ghostArea}, roundOff), samePicture)
        << "G changed more than the ghost: " << session.savePng(withGhost, "ghost-on") << " "
        << session.savePng(withoutGhost, "ghost-off");

    Screenshot back;
    session.send("key g");
    const auto same = [&](const Screenshot& now, const Screenshot&) {
        return differingPixels(now, withGhost, {messageBand}, roundOff) <= samePicture;
    };
    EXPECT_TRUE(session.waitForPicture(60.0, same, back)) << "the ghost did not come back: "
                                                           << session.savePng(back, "ghost-not-back");

    session.send("key Escape");
    EXPECT_EQ(session.game.wait(30.0), 0);
    EXPECT_EQ(session.err().find("GL: "), std::string::npos) << session.err();
}

}  // namespace
