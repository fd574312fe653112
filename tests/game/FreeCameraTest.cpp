// The shell's frame step: the free camera's keys and mouse, and the quit key,
// read through the input seam and the keyboard layout.
#include <gtest/gtest.h>
#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include "game/FakeInput.h"
#include "game/Game.h"
#include "game/TestWorld.h"
#include "input/FakeLayout.h"
#include "support/CaptureStreams.h"
#include "support/MatrixNear.h"

namespace {

constexpr double dt = 1.0 / 60.0;
// At 20 units a second, a frame of a 60th of a second moves the camera about 0.333 units.
constexpr float step = float(dt * 20.0);  // free camera units per frame

::testing::AssertionResult vecNear(const Vec3& actual, const Vec3& expected)
{
    if (glm::distance(actual, expected) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The angle in radians of the rotation that takes one view to the next.
float turnAngle(const Mat4& after, const Mat4& before)
{
    // The product cancels what both views share, and mat3 drops the translation, so only the turn
    // is left.
    const glm::mat3 r(after * glm::inverse(before));
    // A rotation's trace is 1 + 2 cos(angle): two equal views give trace 3 and angle 0. Rounding
    // can push the cosine just past 1, where acos would return NaN, hence the clamp.
    return std::acos(std::clamp((r[0][0] + r[1][1] + r[2][2] - 1.0f) / 2.0f, -1.0f, 1.0f));
}

class ShellStep : public ::testing::Test {
protected:
    // stepFrame is the main loop's half: it works on the game's world.
    void SetUp() override
    {
        gWorld = world.get();
        gRunning = true;
        // These globals outlast a test, so movement left over from one drag could turn the view in
        // the next test.
        gMouseX = gMouseY = gMouseDeltaX = gMouseDeltaY = 0;
        stepOnce();  // the first update restarts the race and places the camera
        world->freeCamera = true;
    }
    void TearDown() override
    {
        // The fixture's world is destroyed after TearDown, so the global pointer must not keep its
        // address. OptionKeysWithoutWorld also asserts that it is null.
        gWorld = nullptr;
        gRunning = true;
        gMouseX = gMouseY = gMouseDeltaX = gMouseDeltaY = 0;
        resetRenderOptions();
    }

    // Sets the last frame time to the clock's value before moving the clock on, so the two lie dt
    // apart when stepFrame runs.
    void stepOnce()
    {
        gLastTime = input.now;
        input.now += dt;
        stepFrame();
    }

    // How the view moved in one step: the translation applied in eye space.
    Vec3 moveOfOneStep()
    {
        const Mat4 before = world->camera->view;
        stepOnce();
        // Column 3 of the inverted old view is the old eye position in the world, and the new view
        // tells where that point now lies as seen from the camera. Going forward leaves it behind
        // the eye, at +z, so W gives (0, 0, +step).
        return Vec3(world->camera->view * glm::inverse(before)[3]);
    }

    CaptureStreams capture;
    FakeInput input;
    // Declared last, so it is destroyed first, while the input and the capture still exist.
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
};

TEST_F(ShellStep, FreeCameraKeysMoveTheViewAndTheLaterKeyOfAPairWins)
{
    const struct {
        const char* what;
        // An empty map stands for the US layout.
        std::map<int, std::string> layout;
        std::vector<int> held;
        Vec3 move;
    } cases[] = {
        {"none", {}, {}, Vec3(0.0f)},
        {"W", {}, {GLFW_KEY_W}, Vec3(0.0f, 0.0f, step)},
        {"S", {}, {GLFW_KEY_S}, Vec3(0.0f, 0.0f, -step)},
        {"W and S: S wins", {}, {GLFW_KEY_W, GLFW_KEY_S}, Vec3(0.0f, 0.0f, -step)},
        {"A", {}, {GLFW_KEY_A}, Vec3(step, 0.0f, 0.0f)},
        {"D", {}, {GLFW_KEY_D}, Vec3(-step, 0.0f, 0.0f)},
        {"A and D: D wins", {}, {GLFW_KEY_A, GLFW_KEY_D}, Vec3(-step, 0.0f, 0.0f)},
        {"W and A together", {}, {GLFW_KEY_W, GLFW_KEY_A}, Vec3(step, 0.0f, step)},
        {"French: W is the US Z", frenchLayout(), {GLFW_KEY_Z}, Vec3(0.0f, 0.0f, step)},
        {"French: A is the US Q", frenchLayout(), {GLFW_KEY_Q}, Vec3(step, 0.0f, 0.0f)},
        {"French: the US W types Z", frenchLayout(), {GLFW_KEY_W}, Vec3(0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLayout layout(c.layout);
        for (int key : c.held)
            input.hold(key);
        // Each move is measured from the view the previous case left, so the camera needs no reset
        // between cases.
        EXPECT_TRUE(vecNear(moveOfOneStep(), c.move));
        input.held.clear();
    }
    // One French row held GLFW_KEY_Q, which quits under the US layout but types A there.
    EXPECT_TRUE(gRunning);
}

TEST_F(ShellStep, ADragTurnsTheViewAndKeepsTurningAfterTheRelease)
{
    input.cursorX = 100.0;
    input.cursorY = 100.0;
    const Mat4 atRest = world->camera->view;
    stepOnce();
    EXPECT_TRUE(matricesNear(world->camera->view, atRest, 1e-4f)) << "a cursor that moved without a drag turns nothing";

    input.buttonDown = true;
    input.cursorX = 110.0;
    input.cursorY = 95.0;
    const Mat4 beforeDrag = world->camera->view;
    stepOnce();
    const float dragAngle = turnAngle(world->camera->view, beforeDrag);
    // Stops here if the drag did nothing, since the comparisons below would then pass with angles
    // of 0.
    ASSERT_GT(dragAngle, 0.01f) << "the drag turned nothing";

    // The axes follow the scene's up as the view turns, so compare angles.
    input.buttonDown = false;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const Mat4 before = world->camera->view;
        stepOnce();
        EXPECT_NEAR(turnAngle(world->camera->view, before), dragAngle, 1e-3f)
            << "the last drag step goes on after the release";
    }

    input.buttonDown = true;  // holding still stops it
    // The cursor is still at (110, 95), so this step has the button down but no movement, and the
    // turning ends.
    const Mat4 held = world->camera->view;
    stepOnce();
    EXPECT_TRUE(matricesNear(world->camera->view, held, 1e-4f));
}

TEST_F(ShellStep, QuitsOnTheKeyThatTypesQ)
{
    const struct {
        const char* what;
        std::map<int, std::string> layout;
        int key;
        bool quits;
    } cases[] = {
        {"US Q", {}, GLFW_KEY_Q, true},
        {"Escape", frenchLayout(), GLFW_KEY_ESCAPE, true},
        {"French Q, at the US A", frenchLayout(), GLFW_KEY_A, true},
        {"French A, at the US Q", frenchLayout(), GLFW_KEY_Q, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLayout layout(c.layout);
        // A case that quits leaves this false, so it is set again for each one.
        gRunning = true;
        input.hold(c.key);
        stepOnce();
        input.release(c.key);
        EXPECT_EQ(gRunning, !c.quits);
    }
}

}  // namespace
