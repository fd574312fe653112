// Letter and punctuation keys mean what they type on the player's layout;
// the other keys keep their place.
#include <gtest/gtest.h>
#include "game/PlayerTicks.h"
#include <GLFW/glfw3.h>
#include "game/Game.h"
#include "game/Keys.h"
#include "game/GameOptions.h"
#include "game/WorldParts.h"
#include "input/FakeLayout.h"
#include "input/KeyLayout.h"

namespace {

// characterOfKey gets the key and its name as arguments, so these rows need no window and no
// FakeLayout. A name counts only for a printable key: "x" on Space or F5 changes nothing.
TEST(KeyLayout, ACharacterIsWhatThePrintableKeyTypes)
{
    const struct {
        const char* what;
        int key;
        const char* name;
        // Letters come back in upper case: "q" gives 'Q', which is 81, the same number as
        // GLFW_KEY_Q.
        int expected;
    } cases[] = {
        {"letter, lower case name", GLFW_KEY_Q, "q", 'Q'},
        {"letter elsewhere", GLFW_KEY_A, "q", 'Q'},
        {"punctuation elsewhere", GLFW_KEY_SLASH, "-", '-'},
        {"key typing a letter outside ASCII", GLFW_KEY_MINUS, "\xc3\x9f", GLFW_KEY_UNKNOWN},
        {"dead key typing a space", GLFW_KEY_GRAVE_ACCENT, " ", GLFW_KEY_UNKNOWN},
        {"no name: its US place", GLFW_KEY_PERIOD, nullptr, '.'},
        {"empty name: its US place", GLFW_KEY_W, "", 'W'},
        {"the key between shift and Z", GLFW_KEY_WORLD_2, "<", '<'},
        {"Space keeps its place", GLFW_KEY_SPACE, "x", GLFW_KEY_SPACE},
        {"keypad keeps its place", GLFW_KEY_KP_SUBTRACT, "-", GLFW_KEY_KP_SUBTRACT},
        {"function key keeps its place", GLFW_KEY_F5, "x", GLFW_KEY_F5},
        {"cursor key keeps its place", GLFW_KEY_UP, "x", GLFW_KEY_UP},
        {"Backspace keeps its place", GLFW_KEY_BACKSPACE, "x", GLFW_KEY_BACKSPACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characterOfKey(c.key, c.name), c.expected);
    }
}

// The search the other way round: from a character to the key that types it, with FakeLayout
// standing in for the player's keyboard.
TEST(KeyLayout, PolledCharactersFindTheirKeyOnEachLayout)
{
    const struct {
        const char* layout;
        // An empty map gives no key a name, so each character is found at its US place.
        std::map<int, std::string> names;
        int character;
        // GLFW constants name the US place, so 'W' on the French layout is expected at GLFW_KEY_Z.
        int expectedKey;
    } cases[] = {
        {"US (no names)", {}, 'W', GLFW_KEY_W},
        {"US (no names)", {}, '-', GLFW_KEY_MINUS},
        {"German", germanLayout(), '-', GLFW_KEY_SLASH},
        {"German", germanLayout(), '.', GLFW_KEY_PERIOD},
        {"German", germanLayout(), 'Q', GLFW_KEY_Q},
        {"French", frenchLayout(), 'Q', GLFW_KEY_A},
        {"French", frenchLayout(), 'W', GLFW_KEY_Z},
        {"French", frenchLayout(), 'A', GLFW_KEY_Q},
        {"French", frenchLayout(), '-', GLFW_KEY_6},
        {"French: '.' needs Shift, so no key types it", frenchLayout(), '.', GLFW_KEY_UNKNOWN},
    };
    for (const auto& c : cases) {
        // The cast prints the character itself; without it the number would appear, 87 for 'W'.
        SCOPED_TRACE(std::string(c.layout) + " '" + char(c.character) + "'");
        FakeLayout layout(c.names);
        EXPECT_EQ(keyThatTypes(c.character), c.expectedKey);
    }
}

// The option keys through the layout, as the key callback passes them on.
struct KeyWorld : World {};

// Each row presses one physical key and checks both options, so a key that wrongly triggers the
// other action fails too.
TEST(KeyLayout, OptionKeysActOnTheKeyThatTypesThem)
{
    const struct {
        const char* what;
        std::map<int, std::string> names;
        int key;
        bool togglesDeform;
        bool restarts;
    } cases[] = {
        {"US M", {}, GLFW_KEY_M, true, false},
        {"French M, right of L", frenchLayout(), GLFW_KEY_SEMICOLON, true, false},
        {"French ',' at the US M", frenchLayout(), GLFW_KEY_M, false, false},
        {"German 'ö' at the US ';'", germanLayout(), GLFW_KEY_SEMICOLON, false, false},
        {"German R", germanLayout(), GLFW_KEY_R, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // gOptions is global, so each row starts from the defaults. The check below compares
        // snailDeform itself with togglesDeform, which works only while its default is off.
        resetRenderOptions();
        gOptions.restartKeyPressed = false;
        KeyWorld world;
        // The layout has to be in place before onKey and stay alive through it.
        FakeLayout layout(c.names);
        onKey(world, typedKey(c.key, 0), GLFW_PRESS);
        EXPECT_EQ(gOptions.render.snailDeform, c.togglesDeform);
        // R is taken by the next tick, so that a replay records it.
        EXPECT_EQ(gOptions.restartKeyPressed, c.restarts);
    }
    // Leaves the globals as later tests expect them, since the last row ends with a restart
    // pending.
    gOptions.restartKeyPressed = false;
    resetRenderOptions();
}

}  // namespace
