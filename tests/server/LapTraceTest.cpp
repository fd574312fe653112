// A lap's trace as stored: read back whole, refused when damaged, and its
// distance along the track increasing through the lap.
#include <gtest/gtest.h>
#include "server/LapTrace.h"

namespace {
// A square of side 100 driven from the middle of its bottom side.
TrackLine square()
{
    TrackLine line;
    line.halfWidth = 7.5f;
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(100, 100, 0), Vec3(0, 100, 0)})
        line.points.push_back(p);
    return line;
}
}  // namespace

TEST(LapTrace, ReadsBackWhatWasWrittenAndRefusesDamagedBytes)
{
    std::vector<DrivenSample> driven;
    for (int t = 0; t <= 25; ++t)
        driven.push_back({t / 60.0, Vec3(float(t), 0.5f, 0.0f), 10.0f + float(t)});
    const LapTrace trace = traceOf(driven);
    ASSERT_EQ(trace.points.size(), 6u);  // ticks 0, 6, 12, 18, 24 and the last
    EXPECT_EQ(trace.points.back().x, 25.0f);
    const auto bytes = encodeTrace(trace);
    const auto read = decodeTrace(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->points.back().speed, 35.0f);

    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut short", [](auto& b) { b.pop_back(); }},
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"another magic", [](auto& b) { b[0] = 'X'; }},
        {"a later version", [](auto& b) { b[4] = 2; }},
        {"a count past the bytes", [](auto& b) { b[8] = 0xff; }},
        {"a NaN speed", [](auto& b) { b[12 + 12] = 0; b[12 + 13] = 0; b[12 + 14] = 0xc0; b[12 + 15] = 0x7f; }},
    };
    for (const auto& c : cases) {
        auto damaged = bytes;
        c.damage(damaged);
        EXPECT_FALSE(decodeTrace(damaged)) << c.what;
    }
}

TEST(LapTrace, DistanceAlongTheTrackGrowsFromTheFinishToItsLength)
{
    const TrackLine line = square();
    LapTrace lap;
    // From just before the finish at (50, 0), round the square, back past it;
    // a little way backwards on the second side.
    const std::vector<std::pair<float, float>> path = {{49, 1}, {60, 1}, {99, 20}, {99, 15}, {99, 60}, {50, 99}, {1, 50}, {20, 1}, {51, 1}};
    for (size_t i = 0; i < path.size(); ++i)
        lap.points.push_back({float(i), path[i].first, path[i].second, 10.0f});
    const std::vector<float> along = distancesAlong(lap, line, 50.0f, 0.0f);
    ASSERT_EQ(along.size(), path.size());
    EXPECT_FLOAT_EQ(along.front(), 0.0f);
    EXPECT_NEAR(along[1], 10.0f, 0.01f);
    EXPECT_EQ(along[3], along[2]) << "backwards stays where it was furthest";
    EXPECT_FLOAT_EQ(along.back(), lineLength(line));
    for (size_t i = 1; i < along.size(); ++i)
        EXPECT_GE(along[i], along[i - 1]);
    // The clock of a lap twice as slow, read at these distances.
    LapTrace slow = lap;
    for (TracePoint& p : slow.points)
        p.lapTime *= 2;
    const std::vector<float> times = timesAt({along[1], along[5]}, slow, along);
    EXPECT_FLOAT_EQ(times[0], 2.0f);
    EXPECT_FLOAT_EQ(times[1], 10.0f);
}
