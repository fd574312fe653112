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
    bool* (*flag)();
    const char* onText;
    const char* offText;
};

bool* worldFlag(bool World::*field)
{
    return gWorld ? &(gWorld->*field) : nullptr;
}

const ToggleKey toggleKeys[] = {
    {'C', [] { return worldFlag(&World::freeCamera); }, "", ""},
    {GLFW_KEY_F2, [] { return worldFlag(&World::showFps); }, "", ""},
    {GLFW_KEY_F3, [] { return &gOptions.render.wireframe; }, "", ""},
    {GLFW_KEY_F4, [] { return &gOptions.render.textureQualityNearest; }, "TexQuali: Near. Neighbor", "TexQuali: Bilinear"},
    {GLFW_KEY_F8, [] { return &gOptions.render.frustumCulling; }, "Frustum Culling ON", "Frustum Culling OFF"},
    {GLFW_KEY_F9, [] { return &gOptions.render.alphaTest; }, "Alpha Test ON", "Alpha Test OFF"},
    {'V', [] { return &gOptions.render.physicsDebug; }, "", ""},
    {'B', [] { return &gOptions.render.boundingBoxes; }, "", ""},
    {'O', [] { return &gOptions.render.showObjectCount; }, "", ""},
    {'L', [] { return &gOptions.render.daylightCycle; }, "Daylight Cycle ON", "Daylight Cycle OFF"},
    {'M', [] { return &gOptions.render.snailDeform; }, "Snail Deform Anim ON", "Snail Deform Anim OFF"},
    {'T', [] { return worldFlag(&World::soundOn); }, "Ton AN", "Ton AUS"},
};

const char* const mipmapTexts[] = {"MipMap: OFF", "MipMap: Near. Neighbor", "MipMap: Linear"};

constexpr double statusSeconds = 1.0;

void toggle(const ToggleKey& entry)
{
    bool* flag = entry.flag();
    if (!flag)
        return;
    *flag = !*flag;
    const std::string text = *flag ? entry.onText : entry.offText;
    if (!text.empty())
        showMessage(text, statusSeconds);
}

void cycleMipmapMode()
{
    int32_t& mode = gOptions.render.mipmapMode;
    mode = mode >= 2 ? 0 : mode + 1;
    showMessage(mipmapTexts[mode], statusSeconds);
}

}  // namespace

void onKey(int key, int action)
{
    if (action != GLFW_PRESS)
        return;
    if (key == GLFW_KEY_F5) {
        cycleMipmapMode();
        return;
    }
    if (key == 'G') {
        if (gWorld)
            toggleGhost(*gWorld);
        return;
    }
    if (isPauseKey(key)) {
        if (gWorld)
            togglePause(*gWorld);
        return;
    }
    if (key == 'R') {
        // Taken by the next tick, so that a replay records it.
        gOptions.restartKeyPressed = true;
        return;
    }
    for (const ToggleKey& entry : toggleKeys) {
        if (entry.key == key) {
            toggle(entry);
            return;
        }
    }
}

void showMessage(const std::string& text, double seconds)
{
    if (!gWorld)
        return;
    gWorld->message = text;
    gWorld->messageTime = seconds;
    gWorld->messageActive = true;
}
