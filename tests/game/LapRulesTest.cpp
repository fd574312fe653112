/*
 * Checks the rules for crossing a gate line and the texts that show split times, lap times and lap
 * numbers. gateCrossing takes a gate and two successive positions and returns the fraction of the
 * step at which the line was met, or nothing if the move doesn't count. The text functions are
 * called directly with plain numbers, so no world, physics or GL is involved.
 */
#include <gtest/gtest.h>
#include "game/LapTiming.h"
#include "scene/GateLine.h"

namespace {

// Track 1's finish line: x = 0 between y = -56 and -41, crossed toward -x.
const GateLine finish{Vec2(0.0f, -56.0f), Vec2(0.0f, -41.0f), 0.0f};
// A gate across a road that runs north-east, at height 4.
const GateLine slanted{Vec2(8.0f, 12.0f), Vec2(12.0f, 8.0f), 4.0f};

// The gate is held by reference, so a row must name a gate that outlives the table, as the two
// constants above do.
struct CrossingCase {
    const char* what;
    const GateLine& gate;
    Vec3 previous;
    Vec3 current;
    bool crosses;
};

// Left is seen from a gate's first point to its second. The finish line runs toward +y, so its
// left is -x; the slanted gate runs along (4, -4), so its left is (4, 4), north-east. In the upper
// end row the move from y = -41 to -40 meets x = 0 at y = -40.5, just past the end at -41.
// Touching the line exactly with either position doesn't count.
const CrossingCase crossingCases[] = {
    {"across toward -x inside the line", finish, {0.5f, -50.0f, 0.0f}, {-0.5f, -50.0f, 0.0f}, true},
    {"toward +x", finish, {-0.5f, -50.0f, 0.0f}, {0.5f, -50.0f, 0.0f}, false},
    {"met the line beyond its upper end", finish, {0.5f, -41.0f, 0.0f}, {-0.5f, -40.0f, 0.0f}, false},
    {"met the line beyond its lower end", finish, {0.5f, -57.0f, 0.0f}, {-0.5f, -57.0f, 0.0f}, false},
    {"beside the line", finish, {0.5f, -30.0f, 0.0f}, {-0.5f, -30.0f, 0.0f}, false},
    {"previous exactly on the line", finish, {0.0f, -50.0f, 0.0f}, {-0.5f, -50.0f, 0.0f}, false},
    {"current exactly on the line", finish, {0.5f, -50.0f, 0.0f}, {0.0f, -50.0f, 0.0f}, false},
    {"standing still", finish, {0.5f, -50.0f, 0.0f}, {0.5f, -50.0f, 0.0f}, false},
    {"on a bridge above the line", finish, {0.5f, -50.0f, 6.0f}, {-0.5f, -50.0f, 6.0f}, false},
    {"a slanted gate along the road", slanted, {9.0f, 9.0f, 4.5f}, {11.0f, 11.0f, 4.5f}, true},
    {"a slanted gate against the road", slanted, {11.0f, 11.0f, 4.5f}, {9.0f, 9.0f, 4.5f}, false},
    {"a slanted gate driven past", slanted, {13.0f, 13.0f, 4.5f}, {15.0f, 15.0f, 4.5f}, false},
    {"under a slanted gate", slanted, {9.0f, 9.0f, -1.5f}, {11.0f, 11.0f, -1.5f}, false},
};

TEST(GateLine, CountsOnlyPassagesToItsLeftWithinItsEndsAndHeight)
{
    for (const CrossingCase& c : crossingCases)
        EXPECT_EQ(gateCrossing(c.gate, c.previous, c.current).has_value(), c.crosses) << c.what;
}

TEST(GateLine, SaysWhereInTheStepTheLineWasMet)
{
    // From x = 0.75 to -0.25 the step is 1 long and meets x = 0 after 0.75 of it. The slanted step
    // meets its gate at (10, 10), halfway.
    EXPECT_DOUBLE_EQ(*gateCrossing(finish, {0.75f, -50.0f, 0.0f}, {-0.25f, -50.0f, 0.0f}), 0.75);
    EXPECT_DOUBLE_EQ(*gateCrossing(slanted, {9.0f, 9.0f, 4.0f}, {11.0f, 11.0f, 4.0f}), 0.5);
}

TEST(SplitText, ComparesWithTheGhostsSplitOrShowsTheSplit)
{
    const double ghost = 12.5;
    // 12.29 against 12.5 is 0.21 s ahead. A lead of 0.001 s shows as zero hundredths and then
    // takes the plus sign, so "-00:00:00" doesn't appear.
    const struct {
        const char* what;
        double split;
        const double* ghostSplit;
        const char* text;
    } cases[] = {
        {"ahead", 12.29, &ghost, "-00:00:21"},
        {"behind", 13.56, &ghost, "+00:01:06"},
        {"equal", 12.5, &ghost, "+00:00:00"},
        {"ahead by less than a hundredth", 12.499, &ghost, "+00:00:00"},
        {"no lap to compare with", 12.29, nullptr, "00:12:29"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitText(c.split, c.ghostSplit), c.text) << c.what;
}

TEST(FormatTime, WritesMinutesSecondsHundredths)
{
    // Hundredths are cut, not rounded: 59.999 stays at 59:99. As a double, 0.29 lies slightly
    // below 0.29 and so gives 28. Minutes have no upper limit, so 6000 s becomes 100:00:00.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "00:00:00"},      {75.5, "01:15:50"},      {6000.0, "100:00:00"},
        {0.29, "00:00:28"},     {59.999, "00:59:99"},    {60.0, "01:00:00"},
        {9.05, "00:09:05"},     {600.0, "10:00:00"},     {3599.994, "59:59:99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTime(c.seconds), c.text) << c.seconds;
}

TEST(FormatTime, SurvivesAbsurdTimes)
{
    // Far beyond what an integer can hold; only some text is required here, while NaN must read as
    // zero.
    EXPECT_FALSE(formatTime(1e300).empty());
    EXPECT_FALSE(formatTime(-1e300).empty());
    EXPECT_EQ(formatTime(std::nan("")), "00:00:00");
}

TEST(LapText, PadsSingleDigitLaps)
{
    // The space keeps the text eight characters wide from lap 0 to lap 99.
    EXPECT_EQ(lapText(0), "Runde: 0");
    EXPECT_EQ(lapText(3), "Runde: 3");
    EXPECT_EQ(lapText(9), "Runde: 9");
    EXPECT_EQ(lapText(10), "Runde:10");
    EXPECT_EQ(lapText(12), "Runde:12");
}

}  // namespace
