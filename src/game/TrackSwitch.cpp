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
};

}  // namespace

std::unique_ptr<World> switchedWorld(std::unique_ptr<World> old, const std::string& scenePath, bool useRecordFiles)
{
    CarriedOver carried;
    if (old) {
        saveRecordsAfterTicks(*old);
        carried = {old->soundOn, old->showFps, std::move(old->worldBests)};
        old.reset();
        // The driver frees a deleted texture only once no queued drawing uses
        // it, and the heap keeps what was freed (MemoryTuning): both give the
        // old level's memory back before the new one asks for its own.
        glFinish();
        malloc_trim(0);
    }
    // Built for 4:3 as at the start; the caller fits it to the window.
    auto world = std::make_unique<World>(scenePath, 4.0f / 3.0f);
    startRecords(*world, scenePath, useRecordFiles);
    world->soundOn = carried.soundOn;
    world->showFps = carried.showFps;
    world->worldBests = std::move(carried.worldBests);
    return world;
}
