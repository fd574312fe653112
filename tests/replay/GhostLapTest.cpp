/*
 * Checks how snail poses sampled at tick ends become a ghost: they are resampled to whole ticks of
 * the lap, looked up by lap time, and collected lap by lap during a run. One formula for steady
 * driving supplies both the samples and the expected poses, so every result can be worked out by
 * hand.
 */
#include <gtest/gtest.h>
#include "replay/GhostLap.h"
#include "replay/LapCapture.h"

namespace {

// The snail drives along -x at 6 units per second; the line is at x = 0.
GhostPose poseAtGameTime(double t)
{
    GhostPose pose;
    pose.position = Vec3(float(1.0 - 6.0 * t), -48.5f, 0.5f);
    // The turn grows by one radian per second, so the angle tells the time of a pose just as x
    // does.
    pose.orientation = glm::angleAxis(float(t), Vec3(0.0f, 0.0f, 1.0f));
    return pose;
}

TEST(GhostLap, ResamplesTicksToPosesAtWholeTicksOfTheLap)
{
    // Ticks end at 0.005 + k / 60 s of lap time: the line was crossed inside a tick.
    std::vector<TimedPose> samples;
    // Ten samples from about -0.012 s to 0.138 s enclose the lap on both sides; pose 0 has to come
    // from between those at -0.0117 s and 0.005 s.
    for (int k = -1; k <= 8; ++k) {
        const double lapTime = 0.005 + k / 60.0;
        samples.push_back({lapTime, poseAtGameTime(lapTime)});
    }
    const double lapSeconds = 0.1;
    const std::vector<GhostPose> poses = resampleLap(samples, lapSeconds);
    ASSERT_EQ(poses.size(), 7u);
    for (size_t k = 0; k < poses.size(); ++k) {
        const GhostPose expected = poseAtGameTime(k / 60.0);
        EXPECT_NEAR(poses[k].position.x, expected.position.x, 1e-5) << k;
        EXPECT_NEAR(glm::angle(poses[k].orientation), glm::angle(expected.orientation), 1e-4) << k;
    }
}

TEST(GhostLap, StandsAtTheStartBeforeAndAtTheFinishAfterTheLap)
{
    const std::vector<GhostPose> poses = {poseAtGameTime(0.0), poseAtGameTime(1 / 60.0), poseAtGameTime(2 / 60.0)};
    // Half a tick in, x is midway between 1.0 and 0.9, hence 0.95. Times outside the lap hold the
    // first or last pose, and NaN gives the first.
    const struct {
        double lapSeconds;
        float x;
    } cases[] = {
        {-1.0, poses[0].position.x},     {0.0, poses[0].position.x},          {0.5 / 60.0, 0.95f},
        {1 / 60.0, poses[1].position.x}, {2 / 60.0, poses[2].position.x},     {10.0, poses[2].position.x},
        {std::nan(""), poses[0].position.x},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ghostPoseAt(poses, c.lapSeconds).position.x, c.x, 1e-5) << c.lapSeconds;
}

TEST(LapCapture, HandsOverEachFinishedLapWithItsTimeAndPoses)
{
    LapCapture capture;
    std::vector<CapturedLap> laps;
    int32_t lapCount = 0;
    double lapStart = 0.0;
    // Laps start at 0.105 s (the first crossing), end at 0.26 s and at 0.4 s;
    // a restart at 0.5 s drops the third lap.
    for (int tick = 1; tick <= 40; ++tick) {
        const double now = tick / 60.0;
        bool crossed = false;
        std::optional<double> lapEnded;
        for (double crossing : {0.105, 0.26, 0.4})
            if (crossing <= now && crossing > now - 1 / 60.0) {
                // The first crossing only starts lap 1. The time must be taken before lapStart
                // moves on: at 0.26 s it is 0.26 - 0.105 = 0.155.
                if (lapCount >= 1)
                    lapEnded = crossing - lapStart;
                ++lapCount;
                lapStart = crossing;
                crossed = true;
            }
        if (now >= 0.5 && now < 0.5 + 1 / 60.0)
            lapCount = 0;
        // The counters are already moved on here: the tick that ends lap 1 passes lapCount 2 and
        // the new start, yet the lap must come out as number 1.
        if (auto lap = captureTick(capture, now, lapCount, lapStart, poseAtGameTime(now), crossed, lapEnded))
            laps.push_back(*lap);
    }
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(laps[0].lapNumber, 1);
    EXPECT_NEAR(laps[0].lapSeconds, 0.155, 1e-12);
    EXPECT_EQ(laps[1].lapNumber, 2);
    EXPECT_NEAR(laps[1].lapSeconds, 0.14, 1e-12);
    for (const CapturedLap& lap : laps) {
        ASSERT_EQ(lap.poses.size(), posesForLap(lap.lapSeconds));
        const double start = lap.lapNumber == 1 ? 0.105 : 0.26;
        EXPECT_NEAR(lap.poses.front().position.x, poseAtGameTime(start).position.x, 1e-4) << "the pose on the line";
        EXPECT_NEAR(lap.poses[3].position.x, poseAtGameTime(start + 3 / 60.0).position.x, 1e-4);
    }
}

}  // namespace
