/*
 * Checks that the game advances in fixed ticks however the frames slice the time. KeyTimeline
 * gives the input by game time, driveTimeline runs it to its end at one frame rate, and the final
 * states are compared bit for bit with those of a 60 Hz run. The TickPacing tests feed single
 * frames to a world and look at the ticks run, the pose drawn between two ticks and the moment of
 * a lap crossing inside a tick. The tick source and gRunning are global, so driveTimeline puts
 * both back before it returns.
 */
#include <gtest/gtest.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <cstring>
#include "game/FakeInput.h"
#include "game/Game.h"
#include "game/LapTiming.h"
#include "game/TestWorld.h"
#include "game/Tick.h"
#include "game/PlayerTicks.h"
#include "game/Update.h"
#include "support/CaptureStreams.h"

namespace {

// Up throughout; Left from 1.5 s to 2.1 s, Right from 3.0 s to 3.4 s, Left
// Ctrl from 4 s to 5 s, all in game time; stops after 6 s.
class KeyTimeline : public TickSource {
public:
    static constexpr int64_t lastTick = 6 * ticksPerSecond;
    // At 60 ticks a second this is tick 108.
    static constexpr int64_t steeringProbeTick = int64_t(1.8 * ticksPerSecond);  // after 0.3 s of Left

    bool next(const Race& world, TickInput& in) override
    {
        // Read before this tick's input is given, so it shows the steering that the ticks before
        // 1.8 s produced. If the tick is never reached, the field stays -1 and the test fails.
        if (world.tickCount == steeringProbeTick)
            steeringAfterLeft = world.steering;
        if (world.tickCount >= lastTick)
            return false;
        // Game time depends on the ticks alone, so tick 90, at 1.5 s, is the first with Left at
        // any frame rate.
        const double t = world.gameTime;
        in = TickInput{};
        in.up = true;
        in.left = t >= 1.5 && t < 2.1;
        in.right = t >= 3.0 && t < 3.4;
        in.turbo = t >= 4.0 && t < 5.0;
        return true;
    }

    float steeringAfterLeft = -1.0f;
};

struct RunResult {
    btTransform chassis;
    btVector3 velocity;
    float steeringAfterLeft;
    int64_t ticks;
};

RunResult driveTimeline(double framesPerSecond)
{
    CaptureStreams quiet;
    FakeInput input;
    KeyTimeline timeline;
    setTickSource(&timeline);
    TestWorld world(Vec3(0.0f, 0.0f, 0.5f), 400.0f);
    gRunning = true;
    const double dt = 1.0 / framesPerSecond;
    // The timeline's end clears gRunning. The frame limit only stops a run that never ends: even
    // 1000 frames a second need about 6000 frames.
    for (int frame = 0; gRunning && frame < 100000; ++frame) {
        input.now += dt;
        updateWorld(world, Vec3(0.0f), Vec3(0.0f), dt);
    }
    // The timeline is a local variable, so the global pointer to it must be cleared before the
    // function returns.
    setTickSource(nullptr);
    gRunning = true;
    // Taken from the physics body, because the drawn pose is a blend that depends on where the
    // frame falls between ticks.
    const btRigidBody& body = *world.raycast().getRigidBody();
    return {body.getWorldTransform(), body.getLinearVelocity(), timeline.steeringAfterLeft, world.tickCount};
}

bool sameBits(const btTransform& a, const btTransform& b)
{
    // Both start zeroed, so bytes that serializeFloat might not write still compare equal.
    btTransformFloatData x{}, y{};
    a.serializeFloat(x);
    b.serializeFloat(y);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(TickRate, SameKeyTimelineGivesTheSameSnailAtEveryFrameRate)
{
    const RunResult reference = driveTimeline(60.0);
    // These checks keep the comparison meaningful: a snail that never moved would match at every
    // frame rate.
    ASSERT_EQ(reference.ticks, KeyTimeline::lastTick);
    EXPECT_GT(reference.steeringAfterLeft, 0.1f) << "0.3 s of Left turns the wheels";
    EXPECT_GT(reference.velocity.length(), 5.0f) << "the snail still drives at 6 s";

    // The slowest rate, 5 frames a second, owes 12 ticks a frame, below the limit of 15.
    for (const double fps : {5.0, 15.0, 25.0, 144.0, 240.0, 1000.0}) {
        SCOPED_TRACE(fps);
        const RunResult run = driveTimeline(fps);
        EXPECT_EQ(run.ticks, reference.ticks);
        EXPECT_TRUE(sameBits(run.chassis, reference.chassis))
            << "at " << run.chassis.getOrigin().x() << ", " << run.chassis.getOrigin().z() << " instead of "
            << reference.chassis.getOrigin().x() << ", " << reference.chassis.getOrigin().z();
        EXPECT_EQ(run.velocity, reference.velocity);
        EXPECT_EQ(run.steeringAfterLeft, reference.steeringAfterLeft);
    }
}

class TickPacing : public ::testing::Test {
protected:
    void frame(double dt)
    {
        input.now += dt;
        updateWorld(world, Vec3(0.0f), Vec3(0.0f), dt);
    }

    CaptureStreams quiet;
    FakeInput input;
    TestWorld world;
};

TEST_F(TickPacing, FramesRunTheTicksGameTimeOwes)
{
    // The cases share one world and their order matters: 0.004 s stays in the backlog, and 0.0127
    // s more makes 0.0167 s, just over one tick.
    const struct {
        const char* what;
        double frame;
        int64_t ticks;
    } cases[] = {
        {"a 60 Hz frame", 1.0 / 60.0, 1},
        {"a frame of a fifth", 0.2, 12},
        {"a short frame owes nothing yet", 0.004, 0},
        {"the short frames add up", 0.0127, 1},
        {"a hitch runs at most 15", 2.0, maxTicksPerFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t before = world.tickCount;
        frame(c.frame);
        EXPECT_EQ(world.tickCount - before, c.ticks);
        // Game time counts ticks, not frame time: after the 2 s hitch 29 ticks have run, about
        // 0.48 s, though the frames add up to over 2.2 s.
        EXPECT_DOUBLE_EQ(world.gameTime, double(world.tickCount) * tickSeconds);
        // The hitch owes 120 ticks and runs 15; the rest is dropped, not caught up later.
        EXPECT_LT(world.tickBacklog, tickSeconds);
    }
}

TEST_F(TickPacing, FrameDrawsTheSnailBetweenTheLastTwoTicks)
{
    input.hold(GLFW_KEY_UP);
    for (int second = 0; second < 2; ++second)
        for (int ticks = 0; ticks < ticksPerSecond; ++ticks)
            frame(tickSeconds);
    // Half a tick runs no new tick, so both poses stay and the snail is drawn midway.
    frame(0.5 * tickSeconds);
    const Vec3 previous(world.tickPoses.previous.player[3]);
    const Vec3 latest(world.tickPoses.latest.player[3]);
    ASSERT_GT(glm::distance(previous, latest), 0.05f) << "the snail moves between ticks";
    const Vec3 drawn = world.playerPosition();
    EXPECT_NEAR(glm::distance(drawn, previous), glm::distance(drawn, latest), 1e-3f) << "halfway";

    // The next tick starts from its own pose, not from the blend.
    frame(0.5 * tickSeconds);
    // The two halves make one whole tick, which moves the old latest pose to previous. The
    // comparison is exact, so any trace of the blend would fail.
    EXPECT_EQ(Vec3(world.tickPoses.previous.player[3]), latest);
}

TEST_F(TickPacing, LapCrossingIsPlacedInsideItsTick)
{
    // The first update restarts the race, so it must come before the times set by hand.
    frame(tickSeconds);
    // A quarter of the tick's way to the line, then three quarters beyond it.
    world.gameTime = 10.0;
    stepLaps(world, Vec3(0.25f, -50.0f, 0.0f), Vec3(-0.75f, -50.0f, 0.0f));
    // Game time is the tick's end, and 0.75 of the way lies beyond the line at x = 0, so the
    // crossing came 0.75 ticks earlier.
    EXPECT_DOUBLE_EQ(world.lapStartTime, 10.0 - 0.75 * tickSeconds);
    world.gameTime = 40.0;
    stepLaps(world, Vec3(0.6f, -50.0f, 0.0f), Vec3(-0.4f, -50.0f, 0.0f));
    // This crossing lies 0.4 ticks before 40 s, so the lap is 30 s plus 0.75 - 0.4 = 0.35 ticks.
    EXPECT_NEAR(world.lastLapTime, 30.0 + 0.35 * tickSeconds, 1e-6);
    EXPECT_EQ(world.bestLapTime, world.lastLapTime);
    EXPECT_EQ(world.lapCount, 2);
}

}  // namespace
