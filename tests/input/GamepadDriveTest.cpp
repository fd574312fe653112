/*
 * Checks how a gamepad's state becomes driving. padDrive turns one raw state into commands and a
 * graded steer value, withPad merges these with the keyboard's input for the tick, and
 * GamepadControls remembers between calls which buttons were already down and since when. The
 * later tests run the real update with a fake pad and read the front wheel. The controls they use
 * outlive a single test, so the fixture replaces them before each one. A stick to the right is
 * positive, but steering to the right is negative.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <utility>
#include "game/FakeInput.h"
#include "game/TestWorld.h"
#include "game/PlayerTicks.h"
#include "game/Update.h"
#include "input/GamepadDrive.h"
#include "support/CaptureStreams.h"

namespace {

// A pad at rest with the given stick x, triggers (-1 released .. 1 full) and buttons.
GLFWgamepadstate padWith(float stickX, float leftTrigger, float rightTrigger, std::initializer_list<int> buttons = {})
{
    // The zeroed state has all buttons up, but an axis of 0 is a trigger pressed halfway, so both
    // triggers must be set explicitly.
    GLFWgamepadstate pad{};
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = stickX;
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = leftTrigger;
    pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = rightTrigger;
    for (int button : buttons)
        pad.buttons[button] = GLFW_PRESS;
    return pad;
}

constexpr float released = -1.0f;

// The commands of a PadDrive as letters: Up, Down, Left, Right, Turbo, Y (restart), Back.
std::string commands(const PadDrive& drive)
{
    std::string letters;
    // The table fixes the order of the letters, so several commands at once compare as one string,
    // such as UDT.
    const std::pair<bool, char> flags[] = {{drive.up, 'U'},    {drive.down, 'D'},    {drive.left, 'L'},
                                           {drive.right, 'R'}, {drive.turbo, 'T'},   {drive.restart, 'Y'},
                                           {drive.back, 'B'}};
    for (const auto& [set, letter] : flags)
        if (set)
            letters += letter;
    return letters;
}

TEST(GamepadDrive, ButtonsAndAxesBecomeDrivingCommands)
{
    const float nan = std::nanf("");
    // The values fit a dead zone of 0.15 and a full stick from 0.95: 0.55 gives (0.55 - 0.15) /
    // 0.8 = 0.5, and 0.9 gives 0.9375. Past the full mark the stick becomes the key command and
    // steer goes to 0. A trigger runs from -1 to 1, so a quarter pressed is -0.5, between the
    // -0.45 that drives and the -0.55 that does not.
    const struct {
        const char* what;
        GLFWgamepadstate pad;
        const char* commands;
        float steer;
    } cases[] = {
        {"at rest", padWith(0.0f, released, released), "", 0.0f},
        {"right trigger drives", padWith(0.0f, released, 1.0f), "U", 0.0f},
        {"right trigger a quarter pressed", padWith(0.0f, released, -0.45f), "U", 0.0f},
        {"right trigger barely touched", padWith(0.0f, released, -0.55f), "", 0.0f},
        {"A drives", padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_A}), "U", 0.0f},
        {"left trigger brakes", padWith(0.0f, 1.0f, released), "D", 0.0f},
        {"B brakes", padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_B}), "D", 0.0f},
        {"X burns the turbo", padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_X}), "T", 0.0f},
        {"Y restarts", padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_Y}), "Y", 0.0f},
        {"Back", padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_BACK}), "B", 0.0f},
        {"Start is left free", padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_START}), "", 0.0f},
        {"d-pad left", padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_DPAD_LEFT}), "L", 0.0f},
        {"d-pad right", padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}), "R", 0.0f},
        {"stick inside the dead zone", padWith(0.14f, released, released), "", 0.0f},
        {"stick half right", padWith(0.55f, released, released), "", -0.5f},
        {"stick half left", padWith(-0.55f, released, released), "", 0.5f},
        {"stick just short of full", padWith(-0.9f, released, released), "", 0.9375f},
        {"stick full left is the key", padWith(-1.0f, released, released), "L", 0.0f},
        {"stick full right is the key", padWith(0.96f, released, released), "R", 0.0f},
        {"d-pad wins over a half stick", padWith(0.55f, released, released, {GLFW_GAMEPAD_BUTTON_DPAD_LEFT}), "L",
         0.0f},
        {"a broken axis reads as centred", padWith(nan, released, released), "", 0.0f},
        {"everything at once", padWith(0.3f, 1.0f, 1.0f, {GLFW_GAMEPAD_BUTTON_X}), "UDT", -0.1875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PadDrive got = padDrive(c.pad);
        EXPECT_EQ(commands(got), c.commands);
        EXPECT_NEAR(got.steer, c.steer, 1e-5f);
    }
}

TEST(GamepadDrive, KeyboardAndPadWorkTogether)
{
    TickInput keys;
    keys.up = true;
    keys.brake = true;
    PadDrive pad;
    pad.turbo = true;
    pad.steer = 0.5f;
    TickInput both = withPad(keys, pad);
    EXPECT_TRUE(both.up && both.brake && both.turbo);
    EXPECT_FLOAT_EQ(both.steer, 0.5f);

    // An arrow key held steers as always; the stick's half deflection waits.
    keys.right = true;
    // The pad still asks for half left, 0.5, while the key says right; the key wins and steer
    // drops to 0.
    both = withPad(keys, pad);
    EXPECT_TRUE(both.right);
    EXPECT_FLOAT_EQ(both.steer, 0.0f);
}

TEST(GamepadDrive, YRestartsOncePerPressAndBackQuitsAfterASecond)
{
    GamepadControls controls;
    const GLFWgamepadstate y = padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_Y});
    const GLFWgamepadstate rest = padWith(0.0f, released, released);
    const GLFWgamepadstate* const none = nullptr;
    // Only the change from up to down restarts. A tick without a pad clears the memory, so Y down
    // on the following tick counts as a new press.
    const struct {
        const GLFWgamepadstate* pad;
        bool restart;
    } ticks[] = {{&y, true}, {&y, false}, {&y, false}, {&rest, false}, {&y, true}, {none, false}, {&y, true}};
    for (size_t i = 0; i < std::size(ticks); ++i)
        EXPECT_EQ(controls.merge(TickInput{}, ticks[i].pad).restart, ticks[i].restart) << "tick " << i;

    const GLFWgamepadstate back = padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_BACK});
    // Quitting needs Back held for a full second: 10.0 to 11.0 is enough, 11.3 to 12.2 is not. The
    // missing pad at 12.4 ends that hold; otherwise 12.5 would already be 1.2 s after 11.3 and
    // quit.
    const struct {
        const GLFWgamepadstate* pad;
        double now;
        bool quit;
    } steps[] = {
        {&back, 10.0, false}, {&back, 10.5, false}, {&back, 10.99, false}, {&back, 11.0, true},
        // A short press, released, and pressed again: the second counts from its own start.
        {&rest, 11.2, false}, {&back, 11.3, false}, {&back, 12.2, false}, {none, 12.4, false},
        {&back, 12.5, false}, {&back, 13.6, true},
    };
    for (const auto& step : steps)
        EXPECT_EQ(controls.quitHeld(step.pad, step.now), step.quit) << "at " << step.now;

    // Start pauses once per press; a pad plugged out forgets it was held.
    const GLFWgamepadstate start = padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_START});
    const struct {
        const GLFWgamepadstate* pad;
        bool pause;
    } frames[] = {{&start, true}, {&start, false}, {&rest, false}, {&start, true}, {none, false}, {&start, true}};
    for (size_t i = 0; i < std::size(frames); ++i)
        EXPECT_EQ(controls.startPressed(frames[i].pad), frames[i].pause) << "frame " << i;
}

// The real update with a fake pad on the smallest world.
class PadUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fresh controls must come before the first tick, or a button held at the end of an
        // earlier test would still count as held.
        gamepadControls() = GamepadControls{};
        input.plugInPad();
        tick();  // the first update restarts the race
    }
    void TearDown() override { resetRenderOptions(); }

    void tick()
    {
        input.now += 1.0 / 60.0;
        updateWorld(*world, Vec3(0.0f), Vec3(0.0f), 1.0 / 60.0);
    }
    const btWheelInfo& frontWheel() { return world->raycast().getWheelInfo(0); }

    CaptureStreams capture;
    FakeInput input;
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
};

TEST_F(PadUpdate, SticksAndTriggersChooseSteeringDriveAndBrake)
{
    // Full steering is 0.6, so half a stick gives 0.3. For -0.35 the share is (0.35 - 0.15) / 0.8
    // = 0.25, which gives 0.15; left is positive.
    const struct {
        const char* what;
        GLFWgamepadstate pad;
        float engineForce, brake, steering;  // after a second of standing input
    } cases[] = {
        {"at rest", padWith(0.0f, released, released), 0.0f, 0.0f, 0.0f},
        {"right trigger", padWith(0.0f, released, 1.0f), 2000.0f, 0.0f, 0.0f},
        {"left trigger, standing: reverse", padWith(0.0f, 1.0f, released), -2000.0f, 0.0f, 0.0f},
        {"stick half right turns the wheels half right", padWith(0.55f, released, released), 0.0f, 0.0f, -0.3f},
        {"stick a quarter left", padWith(-0.35f, released, released), 0.0f, 0.0f, 0.15f},
        {"stick in the dead zone", padWith(0.1f, released, released), 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case carries over no speed or steering from the one before.
        world = nullptr;
        world = std::make_unique<TestWorld>();
        input.plugInPad();
        tick();
        input.pad = c.pad;
        tick();
        // Forces are read after a single tick, while the snail still stands; that is why the left
        // trigger shows reverse and no brake.
        EXPECT_FLOAT_EQ(frontWheel().m_engineForce, c.engineForce);
        EXPECT_FLOAT_EQ(frontWheel().m_brake, c.brake);
        if (c.engineForce != 0.0f)
            continue;  // rolling, the wheels centre
        // With the tick above this makes 60, one second, for the wheels to turn gradually to their
        // target.
        for (int i = 0; i < 59; ++i)
            tick();
        EXPECT_NEAR(frontWheel().m_steering, c.steering, 0.01f);  // steer travels as a byte
    }
}

TEST_F(PadUpdate, AFullStickSteersExactlyAsTheArrowKey)
{
    const struct {
        const char* what;
        float stickX;
        int key;
    } cases[] = {{"left", -1.0f, GLFW_KEY_LEFT}, {"right", 1.0f, GLFW_KEY_RIGHT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Driving along, so that speed damping and centring take part.
        auto steeringOver = [&](bool usePad) {
            world = nullptr;
            world = std::make_unique<TestWorld>();
            input.held.clear();
            input.plugInPad();
            tick();
            std::vector<float> steering;
            // Sixty ticks of steering, then thirty with the stick or key let go, so the return to
            // the middle is compared too.
            for (int i = 0; i < 90; ++i) {
                if (usePad) {
                    input.pad = padWith(i < 60 ? c.stickX : 0.0f, released, 1.0f);
                } else {
                    input.held = {GLFW_KEY_UP};
                    if (i < 60)
                        input.held.insert(c.key);
                }
                tick();
                steering.push_back(frontWheel().m_steering);
            }
            return steering;
        };
        const std::vector<float> byKey = steeringOver(false);
        const std::vector<float> byPad = steeringOver(true);
        // Exact equality of floats holds because a full stick becomes the same command as the key,
        // and not a graded value that passes through a byte.
        EXPECT_EQ(byPad, byKey);
        // Index 59 is the last tick with steering; a nonzero value there shows that the two runs
        // do not match merely by both staying straight.
        EXPECT_NE(byKey[59], 0.0f);
    }
}

TEST_F(PadUpdate, APadPluggedInOrOutIsPickedUpOnTheNextTick)
{
    input.padConnected = false;
    input.pad = padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_A});
    tick();
    EXPECT_EQ(frontWheel().m_engineForce, 0.0f);
    input.padConnected = true;  // plugged in with A already down
    tick();
    EXPECT_EQ(frontWheel().m_engineForce, 2000.0f);
    input.padConnected = false;
    tick();
    EXPECT_EQ(frontWheel().m_engineForce, 0.0f);
    // The keyboard goes on as before.
    input.hold(GLFW_KEY_UP);
    tick();
    EXPECT_EQ(frontWheel().m_engineForce, 2000.0f);
}

TEST_F(PadUpdate, YRestartsTheRace)
{
    input.pad = padWith(0.0f, released, 1.0f);
    for (int i = 0; i < 60; ++i)
        tick();
    ASSERT_GT(glm::distance(world->playerPosition(), Vec3(0.0f, 0.0f, 0.5f)), 0.5f) << "the snail drove off";
    input.pad = padWith(0.0f, released, released, {GLFW_GAMEPAD_BUTTON_Y});
    tick();
    // Y stays down for both ticks but restarts only on the first, as the controls react once per
    // press.
    tick();
    EXPECT_NEAR(glm::distance(world->playerPosition(), Vec3(0.0f, 0.0f, 0.5f)), 0.0f, 0.05f);
}

}  // namespace
