#include <gtest/gtest.h>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>
#include "autopilot/Autopilot.h"
#include "autopilot/ShippedLevelWorld.h"
#include "game/FakeInput.h"
#include "game/Game.h"
#include "game/HudTexts.h"
#include "game/LapTiming.h"
#include "game/GameOptions.h"
#include "game/Update.h"
#include "game/WorldParts.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

namespace {

const char* const raceReset = "Zeit: --:--:--";

// The shipped level, built for real and driven through the input seam at a
// fixed frame time; nothing is drawn.
class Autopilot3Laps : public ShippedLevelTest {
protected:
    void setUpWithContext() override
    {
        ShippedLevelTest::setUpWithContext();
        frame(1.0 / 60.0);  // the start-up restart puts the snail on its mark
        line = std::make_unique<CentreLine>(world->drawable(world->trackIndex), snailPosition(*world),
                                            snailForward(*world));
    }

    void frame(double dt)
    {
        input.now += dt;
        updateWorld(*world, Vec3(0.0f), Vec3(0.0f), dt);
    }

    struct LapRecord {
        int lapCount;
        double bestLapTime;
        std::string lapText, bestText;
    };

    // Drives until three laps are complete, the keys chosen before every tick
    // and frames of dt. Fails on a restart (a fall) or when the snail stops
    // making progress.
    void driveThreeLaps(double dt, Autopilot::Limits limits)
    {
        Autopilot pilot(*line, input, limits);
        AutopilotTicks ticks(pilot);
        std::vector<LapRecord> laps;
        int lastLap = world->lapCount;
        int lastProgress = -1;
        double lastMove = input.now;
        while (world->lapCount < 4) {
            if (pilot.progress != lastProgress) {
                lastProgress = pilot.progress;
                lastMove = input.now;
            }
            const Vec3 at = snailPosition(*world);
            ASSERT_LT(input.now - lastMove, 10.0)
                << "stuck for 10 s on lap " << world->lapCount << " at " << at.x << ", " << at.y << ", " << at.z
                << "; within 2 units: " << objectsNear(*world, at, 2.0f);
            frame(dt);
            ASSERT_FALSE(world->restartPending) << "the snail fell at " << snailPosition(*world).x << ", "
                                         << snailPosition(*world).y << ", " << snailPosition(*world).z;
            ASSERT_LT(pilot.worstDeviation, line->halfWidth(pilot.progress) + 1.0f) << "the snail left the road";
            ASSERT_EQ(world->rescue.count, 0) << "the snail was rescued";
            if (lastLap > 0) {
                ASSERT_NE(world->text(TimeText).text, raceReset) << "the race restarted";
            }
            if (world->lapCount != lastLap) {
                lastLap = world->lapCount;
                laps.push_back({world->lapCount, world->bestLapTime, world->text(LapText).text, world->text(BestLapText).text});
            }
        }
        std::printf("frame time %.4f s: laps driven, best lap %.2f s, worst deviation from the centre %.2f units\n",
                    dt, world->bestLapTime, pilot.worstDeviation);

        ASSERT_EQ(laps.size(), 4u) << "four crossings: the start and three lap ends";
        EXPECT_EQ(laps[0].lapText, "Runde: 1");
        EXPECT_EQ(laps[0].bestText, "Bestzeit: --:--:--") << "the first crossing records no time";
        for (size_t i = 1; i < laps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(laps[i].lapText, lapText(int(i) + 1));
            EXPECT_LT(laps[i].bestLapTime, 1e300) << "a completed lap sets the best time";
            EXPECT_LE(laps[i].bestLapTime, laps[i - 1].bestLapTime) << "the best lap only decreases";
            EXPECT_EQ(laps[i].bestText, "Bestzeit: " + formatTime(laps[i].bestLapTime));
        }
    }

    // Leaves the road to the outside of the circuit and keeps going until the
    // race restarts.
    void driveIntoTheSea(double dt)
    {
        Autopilot pilot(*line, input, {25.0f, 25.0f});
        pilot.aimOffset = 80.0f;  // the circuit runs clockwise: its outside is on the left
        AutopilotTicks ticks(pilot);
        // The ticks stop right after the restart, wherever it falls in a frame.
        ticks.stopBefore = [](const World& world) { return world.lapCount == 0; };
        const Vec3 start = Vec3(world->drawable(world->playerIndex).position);
        bool restarted = false;
        for (double t = 0.0; t < 120.0 && !restarted; t += dt) {
            frame(dt);
            restarted = world->lapCount == 0;
        }
        gRunning = true;
        const Vec3 at = snailPosition(*world);
        ASSERT_TRUE(restarted) << "driving off the island never restarted the race; the snail is at " << at.x << ", "
                               << at.y << ", " << at.z << ", within 2 units of " << objectsNear(*world, at, 2.0f);
        EXPECT_EQ(world->text(TimeText).text, raceReset);
        EXPECT_EQ(world->lapCount, 0);
        EXPECT_EQ(world->text(LapText).text, "Runde: 0");
        EXPECT_LT(glm::distance(snailPosition(*world), start), 1e-3f) << "back on the start mark";
    }

    FakeInput input;
    std::unique_ptr<CentreLine> line;
};

TEST_F(Autopilot3Laps, At60FramesPerSecond)
{
    ASSERT_NO_FATAL_FAILURE(driveThreeLaps(1.0 / 60.0, {70.0f, 35.0f}));
    driveIntoTheSea(1.0 / 60.0);
}

TEST_F(Autopilot3Laps, At5FramesPerSecond)
{
    ASSERT_NO_FATAL_FAILURE(driveThreeLaps(1.0 / 5.0, {70.0f, 35.0f}));
    driveIntoTheSea(1.0 / 5.0);
}

}  // namespace
