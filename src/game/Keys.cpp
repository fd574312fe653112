#include "game/Keys.h"
#include <GL/glew.h>  // before GLFW, which would pull in plain gl.h
#include <GLFW/glfw3.h>
#include "game/Pause.h"
#include "game/StatusMessage.h"
#include "game/World.h"
#include "game/Records.h"

namespace {

// A key that toggles one switch, with the status text for each new state
// (empty: the switch shows nothing).
struct ToggleKey {
    int key;
    bool* (*flag)(World&);
    const char* onText;
    const char* offText;
};

const ToggleKey toggleKeys[] = {
    {'C', [](World& w) { return &w.freeCamera; }, "", ""},
    {GLFW_KEY_F2, [](World& w) { return &w.showFps; }, "", ""},
    {GLFW_KEY_F3, [](World& w) { return &w.renderOptions.wireframe; }, "", ""},
    {GLFW_KEY_F4, [](World& w) { return &w.renderOptions.textureQualityNearest; }, "TexQuali: Near. Neighbor", "TexQuali: Bilinear"},
    {GLFW_KEY_F8, [](World& w) { return &w.renderOptions.frustumCulling; }, "Frustum Culling ON", "Frustum Culling OFF"},
    {GLFW_KEY_F9, [](World& w) { return &w.renderOptions.alphaTest; }, "Alpha Test ON", "Alpha Test OFF"},
    {'V', [](World& w) { return &w.renderOptions.physicsDebug; }, "", ""},
    {'B', [](World& w) { return &w.renderOptions.boundingBoxes; }, "", ""},
    {'O', [](World& w) { return &w.renderOptions.showObjectCount; }, "", ""},
    {'L', [](World& w) { return &w.renderOptions.daylightCycle; }, "Daylight Cycle ON", "Daylight Cycle OFF"},
    {'M', [](World& w) { return &w.renderOptions.snailDeform; }, "Snail Deform Anim ON", "Snail Deform Anim OFF"},
    {'T', [](World& w) { return &w.soundOn; }, "Ton AN", "Ton AUS"},
};

const char* const mipmapTexts[] = {"MipMap: OFF", "MipMap: Near. Neighbor", "MipMap: Linear"};

constexpr double statusSeconds = 1.0;

void toggle(World& world, const ToggleKey& entry)
{
    bool& flag = *entry.flag(world);
    flag = !flag;
    const std::string text = flag ? entry.onText : entry.offText;
    if (!text.empty())
        showMessage(world, text, statusSeconds);
}

void cycleMipmapMode(World& world)
{
    int32_t& mode = world.renderOptions.mipmapMode;
    mode = mode >= 2 ? 0 : mode + 1;
    showMessage(world, mipmapTexts[mode], statusSeconds);
}

}  // namespace

void onKey(World& world, int key, int action)
{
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
        world.controls.restartKeyPressed = true;
        return;
    }
    for (const ToggleKey& entry : toggleKeys) {
        if (entry.key == key) {
            toggle(world, entry);
            return;
        }
    }
}

