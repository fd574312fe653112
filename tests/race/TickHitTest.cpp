// A hit is what the race reports, not what the sound guesses from two frames:
// driving along the road reports none, a rail does, and the ticks that put the
// snail somewhere else (restart, rescue) never do.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

namespace {

constexpr float hardHit = 3.0f;  // the sound's threshold for a thud

TickInput throttle(bool left)
{
    TickInput in;
    in.up = true;
    in.left = left;
    return in;
}

}  // namespace

TEST(TickHit, TheRoadIsQuietARailHitsAndAJumpBackIsNoHit)
{
    ScopedChdir inGameFolder{sourceFolder()};
    const std::shared_ptr<const RaceLevel> level = loadRaceLevel("Scene/track1.scene");
    ASSERT_TRUE(level);
    Race race(level);

    // Settling at the start and two seconds of straight driving.
    for (int tick = 0; tick < 180; ++tick) {
        const TickReport report = raceTick(race, throttle(false));
        ASSERT_LT(report.hit, hardHit) << "tick " << tick << " on the open road";
    }

    // Full lock to the left: the rail stops the snail within a few seconds.
    float hardest = 0.0f;
    int tick = 0;
    for (; tick < 60 * 20 && hardest < hardHit; ++tick)
        hardest = std::max(hardest, raceTick(race, throttle(true)).hit);
    EXPECT_GE(hardest, hardHit) << "no hit in 20 s of steering into the rail";

    // A restart at speed moves and stops the snail in one tick: no hit.
    for (int more = 0; more < 30; ++more)
        raceTick(race, throttle(false));
    TickInput restart = throttle(false);
    restart.restart = true;
    const TickReport restarted = raceTick(race, restart);
    EXPECT_TRUE(restarted.restarted);
    EXPECT_EQ(restarted.hit, 0.0f);
}
