/*
 * Tests the track menu without a window: keys go into chooserKey, which changes the chosen row or
 * lap and returns an action, and chooserLines turns the state into placed lines of text. The tests
 * compare those texts as whole lists, so wording, column widths, cuts and scrolling are all fixed
 * here. The list has three heading lines, then the visible tracks, then whatever belongs to the
 * chosen track, such as a medal, a world record or the laps on its board. One test looks at the
 * positions instead and checks that the longest texts stay on the screen.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "drawables/Text.h"
#include "game/TrackChooser.h"
#include <GLFW/glfw3.h>

namespace {

// Rows 0 and 2 have an own record, rows 1 and 3 have none, and no row has a world record, board
// laps or a medal. Each call builds a new list, so a test can change its rows freely.
std::vector<ChooserRow> fourTracks()
{
    return {{"Inselrunde", "Scene/track1.scene", 37.28, std::nullopt, 0, {}, Medal::None},
            {"Passstrasse", "Scene/track2.scene", std::nullopt, std::nullopt, 0, {}, Medal::None},
            {"Kuestenbogen", "Scene/track3.scene", 41.5, std::nullopt, 0, {}, Medal::None},
            {"Waldpfad", "Scene/track4.scene", std::nullopt, std::nullopt, 0, {}, Medal::None}};
}

// Keeps the order of the lines and drops their positions.
std::vector<std::string> textsOf(const std::vector<ChooserLine>& lines)
{
    std::vector<std::string> texts;
    for (const ChooserLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

TEST(TrackChooserTest, OpensOnTheTrackInPlayOrOnTheFirst)
{
    // The choice is an index into the rows, so track 3 gives 2. A scene that isn't in the list
    // falls back to row 0.
    EXPECT_EQ(openTrackChooser(fourTracks(), "Scene/track3.scene").chosen, 2);
    EXPECT_EQ(openTrackChooser(fourTracks(), "Scene/elsewhere.scene").chosen, 0);
}

TEST(TrackChooserTest, KeysMoveTheChoiceDriveOrClose)
{
    struct Case {
        const char* what;
        int startRow;
        std::vector<int> keys;
        int endRow;
        // What the last key returned; the results of the keys before it are overwritten.
        ChooserAction lastAction;
    };
    const Case cases[] = {
        {"down", 0, {GLFW_KEY_DOWN}, 1, ChooserAction::None},
        {"up", 2, {GLFW_KEY_UP}, 1, ChooserAction::None},
        {"up from the first wraps to the last", 0, {GLFW_KEY_UP}, 3, ChooserAction::None},
        {"down from the last wraps to the first", 3, {GLFW_KEY_DOWN}, 0, ChooserAction::None},
        {"enter drives to the chosen row", 1, {GLFW_KEY_DOWN, GLFW_KEY_ENTER}, 2, ChooserAction::Drive},
        {"keypad enter drives", 0, {GLFW_KEY_KP_ENTER}, 0, ChooserAction::Drive},
        {"tab goes back", 1, {GLFW_KEY_DOWN, GLFW_KEY_TAB}, 2, ChooserAction::Close},
        {"escape goes back", 1, {GLFW_KEY_ESCAPE}, 1, ChooserAction::Close},
        // Swallowed: none of them quits, drives, pauses or restarts from here.
        {"Q", 1, {'Q'}, 1, ChooserAction::None},
        {"P", 1, {'P'}, 1, ChooserAction::None},
        {"R", 1, {'R'}, 1, ChooserAction::None},
        {"steering and braking", 1, {GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_SPACE, GLFW_KEY_BACKSPACE}, 1,
         ChooserAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built directly instead of through openTrackChooser, so that a case can start on any row.
        TrackChooser chooser{fourTracks(), c.startRow};
        ChooserAction action = ChooserAction::None;
        for (int key : c.keys)
            action = chooserKey(chooser, key);
        EXPECT_EQ(chooser.chosen, c.endRow);
        EXPECT_EQ(action, c.lastAction);
    }
}

TEST(TrackChooserTest, WithoutTracksEnterDrivesNowhere)
{
    // With no rows there is nothing to wrap around, so Down must cope with a count of zero, and
    // Enter has no track to give. Tab still closes.
    TrackChooser chooser;
    EXPECT_EQ(chooserKey(chooser, GLFW_KEY_DOWN), ChooserAction::None);
    EXPECT_EQ(chooserKey(chooser, GLFW_KEY_ENTER), ChooserAction::None);
    EXPECT_EQ(chooserKey(chooser, GLFW_KEY_TAB), ChooserAction::Close);
}

TEST(TrackChooserTest, RowsShowTheOwnRecordAndTheWorldRecordOnlyWhereKnown)
{
    struct Case {
        const char* what;
        std::vector<std::optional<WorldBest>> worldBests;  // by row
        int chosen;
        std::vector<std::string> texts;
    };
    // The string is split after \xfc because c is a hex digit too and would be read as part of the
    // escape. In the next string h is not one, so it needs no split. Each umlaut is a single byte,
    // so a text's size is also its number of characters.
    const std::string title = "Streckenwahl (Tab: zur\xfc" "ck)";
    const std::string keys = "Hoch/Runter w\xe4hlen, Enter: los";
    // Times read minutes, seconds, hundredths, so 37.28 shows as 00:37:28. A row is a marker, the
    // name padded to 12 characters, two spaces and the record. The world column appears as soon as
    // one row has a world record, and rows without one end after their own record.
    const Case cases[] = {
        {"no leaderboard: no world column",
         {},
         1,
         {title, keys, " Strecke       Rekord", " Inselrunde    00:37:28", ">Passstrasse   --:--:--",
          " Kuestenbogen  00:41:50", " Waldpfad      --:--:--"}},
        {"a world record on the chosen track: its time in the row, its holder below",
         {std::nullopt, WorldBest{36.1, "Anna"}},
         1,
         {title, keys, " Strecke       Rekord    Welt", " Inselrunde    00:37:28", ">Passstrasse   --:--:--  00:36:10",
          " Kuestenbogen  00:41:50", " Waldpfad      --:--:--", "Weltrekord: 00:36:10", "von Anna"}},
        {"a world record on another track: only its row",
         {WorldBest{35.0, "Bert"}},
         3,
         {title, keys, " Strecke       Rekord    Welt", " Inselrunde    00:37:28  00:35:00", " Passstrasse   --:--:--",
          " Kuestenbogen  00:41:50", ">Waldpfad      --:--:--"}},
        {"a long holder is cut to what fits left of the gauges",
         {WorldBest{36.1, "Alexandra-Mariella"}},
         0,
         {title, keys, " Strecke       Rekord    Welt", ">Inselrunde    00:37:28  00:36:10", " Passstrasse   --:--:--",
          " Kuestenbogen  00:41:50", " Waldpfad      --:--:--", "Weltrekord: 00:36:10", "von Alexandra-Mariel."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackChooser chooser{fourTracks(), c.chosen};
        // The list may be shorter than the rows; those beyond its end keep no world record.
        for (size_t i = 0; i < c.worldBests.size(); ++i)
            chooser.rows[i].worldBest = c.worldBests[i];
        EXPECT_EQ(textsOf(chooserLines(chooser)), c.texts);
    }
}

TEST(TrackChooserTest, ALongNameIsCutAndManyTracksScrollToTheChosenOne)
{
    std::vector<ChooserRow> rows = fourTracks();
    rows.push_back({"Grosse-Alpenstrasse", "Scene/track5.scene", std::nullopt, std::nullopt, 0, {}, Medal::None});
    rows.push_back({"Dorf", "Scene/track6.scene", std::nullopt, std::nullopt, 0, {}, Medal::None});
    // Six tracks with row 4 chosen: the window starts at row 1, which stands at index 3 after the
    // heading lines, and the chosen row comes at index 6.
    TrackChooser chooser{rows, 4};
    const std::vector<std::string> texts = textsOf(chooserLines(chooser));
    ASSERT_EQ(texts.size(), 3u + chooserVisibleRows);
    EXPECT_EQ(texts[3], " Passstrasse   --:--:--");
    EXPECT_EQ(texts[5], " Waldpfad      --:--:--");
    // The name column holds 12 characters, so a longer name keeps its first 11 and ends in a dot.
    EXPECT_EQ(texts[6], ">Grosse-Alpe.  --:--:--");
    // Setting the choice is enough to scroll back, because chooserLines works out the window from
    // it.
    chooser.chosen = 0;
    EXPECT_EQ(textsOf(chooserLines(chooser))[3], ">Inselrunde    00:37:28");
}

// Every line fits across a 4:3 screen, and no two lines share a place.
TEST(TrackChooserTest, LinesStayOnTheScreenAndApart)
{
    const float advance = chooserAdvance;
    const float lineHeight = 0.2888f * chooserTextSize;  // the "char" mesh's height
    std::vector<ChooserRow> rows = fourTracks();
    for (ChooserRow& row : rows) {
        // Twenty characters, more than the name column holds.
        row.name = "Zwanzig-Zeichen-Name";
        // 5999.99 s is 99:59:99, the largest time with two digits of minutes.
        row.worldBest = WorldBest{5999.99, "Zwanzig-Zeichen-Name"};
    }
    // Built before the board laps are added below, so its chosen track still shows the world
    // record and its holder.
    TrackChooser withWorldRecord{rows, 2};
    // The board's laps take the world record's place below the table.
    for (int k = 1; k <= 5; ++k)
        rows[2].boardLaps.push_back({k, 100 + k, 5999.99, "Zwanzig-Zeichen-Name"});
    // Lap 4 is the last of the five, so the lap list is scrolled as well.
    TrackChooser withBoardLaps{rows, 2, 4};
    for (const TrackChooser& chooser : {withWorldRecord, withBoardLaps}) {
        const std::vector<ChooserLine> lines = chooserLines(chooser);
        // Three heading lines and four tracks, then either the record and its holder, or the
        // heading of the laps and as many laps as are visible.
        EXPECT_EQ(lines.size(), chooser.chosenLap < 0 ? 3u + 4u + 2u : 3u + 4u + 1u + chooserVisibleLaps);
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].text);
            // Each character takes the same advance, and x is the left end of the line, so the
            // right end is x plus this width.
            const float width = float(lines[i].text.size()) * advance;
            EXPECT_LE(int(lines[i].text.size()), chooserLineLimit);
            // The screen reaches from -4/3 to 4/3 across and from -1 to 1 in height.
            EXPECT_GE(lines[i].x, -4.0f / 3.0f);
            EXPECT_LE(lines[i].x + width, 4.0f / 3.0f);
            // y is the middle of a line, so half the height is added above and taken off below.
            EXPECT_LE(lines[i].y + lineHeight / 2, 1.0f);
            EXPECT_GE(lines[i].y - lineHeight / 2, -1.0f);
            // Comparing with the earlier lines covers each pair once. The distance is vertical
            // only, so lines side by side would fail as well.
            for (size_t k = 0; k < i; ++k)
                EXPECT_GE(std::abs(lines[i].y - lines[k].y), lineHeight) << "overlaps " << lines[k].text;
        }
    }
}

// Right and Left go through the chosen track's laps on the board, Up and Down
// leave them for another track, and Enter drives against the lap chosen.
TEST(TrackChooserTest, BoardLapsAreChosenWithRightAndLeftAndListedBelowTheTable)
{
    std::vector<ChooserRow> rows = fourTracks();
    // The second number is the place shown: Bert and Cem share place 2 with equal times, and Dora
    // follows with 4. The first number appears in none of the texts.
    rows[0].boardLaps = {{7, 1, 36.5, "Anna"}, {3, 2, 37.0, "Bert"}, {9, 2, 37.0, "Cem"}, {4, 4, 39.25, "Dora"}};
    struct Case {
        const char* what;
        std::vector<int> keys;
        // Both count from 0, and lap -1 means that none is chosen.
        int row, lap;
        ChooserAction lastAction;
        std::vector<std::string> below;  // the lines below the table
    };
    // With no lap chosen the list starts at the best one, and three of the four laps fit.
    const std::vector<std::string> firstThree = {"Geister: Rechts/Links", " 1. 00:36:50 Anna", " 2. 00:37:00 Bert",
                                                 " 2. 00:37:00 Cem"};
    const Case cases[] = {
        {"none chosen at first", {}, 0, -1, ChooserAction::None, firstThree},
        {"right chooses the best", {GLFW_KEY_RIGHT}, 0, 0, ChooserAction::None,
         {"Geister: Rechts/Links", ">1. 00:36:50 Anna", " 2. 00:37:00 Bert", " 2. 00:37:00 Cem"}},
        {"the last scrolls into view and right stays there",
         {GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_RIGHT}, 0, 3, ChooserAction::None,
         {"Geister: Rechts/Links", " 2. 00:37:00 Bert", " 2. 00:37:00 Cem", ">4. 00:39:25 Dora"}},
        {"left from the first: none", {GLFW_KEY_RIGHT, GLFW_KEY_LEFT, GLFW_KEY_LEFT}, 0, -1, ChooserAction::None,
         firstThree},
        {"enter drives against the chosen lap", {GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_ENTER}, 0, 1,
         ChooserAction::Drive, {"Geister: Rechts/Links", " 1. 00:36:50 Anna", ">2. 00:37:00 Bert", " 2. 00:37:00 Cem"}},
        {"another track leaves the lap behind", {GLFW_KEY_RIGHT, GLFW_KEY_DOWN}, 1, -1, ChooserAction::None, {}},
        {"a track without laps has none to choose", {GLFW_KEY_DOWN, GLFW_KEY_RIGHT}, 1, -1, ChooserAction::None, {}},
        {"back up: none chosen again", {GLFW_KEY_RIGHT, GLFW_KEY_DOWN, GLFW_KEY_UP}, 0, -1, ChooserAction::None,
         firstThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opens on row 0 with no lap chosen, so each case starts from the same state.
        TrackChooser chooser = openTrackChooser(rows, "Scene/track1.scene");
        ChooserAction action = ChooserAction::None;
        for (int key : c.keys)
            action = chooserKey(chooser, key);
        EXPECT_EQ(chooser.chosen, c.row);
        EXPECT_EQ(chooser.chosenLap, c.lap);
        EXPECT_EQ(action, c.lastAction);
        const std::vector<std::string> texts = textsOf(chooserLines(chooser));
        // Skips the three heading lines and the four tracks.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 3 + 4, texts.end()), c.below);
    }

    // The own record's medal heads the lines below; the laps give it room.
    rows[0].medal = Medal::Gold;
    // Set only after the cases above, whose expected lines have no medal.
    rows[1].medal = Medal::Author;
    rows[1].worldBest = WorldBest{36.1, "Anna"};
    const struct {
        int row, lap;
        std::vector<std::string> below;
    } medals[] = {
        {0, 3, {"Medaille: Gold", "Geister: Rechts/Links", " 2. 00:37:00 Cem", ">4. 00:39:25 Dora"}},
        {1, -1, {"Medaille: Autor", "Weltrekord: 00:36:10", "von Anna"}},
    };
    for (const auto& m : medals) {
        const TrackChooser chooser{rows, m.row, m.lap};
        const std::vector<ChooserLine> lines = chooserLines(chooser);
        const std::vector<std::string> texts = textsOf(lines);
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 3 + 4, texts.end()), m.below);
        // The last line's middle must lie more than half a line height above the lower edge at -1,
        // so that the whole line shows.
        EXPECT_GT(lines.back().y, -1.0f + 0.2888f * chooserTextSize / 2) << "on the screen";
    }
}

}  // namespace
