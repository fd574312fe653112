#include <gtest/gtest.h>
#include "LevelLayout.h"
#include "game/LapTiming.h"

namespace {

struct CrossingCase {
    const char* what;
    Vec3 previous;
    Vec3 current;
    bool crosses;
};

const CrossingCase crossingCases[] = {
    {"across toward -x inside the line", {0.5f, -50.0f, 0.0f}, {-0.5f, -50.0f, 0.0f}, true},
    {"only the previous y counts", {0.5f, -50.0f, 0.0f}, {-0.5f, -70.0f, 0.0f}, true},
    {"toward +x", {-0.5f, -50.0f, 0.0f}, {0.5f, -50.0f, 0.0f}, false},
    {"previous y on the upper end", {0.5f, finishLineMaxY, 0.0f}, {-0.5f, finishLineMaxY, 0.0f}, false},
    {"previous y on the lower end", {0.5f, finishLineMinY, 0.0f}, {-0.5f, finishLineMinY, 0.0f}, false},
    {"beside the line", {0.5f, -30.0f, 0.0f}, {-0.5f, -50.0f, 0.0f}, false},
    {"previous exactly on the line", {0.0f, -50.0f, 0.0f}, {-0.5f, -50.0f, 0.0f}, false},
    {"current exactly on the line", {0.5f, -50.0f, 0.0f}, {0.0f, -50.0f, 0.0f}, false},
    {"standing still", {0.5f, -50.0f, 0.0f}, {0.5f, -50.0f, 0.0f}, false},
};

TEST(FinishLine, CountsOnlyCrossingsTowardMinusXWithinTheLine)
{
    for (const CrossingCase& c : crossingCases)
        EXPECT_EQ(crossesFinishLine(c.previous, c.current), c.crosses) << c.what;
}

TEST(FormatTime, WritesMinutesSecondsHundredths)
{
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
    EXPECT_FALSE(formatTime(1e300).empty());
    EXPECT_FALSE(formatTime(-1e300).empty());
    EXPECT_EQ(formatTime(std::nan("")), "00:00:00");
}

TEST(LapText, PadsSingleDigitLaps)
{
    EXPECT_EQ(lapText(0), "Runde: 0");
    EXPECT_EQ(lapText(3), "Runde: 3");
    EXPECT_EQ(lapText(9), "Runde: 9");
    EXPECT_EQ(lapText(10), "Runde:10");
    EXPECT_EQ(lapText(12), "Runde:12");
}

}  // namespace
