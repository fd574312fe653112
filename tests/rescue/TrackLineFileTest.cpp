// The centre-line reader: a good file gives the line; anything else gives
// one console line saying why the game plays without rescues, never a throw.
#include <gtest/gtest.h>
#include "rescue/TrackLineFile.h"
#include "support/TempDir.h"

namespace {

// Ends each line with CR LF, the last one included, because the reader refuses a line without that
// pair. A case that needs another ending spells out its bytes instead.
std::string crlf(std::initializer_list<std::string> lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

const std::string square = crlf({"# a square", "w 2.5", "p 0 0 0", "p 10 0 0.5", "p 10 10 1", "p 0 10 0.5"});

TEST(TrackLineFile, ReadsPointsInOrderAndTheHalfWidth)
{
    TempDir dir;
    const TrackLineRead read = readTrackLine(dir.write("Scene/t.centre", square));
    ASSERT_TRUE(read.line) << read.problem;
    EXPECT_EQ(read.problem, "");
    EXPECT_FLOAT_EQ(read.line->halfWidth, 2.5f);
    // size() counts the four points of the file; index 4 wraps round to point 0 and is not a fifth
    // point.
    ASSERT_EQ(read.line->size(), 4);
    EXPECT_EQ(read.line->at(1), Vec3(10.0f, 0.0f, 0.5f));
    EXPECT_EQ(read.line->at(4), read.line->at(0)) << "the line is closed";
}

TEST(TrackLineFile, DamagedFilesGiveAMessageAndNoLine)
{
    // 6 + 95 = 101 characters before the CR LF. The 95 digits would not fit a float either, yet
    // the expected message names the length.
    const std::string tooLong = "p 1 2 " + std::string(95, '3');
    // Cutting six bytes off square removes " 0.5" and the CR LF, which leaves "p 0 10": the
    // missing line end is reported, not the missing number. 1e9 is readable but out of range,
    // while 1e39 does not fit a float and counts as unreadable. Points are compared in x and y
    // only, so a different z does not save a duplicate. Their numbers start at 1 and the last
    // point is followed by the first, hence point 3 in the closing case.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "unbrauchbar (keine Breite)"},
        {"no width", crlf({"p 0 0 0", "p 1 0 0", "p 1 1 0"}), "unbrauchbar (keine Breite)"},
        {"zero width", crlf({"w 0", "p 0 0 0", "p 1 0 0", "p 1 1 0"}), "unbrauchbar (keine Breite)"},
        {"two points", crlf({"w 1", "p 0 0 0", "p 1 0 0"}), "unbrauchbar (zu wenige Punkte)"},
        {"line too long", crlf({"w 1", tooLong}), "unbrauchbar (Zeile 2: Zeile zu lang)"},
        {"LF only", "w 1\np 0 0 0\n", "unbrauchbar (Zeile 1: Zeile ohne CR LF)"},
        {"cut short", square.substr(0, square.size() - 6), "unbrauchbar (Zeile 6: Zeile ohne CR LF)"},
        {"not a number", crlf({"w 1", "p 0 x 0"}), "unbrauchbar (Zeile 2: Zahl unlesbar)"},
        {"value missing", crlf({"w 1", "p 0 0"}), "unbrauchbar (Zeile 2: Zahl unlesbar)"},
        {"far away", crlf({"w 1", "p 0 0 1e9"}), "unbrauchbar (Zeile 2: Wert ausserhalb)"},
        {"not a float", crlf({"w 1", "p 0 1e39 0"}), "unbrauchbar (Zeile 2: Zahl unlesbar)"},
        {"unknown line", crlf({"w 1", "q 0 0 0"}), "unbrauchbar (Zeile 2: unbekannte Zeile)"},
        {"same point twice", crlf({"w 1", "p 0 0 0", "p 0 0 5", "p 1 1 0"}), "unbrauchbar (Punkt 1 doppelt)"},
        {"last meets first", crlf({"w 1", "p 0 0 0", "p 1 0 0", "p 0 0 0"}), "unbrauchbar (Punkt 3 doppelt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("t.centre", c.bytes);
        const TrackLineRead read = readTrackLine(path);
        EXPECT_FALSE(read.line);
        EXPECT_FALSE(read.missing);
        EXPECT_EQ(read.problem, "Mittellinie " + path + " " + c.why + ": Spiel ohne Rettung.");
    }
}

TEST(TrackLineFile, AMissingFileIsSaidOnceAndIsNoError)
{
    TempDir dir;
    const std::string path = (dir.path / "Scene/track1.centre").string();
    const TrackLineRead read = readTrackLine(path);
    EXPECT_FALSE(read.line);
    // The flag tells an absent file from a damaged one, for which the cases above expect false.
    EXPECT_TRUE(read.missing);
    EXPECT_EQ(read.problem, "Mittellinie " + path + " fehlt: Spiel ohne Rettung.");
}

TEST(TrackLineFile, LivesBesideTheScene)
{
    EXPECT_EQ(trackLinePathFor("Scene/track1.scene"), "Scene/track1.centre");
    // A path without an extension gets one appended; otherwise the extension is replaced.
    EXPECT_EQ(trackLinePathFor("levels/hill"), "levels/hill.centre");
}

}  // namespace
