/*
 * Drives the per-frame update of a small test world with a fake clock and fake keys, then reads
 * the results off the wheels, HUD texts, matrices, lights and camera. The fixture's frame() moves
 * the clock and calls updateWorld with the same dt, and run() repeats it for a stretch of time.
 * Many tests spend one frame first, because the first update restarts the race and would wipe
 * state set before it. The lap tests set gameTime themselves and pass positions straight to
 * stepLaps. Render options are global, so the teardown resets them after each test.
 */
#include <gtest/gtest.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <cmath>
#include "game/FakeInput.h"
#include "game/Keys.h"
#include "game/LapTiming.h"
#include "game/HudTexts.h"
#include "game/TestWorld.h"
#include "game/Update.h"
#include "level/DialMarks.h"
#include "support/CaptureStreams.h"

namespace {

// The world is declared last, so it is built after the stream capture and the fake input and
// destroyed before them. It sits behind a pointer so that a test can replace it halfway.
class FrameUpdate : public ::testing::Test {
protected:
    void TearDown() override { resetRenderOptions(); }

    // Runs updates of dt seconds, advancing the fake clock with them.
    void run(double seconds, double dt = 1.0 / 60.0)
    {
        // The slack absorbs rounding: ten additions of 0.1 give just under 1.0, and without it
        // run(1.0, 0.1) would do an eleventh frame.
        for (double t = 0.0; t < seconds - 1e-9; t += dt)
            frame(dt);
    }
    void frame(double dt = 1.0 / 60.0, const Vec3& move = Vec3(0.0f), const Vec3& rotation = Vec3(0.0f))
    {
        input.now += dt;
        updateWorld(*world, move, rotation, dt);
    }
    float speed() const { return world->raycast().getCurrentSpeedKmHour(); }

    CaptureStreams capture;
    FakeInput input;
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
};

TEST_F(FrameUpdate, FirstUpdateRestartsTheRace)
{
    frame();
    EXPECT_FALSE(world->restartPending);
    EXPECT_EQ(world->textOf(TimeText), "Zeit: --:--:--");
    EXPECT_EQ(world->textOf(LapText), "Runde: 0");
    EXPECT_EQ(world->textOf(BestLapText), "Bestzeit: --:--:--");
    EXPECT_NEAR(glm::distance(world->playerPosition(), Vec3(0.0f, 0.0f, 0.5f)), 0.0f, 1e-4f)
        << "the restart puts the model back at its scene placement";
}

TEST_F(FrameUpdate, DriveKeysReachOnlyTheFrontWheels)
{
    const struct {
        const char* what;
        int key;
        float engineForce, brake;
        bool steers;
    } cases[] = {
        {"up", GLFW_KEY_UP, 2000.0f, 0.0f, false},
        {"space", GLFW_KEY_SPACE, 0.0f, 100.0f, false},
        {"left", GLFW_KEY_LEFT, 0.0f, 0.0f, true},
    };
    frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Steering is kept in the world, so it is cleared here to let its sign after one frame
        // show this key's effect alone; left is positive.
        world->steering = 0.0f;
        input.held = {c.key};
        frame();
        EXPECT_EQ(world->steering > 0.0f, c.steers);
        for (int i = 0; i < 4; ++i) {
            const btWheelInfo& wheel = world->raycast().getWheelInfo(i);
            const bool front = i < 2;
            EXPECT_EQ(wheel.m_engineForce, front ? c.engineForce : 0.0f) << "wheel " << i;
            EXPECT_EQ(wheel.m_brake, front ? c.brake : 0.0f) << "wheel " << i;
            EXPECT_EQ(wheel.m_steering, front ? world->steering : 0.0f) << "wheel " << i;
        }
    }
}

TEST_F(FrameUpdate, TurboBurnsDrivesTheGaugeAndLocksWhenEmpty)
{
    frame();
    input.hold(GLFW_KEY_LEFT_CONTROL);
    run(1.0, 0.1);
    EXPECT_NEAR(world->turboReserve, 0.5, 1e-9);
    EXPECT_TRUE(world->turboActive);
    EXPECT_EQ(world->maxEngineForce, 5000.0f);
    const Mat4& gauge = world->drawable(world->turboGaugeIndex).modelMatrix;
    EXPECT_NEAR(glm::length(Vec3(gauge[1])), 0.5f, 1e-6f) << "the bar is scaled along its y by the reserve";
    EXPECT_NEAR(glm::length(Vec3(gauge[0])), 1.0f, 1e-6f);

    // The first ten frames burnt the reserve down to a half, so ten more would empty it; the
    // eleventh keeps rounding from leaving a remainder. The key is still held, so the turbo going
    // off comes from the lock and not from a release.
    run(1.1, 0.1);
    EXPECT_TRUE(world->turboLocked);
    EXPECT_FALSE(world->turboActive);
    EXPECT_EQ(world->maxEngineForce, 2000.0f);
}

TEST_F(FrameUpdate, NeedleAndSnailFollowTheSpeed)
{
    // Where the shipped dial shows each speed, read from its own marks.
    const level::LoadedLevel shipped;
    const level::DialMarks dial(shipped);
    ASSERT_EQ(dial.problem, "");
    const float rest = dial.restAngle(*shipped.find("hud_zeiger"));
    EXPECT_NEAR(rest, dial.angleFor(0.0f), dial.markSpacing() / 4.0f) << "the resting needle misses the 0 mark";

    gOptions.render.snailDeform = true;
    input.hold(GLFW_KEY_UP);
    for (int second = 1; second <= 6; ++second) {
        run(1.0);
        const float v = speed();
        SCOPED_TRACE(testing::Message() << v << " km/h");
        const Mat4& needle = world->drawable(world->needleIndex).modelMatrix;
        // Column 0 of a turn about z is (cos, sin), so atan2 gives the turn: a column of (0, 1)
        // means 90 degrees. The result stays within half a circle either way.
        const float pointing = rest + std::atan2(needle[0][1], needle[0][0]);
        // Within a quarter of a mark's step: 1.25 km/h.
        EXPECT_NEAR(pointing, dial.angleFor(v), dial.markSpacing() / 4.0f);
    }
    const float v = speed();
    // Above 20 km/h the lean checked below is at least 0.2, far beyond its tolerance of 0.001;
    // near standstill that check would pass without any deformation.
    ASSERT_GT(v, 20.0f);
    // Change detector: the world keeps the needle's value in its own unit,
    // km/h times 0.007; the picture above is what the player sees.
    EXPECT_NEAR(world->needleValue, v * 0.007, 1e-6);

    // The deformation shears the model: its z axis leans along its y axis.
    const Mat4& model = world->tickPoses.latest.player;
    const Vec3 leaning = Vec3(model[2]);
    EXPECT_NEAR(glm::dot(leaning, Vec3(model[1])), -0.01f * v, 1e-3f);
}

TEST_F(FrameUpdate, FallingOffTheTrackRestartsOnTheNextUpdate)
{
    // Dropping the old world first keeps two from existing at once; assigning the new one directly
    // would build it while the old one still lived.
    world = nullptr;
    world = std::make_unique<TestWorld>(Vec3(0.0f, 0.0f, 0.5f), 4.0f);
    frame();
    // After the first frame the time text and the lap count already look restarted, so a made-up
    // lap 2 is needed for the loop to notice a real restart.
    world->lapCount = 2;
    showHudText(*world, LapText, lapText(2));
    input.hold(GLFW_KEY_UP);
    bool restarted = false;
    for (int i = 0; i < 600 && !restarted; ++i) {
        frame();
        restarted = world->textOf(TimeText) == "Zeit: --:--:--" && world->lapCount == 0;
    }
    ASSERT_TRUE(restarted) << "the snail never fell or the race never restarted";
    EXPECT_EQ(world->textOf(LapText), "Runde: 0");
    EXPECT_NEAR(glm::distance(world->playerPosition(), Vec3(0.0f, 0.0f, 0.5f)), 0.0f, 1e-4f);
}

TEST_F(FrameUpdate, RKeyRestartsAndLeavesTheFreeCamera)
{
    // Two seconds of driving move the snail away from its start; otherwise the position check at
    // the end would hold without a restart.
    input.hold(GLFW_KEY_UP);
    run(2.0);
    onKey(*world, 'C', GLFW_PRESS);
    ASSERT_TRUE(world->freeCamera);
    onKey(*world, 'R', GLFW_PRESS);
    frame();
    EXPECT_FALSE(world->freeCamera);
    EXPECT_FALSE(world->restartPending);
    EXPECT_NEAR(glm::distance(world->playerPosition(), Vec3(0.0f, 0.0f, 0.5f)), 0.0f, 1e-4f);
}

TEST_F(FrameUpdate, FpsTextShowsTheFramesOfTheLastWindow)
{
    world->showFps = true;
    frame(0.25);
    EXPECT_EQ(world->textOf(FpsText), "FPS: 0");
    run(1.0, 0.25);
    EXPECT_EQ(world->textOf(FpsText), "FPS: 5") << "frames of the window that just passed one second";
    world->showFps = false;
    frame(0.25);
    EXPECT_EQ(world->textOf(FpsText), "");
}

TEST_F(FrameUpdate, StatusMessageShowsCentredForItsTime)
{
    frame();
    showMessage(*world, "Alpha Test OFF", 1.0);
    frame(0.4);
    const Text& text = world->text(MessageText);
    EXPECT_EQ(text.text, "Alpha Test OFF");
    EXPECT_NEAR(text.position.x, -(14 * 0.14f * 0.25f), 1e-6f);
    frame(0.4);
    // The updates add up to 0.4, 0.8, 1.2 and 1.6 s. The text is still there at 1.2 and gone at
    // 1.6, so it may outlive its 1.0 s by part of an update.
    frame(0.4);
    EXPECT_EQ(text.text, "Alpha Test OFF") << "still 0.2 s left before this update";
    frame(0.4);
    EXPECT_EQ(text.text, "");
}

TEST_F(FrameUpdate, DaylightNeverDarkerThanATenthAndRestoresWhenOff)
{
    frame();
    auto* sky = dynamic_cast<Skybox*>(&world->drawable(world->skyboxIndex));
    ASSERT_NE(sky, nullptr);
    const Vec3 sunStart = world->lights[world->sunLightIndex].position;
    gOptions.render.daylightCycle = true;
    float darkest = 1.0f;
    bool wrapped = false;
    // A little over one full turn of the sun at 0.07 degrees per tick.
    for (int i = 0; i < 5200; ++i) {
        frame();
        darkest = std::min(darkest, sky->skyLight);
        ASSERT_GE(world->ambientColor.r, 0.1f * world->baseAmbientColor.r - 1e-6f);
        ASSERT_NEAR(world->ambientColor.r, world->baseAmbientColor.r * sky->skyLight, 1e-6f);
        // The angle runs downward from 0, so it is positive only after the wrap to 35. It has to
        // be caught inside the loop: 5200 ticks turn 364 degrees, which brings it back to about -4
        // by the end.
        wrapped = wrapped || world->sunAngle > 0.0f;
    }
    EXPECT_FLOAT_EQ(darkest, 0.1f);
    EXPECT_TRUE(wrapped) << "the sun angle wraps from -325 to 35";
    const Vec3 lamp = world->lights[world->lampIndex].position;
    EXPECT_NEAR(lamp.z, world->playerPosition().z + 3.0f, 0.1f) << "the lamp hangs above the snail";

    gOptions.render.daylightCycle = false;
    frame();
    EXPECT_EQ(world->ambientColor, world->baseAmbientColor);
    EXPECT_EQ(sky->skyLight, 1.0f);
    EXPECT_EQ(world->sunAngle, 0.0f);
    EXPECT_NEAR(glm::distance(world->lights[world->sunLightIndex].position, sunStart), 0.0f, 1e-4f);
}

TEST_F(FrameUpdate, FreeCameraMovesAlongTheEyesAxes)
{
    frame();
    world->freeCamera = true;
    const Mat4 before = world->camera->view;
    frame(1.0 / 60.0, Vec3(0.0f, 0.0f, 2.0f), Vec3(0.0f));
    // Multiplying the translation on the left moves in eye space; on the right it would move along
    // the world's axes.
    const Mat4 expected = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, 2.0f)) * before;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(world->camera->view[c][r], expected[c][r], 1e-5f);
}

// Scene positions on both sides of the finish line.
const Vec3 beforeLine(0.5f, -50.0f, 0.0f);
// Stepping from beforeLine to afterLine crosses x = 0 at y = -50 and counts as a lap; staying at
// afterLine does not.
const Vec3 afterLine(-0.5f, -50.0f, 0.0f);

TEST_F(FrameUpdate, LapsStartOnTheFirstCrossingAndKeepTheBestTime)
{
    frame();
    // Times read minutes, seconds, hundredths. Lap 1 runs from 10.0 to 75.5, which is 65.5 s or
    // 01:05:50; the next takes 74.5 s and the third 50 s.
    const struct {
        double time;
        int lapCount;
        const char* lapText;
        const char* bestText;
    } crossings[] = {
        {10.0, 1, "Runde: 1", "Bestzeit: --:--:--"},  // starts lap 1, records nothing
        {75.5, 2, "Runde: 2", "Bestzeit: 01:05:50"},  // the first lap always sets the best
        {150.0, 3, "Runde: 3", "Bestzeit: 01:05:50"}, // slower: best stays
        {200.0, 4, "Runde: 4", "Bestzeit: 00:50:00"}, // faster: replaces it
    };
    for (const auto& crossing : crossings) {
        SCOPED_TRACE(crossing.time);
        world->gameTime = crossing.time;
        stepLaps(*world, beforeLine, afterLine);
        EXPECT_EQ(world->lapCount, crossing.lapCount);
        EXPECT_EQ(world->textOf(TimeText), "Zeit: 00:00:00");
        EXPECT_EQ(world->textOf(LapText), crossing.lapText);
        EXPECT_EQ(world->textOf(BestLapText), crossing.bestText);
    }
    // The running lap began at 200.0, so 12.34 s have passed.
    world->gameTime = 212.34;
    stepLaps(*world, afterLine, afterLine);
    EXPECT_EQ(world->textOf(TimeText), "Zeit: 00:12:34") << "the running lap counts up between crossings";
    EXPECT_EQ(world->lapCount, 4);

    // A restart starts over at lap 0; the best lap survives and only a faster one replaces it.
    world->resetPlayer();
    EXPECT_EQ(world->textOf(TimeText), "Zeit: --:--:--");
    EXPECT_EQ(world->textOf(LapText), "Runde: 0");
    world->gameTime = 300.0;
    stepLaps(*world, beforeLine, afterLine);
    EXPECT_EQ(world->lapCount, 1);
    EXPECT_EQ(world->textOf(BestLapText), "Bestzeit: 00:50:00");
    // The lap since 300.0 took 51 s, one more than the best.
    world->gameTime = 351.0;
    stepLaps(*world, beforeLine, afterLine);
    EXPECT_EQ(world->textOf(BestLapText), "Bestzeit: 00:50:00");
    EXPECT_DOUBLE_EQ(world->bestLapTime, 50.0);
}

TEST_F(FrameUpdate, LapTextLosesItsSpaceFromLapTen)
{
    frame();
    for (int lap = 1; lap <= 10; ++lap) {
        world->gameTime += 30.0;
        stepLaps(*world, beforeLine, afterLine);
    }
    // "Runde: 9" and "Runde:10" are both eight characters long, so dropping the space keeps the
    // length.
    EXPECT_EQ(world->textOf(LapText), "Runde:10");
}

}  // namespace
