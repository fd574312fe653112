/*
 * Sends key events straight to onKey and checks the flags and the message they leave behind.
 * Switches live in two places, the global gOptions and the fields of a world, and one table covers
 * both kinds by pointer. The global options outlast a test, so they are reset around each one,
 * while the fixture's world is built anew. The last test uses the onKey that is given no world and
 * expects it to do nothing while gWorld is null.
 */
#include <gtest/gtest.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include "game/Game.h"
#include "game/Keys.h"
#include "game/PlayerTicks.h"
#include "game/GameOptions.h"
#include "game/WorldParts.h"

namespace {

// The keys only touch flags and the message, so an empty world will do.
struct KeyWorld : World {};

class OptionKeys : public ::testing::Test {
protected:
    void SetUp() override { resetRenderOptions(); }
    void TearDown() override { resetRenderOptions(); }

    void press(int key) { onKey(world, key, GLFW_PRESS); }

    KeyWorld world;
};

// Exactly one of flag and field is set in each row, and the test picks its target by whether flag
// is null.
struct ToggleCase {
    int key;
    const char* name;
    bool* flag;          // a render option, or null for a world field
    bool World::*field;  // a world field, or null
    // The message after the press that leaves the initial state, so F8, which starts on, names OFF
    // first. Empty means the key shows no message.
    const char* firstText;
    const char* secondText;
};

const ToggleCase toggleCases[] = {
    {'C', "C", nullptr, &World::freeCamera, "", ""},
    {GLFW_KEY_F2, "F2", nullptr, &World::showFps, "", ""},
    {GLFW_KEY_F3, "F3", &gOptions.render.wireframe, nullptr, "", ""},
    {GLFW_KEY_F4, "F4", &gOptions.render.textureQualityNearest, nullptr, "TexQuali: Near. Neighbor", "TexQuali: Bilinear"},
    {GLFW_KEY_F8, "F8", &gOptions.render.frustumCulling, nullptr, "Frustum Culling OFF", "Frustum Culling ON"},
    {GLFW_KEY_F9, "F9", &gOptions.render.alphaTest, nullptr, "Alpha Test OFF", "Alpha Test ON"},
    {'V', "V", &gOptions.render.physicsDebug, nullptr, "", ""},
    {'B', "B", &gOptions.render.boundingBoxes, nullptr, "", ""},
    {'O', "O", &gOptions.render.showObjectCount, nullptr, "", ""},
    {'L', "L", &gOptions.render.daylightCycle, nullptr, "Daylight Cycle ON", "Daylight Cycle OFF"},
    {'M', "M", &gOptions.render.snailDeform, nullptr, "Snail Deform Anim ON", "Snail Deform Anim OFF"},
    {'T', "T", nullptr, &World::soundOn, "Ton AUS", "Ton AN"},
};

TEST_F(OptionKeys, EachPressTogglesItsSwitchAndNamesTheNewState)
{
    for (const ToggleCase& c : toggleCases) {
        SCOPED_TRACE(c.name);
        bool& flag = c.flag ? *c.flag : world.*c.field;
        const bool initial = flag;
        // Clears the message before the press, so a text left by an earlier key can't pass for the
        // new one. A key with a text must also set the timer to 1 second.
        const auto pressAndExpect = [&](bool expectedFlag, const std::string& expectedText) {
            world.message.clear();
            world.messageActive = false;
            world.messageTime = 0.0;
            press(c.key);
            EXPECT_EQ(flag, expectedFlag);
            EXPECT_EQ(world.message, expectedText);
            EXPECT_EQ(world.messageActive, !expectedText.empty());
            EXPECT_EQ(world.messageTime, expectedText.empty() ? 0.0 : 1.0);
        };
        pressAndExpect(!initial, c.firstText);
        // The second press restores the initial value, so no row affects the next.
        pressAndExpect(initial, c.secondText);
    }
}

TEST_F(OptionKeys, MipmapModeCyclesFromLinearToOffAndUp)
{
    const struct {
        int mode;
        const char* text;
    } cycle[] = {{0, "MipMap: OFF"}, {1, "MipMap: Near. Neighbor"}, {2, "MipMap: Linear"}, {0, "MipMap: OFF"}};
    // The expected order 0, 1, 2, 0 holds only from this start.
    ASSERT_EQ(gOptions.render.mipmapMode, 2);
    // The message isn't cleared in between, but neighbouring texts differ, so a stale one would
    // fail.
    for (const auto& step : cycle) {
        press(GLFW_KEY_F5);
        EXPECT_EQ(gOptions.render.mipmapMode, step.mode);
        EXPECT_EQ(world.message, step.text);
    }
}

TEST_F(OptionKeys, RRequestsARestartEveryTime)
{
    gOptions.restartKeyPressed = false;
    press('R');
    EXPECT_TRUE(gOptions.restartKeyPressed);
    press('R');
    EXPECT_TRUE(gOptions.restartKeyPressed) << "R is not a toggle";
    // gOptions is global, so the request is withdrawn by hand.
    gOptions.restartKeyPressed = false;
    EXPECT_FALSE(world.messageActive);
}

TEST_F(OptionKeys, ReleasesRepeatsAndOtherKeysChangeNothing)
{
    onKey(world, GLFW_KEY_F8, GLFW_RELEASE);
    onKey(world, GLFW_KEY_F8, GLFW_REPEAT);
    press('X');
    press(GLFW_KEY_F1);
    press('c');  // GLFW reports letters in upper case only
    EXPECT_TRUE(gOptions.render.frustumCulling);
    EXPECT_FALSE(world.freeCamera);
    // F8 sets a message with each toggle, so a release or repeat taken for a press shows here even
    // if two toggles cancel out.
    EXPECT_FALSE(world.messageActive);
}

TEST_F(OptionKeys, ALaterMessageReplacesTheFirstAndRestartsItsSecond)
{
    press(GLFW_KEY_F8);
    // Stands for a message that has 0.3 seconds left.
    world.messageTime = 0.3;
    press(GLFW_KEY_F9);
    EXPECT_EQ(world.message, "Alpha Test OFF");
    EXPECT_EQ(world.messageTime, 1.0);
}

// Between two tracks there is no world: the key callback leaves everything alone.
TEST(OptionKeysWithoutWorld, DoNothing)
{
    resetRenderOptions();
    ASSERT_EQ(gWorld, nullptr);
    // C would change a world field and F8 a global option, so both kinds of switch are tried.
    onKey('C', GLFW_PRESS);
    onKey(GLFW_KEY_F8, GLFW_PRESS);
    EXPECT_TRUE(gOptions.render.frustumCulling);
    resetRenderOptions();
}

}  // namespace
