// When the snail is rescued and where it is put: pure rules, one table each.
#include <gtest/gtest.h>
#include <cmath>
#include "rescue/RescueRules.h"

namespace {

constexpr double tick = 1.0 / 60.0;

Vec3 tiltedBy(float degrees)
{
    const float a = glm::radians(degrees);
    return Vec3(std::sin(a), 0.0f, std::cos(a));
}

// Feeds the same snail to the watch for `seconds` and reports the first
// reason given and when.
struct Watched {
    RescueReason reason = RescueReason::None;
    double after = 0.0;
};

Watched watchFor(RescueWatch& watch, const SnailSense& snail, double seconds, Vec3 drift = Vec3(0.0f))
{
    SnailSense moving = snail;
    for (int i = 1; i <= int(std::lround(seconds / tick)); ++i) {
        moving.position += drift;
        const RescueReason reason = watchRescue(watch, moving, tick);
        if (reason != RescueReason::None)
            return {reason, i * tick};
    }
    return {};
}

TEST(RescueWatch, RescuesAfterTwoSecondsLyingOrStuckAndAtOnceOnTheKey)
{
    const struct {
        const char* what;
        Vec3 up;
        bool driving;
        bool key;
        Vec3 driftPerTick;
        RescueReason expected;
    } cases[] = {
        {"upright, standing", tiltedBy(0.0f), false, false, Vec3(0.0f), RescueReason::None},
        {"upright, driving along", tiltedBy(5.0f), true, false, Vec3(0.2f, 0.0f, 0.0f), RescueReason::None},
        {"leaning 59 degrees", tiltedBy(59.0f), false, false, Vec3(0.0f), RescueReason::None},
        {"on its side", tiltedBy(90.0f), false, false, Vec3(0.0f), RescueReason::Tilted},
        {"on its back", tiltedBy(180.0f), true, false, Vec3(0.0f), RescueReason::Tilted},
        {"on its side, still sliding", tiltedBy(75.0f), false, false, Vec3(0.3f, 0.0f, 0.0f), RescueReason::Tilted},
        {"Up held against a wall", tiltedBy(0.0f), true, false, Vec3(0.0f), RescueReason::Stuck},
        {"Up held, creeping", tiltedBy(0.0f), true, false, Vec3(0.004f, 0.0f, 0.0f), RescueReason::Stuck},
        {"Up held, crawling on", tiltedBy(0.0f), true, false, Vec3(0.01f, 0.0f, 0.0f), RescueReason::None},
        {"the key", tiltedBy(0.0f), false, true, Vec3(0.0f), RescueReason::Key},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RescueWatch watch;
        SnailSense snail;
        snail.up = c.up;
        snail.driving = c.driving;
        snail.rescueKey = c.key;
        const Watched w = watchFor(watch, snail, 5.0, c.driftPerTick);
        EXPECT_EQ(w.reason, c.expected);
        if (c.expected == RescueReason::Key) {
            EXPECT_NEAR(w.after, tick, 1e-9) << "at once";
        } else if (c.expected != RescueReason::None) {
            EXPECT_NEAR(w.after, rescuePatience, 1e-9) << "after two seconds of game time, not a tick sooner";
        }
    }
}

TEST(RescueWatch, SpellsStartAfreshWhenTheSnailRecovers)
{
    RescueWatch watch;
    SnailSense snail;
    snail.up = tiltedBy(90.0f);
    EXPECT_EQ(watchFor(watch, snail, 1.5).reason, RescueReason::None);
    snail.up = tiltedBy(45.0f);  // rolling back, not yet upright: still lying
    EXPECT_EQ(watchFor(watch, snail, 0.4).reason, RescueReason::None);
    snail.up = tiltedBy(10.0f);  // upright: the spell is over
    EXPECT_EQ(watchFor(watch, snail, 0.1).reason, RescueReason::None);
    snail.up = tiltedBy(45.0f);  // leaning, but it never tipped over since
    EXPECT_EQ(watchFor(watch, snail, 3.0).reason, RescueReason::None);
    snail.up = tiltedBy(90.0f);
    EXPECT_NEAR(watchFor(watch, snail, 3.0).after, rescuePatience, 1e-9);

    RescueWatch stuck;
    snail = SnailSense{};
    snail.driving = true;
    EXPECT_EQ(watchFor(stuck, snail, 1.5).reason, RescueReason::None);
    snail.driving = false;  // letting go of Up ends the spell
    EXPECT_EQ(watchFor(stuck, snail, tick).reason, RescueReason::None);
    snail.driving = true;
    EXPECT_NEAR(watchFor(stuck, snail, 3.0).after, rescuePatience, 1e-9);
}

// A straight road with points at odd x from 21 to -21 at y = -48.5, across
// the finish line at x = 0, driven toward -x, closed by a loop to the north.
// Track 1's finish line, crossed toward -x.
const GateLine trackOneFinish{Vec2(0.0f, -56.0f), Vec2(0.0f, -41.0f), 0.0f};

TrackLine finishStraight()
{
    TrackLine line;
    line.halfWidth = 7.5f;
    for (int x = 21; x >= -21; x -= 2)
        line.points.push_back(Vec3(float(x), -48.5f, 0.5f));
    for (int x = -21; x <= 19; x += 10)
        line.points.push_back(Vec3(float(x), 40.0f, 0.5f));
    return line;
}

TEST(RescuePlace, BehindWhereTheSnailLeftTheRoadFacingAlongIt)
{
    const TrackLine line = finishStraight();
    const struct {
        const char* what;
        std::vector<Vec3> path;  // where the snail went, the last is where it lies
        Vec3 expected;
    } cases[] = {
        {"off the road to the side", {{14.0f, -47.0f, 1}, {12.1f, -52.0f, 1}, {10.0f, -62.0f, 1}}, {13, -48.5f, 0.5f}},
        {"lying on the road", {{15.0f, -48.0f, 1}, {6.5f, -49.0f, 1}}, {7, -48.5f, 0.5f}},
        {"never seen on the road", {{8.0f, -70.0f, 1}}, {9, -48.5f, 0.5f}},
        {"left just before the line", {{4.0f, -48.5f, 1}, {2.0f, -57.0f, 1}, {-3.0f, -60.0f, 1}}, {5, -48.5f, 0.5f}},
        {"left just after the line", {{1.5f, -48.5f, 1}, {-0.5f, -48.5f, 1}, {-3.0f, -60.0f, 1}}, {-1, -48.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoadMemory memory;
        for (const Vec3& p : c.path)
            noteRoad(memory, line, p);
        const RescuePlace place = rescuePlace(line, memory, c.path.back(), trackOneFinish);
        EXPECT_EQ(place.position, c.expected);
        EXPECT_EQ(place.forward, Vec3(-1.0f, 0.0f, 0.0f));
    }
}

}  // namespace
