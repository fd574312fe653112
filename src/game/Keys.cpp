/*
 * Turns key presses into changes of the world and of the render options. A press is first compared
 * with the keys that need more than a flipped switch, then looked up in a table of toggles. Keys
 * that report their new state do so through the status message, which is only stored in the world
 * here, with its duration.
 */
#include "game/Keys.h"
#include <GL/glew.h>  // before GLFW, which would pull in plain gl.h
#include <GLFW/glfw3.h>
#include "game/Game.h"
#include "game/Pause.h"
#include "game/GameOptions.h"
#include "game/PlayerTicks.h"
#include "game/World.h"
#include "game/Records.h"

namespace {

// A key that toggles one switch, with the status text for each new state
// (empty: the switch shows nothing).
struct ToggleKey {
    int key;
    // Returns the switch's address rather than its value, so one table serves both the flags
    // inside the world passed in and those in gOptions.
    bool* (*flag)(World&);
    const char* onText;
    const char* offText;
};

const ToggleKey toggleKeys[] = {
    {'C', [](World& w) { return &w.freeCamera; }, "", ""},
    {GLFW_KEY_F2, [](World& w) { return &w.showFps; }, "", ""},
    {GLFW_KEY_F3, [](World&) { return &gOptions.render.wireframe; }, "", ""},
    {GLFW_KEY_F4, [](World&) { return &gOptions.render.textureQualityNearest; }, "TexQuali: Near. Neighbor", "TexQuali: Bilinear"},
    {GLFW_KEY_F8, [](World&) { return &gOptions.render.frustumCulling; }, "Frustum Culling ON", "Frustum Culling OFF"},
    {GLFW_KEY_F9, [](World&) { return &gOptions.render.alphaTest; }, "Alpha Test ON", "Alpha Test OFF"},
    {'V', [](World&) { return &gOptions.render.physicsDebug; }, "", ""},
    {'B', [](World&) { return &gOptions.render.boundingBoxes; }, "", ""},
    {'O', [](World&) { return &gOptions.render.showObjectCount; }, "", ""},
    {'L', [](World&) { return &gOptions.render.daylightCycle; }, "Daylight Cycle ON", "Daylight Cycle OFF"},
    {'M', [](World&) { return &gOptions.render.snailDeform; }, "Snail Deform Anim ON", "Snail Deform Anim OFF"},
    {'T', [](World& w) { return &w.soundOn; }, "Ton AN", "Ton AUS"},
};

const char* const mipmapTexts[] = {"MipMap: OFF", "MipMap: Near. Neighbor", "MipMap: Linear"};

constexpr double statusSeconds = 1.0;

void toggle(World& world, const ToggleKey& entry)
{
    bool& flag = *entry.flag(world);
    flag = !flag;
    // Read after the flip, so the message names the state just reached.
    const std::string text = flag ? entry.onText : entry.offText;
    if (!text.empty())
        showMessage(world, text, statusSeconds);
}

void cycleMipmapMode(World& world)
{
    int32_t& mode = gOptions.render.mipmapMode;
    // Steps 0, 1, 2 and back to 0. Wrapping at 2 keeps the mode a valid index into the three
    // mipmapTexts; another mode needs a text there and a new limit here.
    mode = mode >= 2 ? 0 : mode + 1;
    showMessage(world, mipmapTexts[mode], statusSeconds);
}

}  // namespace

void onKey(int key, int action)
{
    if (gWorld)
        onKey(*gWorld, key, action);
}

void onKey(World& world, int key, int action)
{
    // Releases and GLFW's key repeats end here, so holding a key down flips its switch once, not
    // over and over.
    if (action != GLFW_PRESS)
        return;
    if (key == GLFW_KEY_F5) {
        cycleMipmapMode(world);
        return;
    }
    if (key == 'G') {
        toggleGhost(world);
        return;
    }
    if (isPauseKey(key)) {
        togglePause(world);
        return;
    }
    if (key == 'R') {
        // Taken by the next tick, so that a replay records it.
        gOptions.restartKeyPressed = true;
        return;
    }
    // The first entry with the key wins, and keys handled above never get this far: a row for 'G'
    // or 'R' here would have no effect.
    for (const ToggleKey& entry : toggleKeys) {
        if (entry.key == key) {
            toggle(world, entry);
            return;
        }
    }
}

// There is no queue: a new message replaces the one showing, along with its remaining time.
void showMessage(World& world, const std::string& text, double seconds)
{
    world.message = text;
    world.messageTime = seconds;
    world.messageActive = true;
}
