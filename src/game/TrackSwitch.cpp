#include "game/TrackSwitch.h"
#include <GL/glew.h>
#include <malloc.h>
#include "game/Records.h"
#include "game/World.h"

namespace {

// The player's settings that belong to the game, not to a track.
struct CarriedOver {
    bool soundOn = true;
    bool showFps = false;
    WorldBests worldBests;
    RankedLaps boardLaps;
    std::map<uint64_t, ChosenGhost> chosenGhosts;
    RenderOptions renderOptions;
    PlayerControls controls;
};

// The driver frees a deleted texture only once nothing it draws with holds it
// any more: the last frame's textures (the 192 MB shadow map among them) stay
// bound until the next draw binds others. One invisible point drawn with no
// program and no texture takes their place, so the old level's textures go
// before the new level makes its own, and the two maps never exist together.
void letDriverDropTextures()
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (GLint unit = 0; unit < units; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glBegin(GL_POINTS);
    glVertex2f(0.0f, 0.0f);
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glFinish();
}

}  // namespace

std::unique_ptr<World> switchedWorld(std::unique_ptr<World> old, const std::string& scenePath, bool useRecordFiles)
{
    CarriedOver carried;
    if (old) {
        saveRecordsAfterTicks(*old);
        carried = {old->soundOn,          old->showFps,         std::move(old->worldBests), std::move(old->boardLaps),
                   std::move(old->chosenGhosts), old->renderOptions, old->controls};
        carried.controls.restartKeyPressed = false;  // an R for the old track restarts nothing on the new one
        old.reset();
        letDriverDropTextures();
        // The heap keeps what was freed (MemoryTuning): it goes back before
        // the new level asks for its own.
        malloc_trim(0);
    }
    // Built for 4:3 as at the start; the caller fits it to the window.
    auto world = std::make_unique<World>(scenePath, 4.0f / 3.0f);
    startRecords(*world, scenePath, useRecordFiles);
    world->soundOn = carried.soundOn;
    world->showFps = carried.showFps;
    world->worldBests = std::move(carried.worldBests);
    world->boardLaps = std::move(carried.boardLaps);
    world->chosenGhosts = std::move(carried.chosenGhosts);
    world->renderOptions = carried.renderOptions;
    world->controls = carried.controls;
    bringOutChosenGhost(*world);
    return world;
}
