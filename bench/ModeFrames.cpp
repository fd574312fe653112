/*
 * Builds the table of play modes, each with a pair of functions, some of them empty, run around
 * one timed frame. measureModeFrames calls switchOn, updates, draws and then calls switchOff.
 * Turbo is only a flag here: that caller sets it in the World after the update.
 */
#include "ModeFrames.h"
#include "drawables/GraficObject.h"
#include "game/World.h"

namespace {

const auto nothing = [](World&) {};

void daylightOn(World& world) { world.renderOptions.daylightCycle = true; }
void daylightOff(World& world) { world.renderOptions.daylightCycle = false; }
void wireframeOn(World& world) { world.renderOptions.wireframe = true; }
void wireframeOff(World& world) { world.renderOptions.wireframe = false; }
// The follow camera turns from wherever the view points, so leaving the free
// camera would keep the island view for every later mode: put it back.
Mat4 followView{1.0f};
void freeCameraOn(World& world)
{
    followView = world.camera->view;
    world.freeCamera = true;
    lookOverTheIsland(world);
}
void freeCameraOff(World& world)
{
    world.freeCamera = false;
    world.camera->view = followView;
    // Both tick poses take the saved view too, so neither keeps the island view.
    world.tickPoses.latest.view = world.tickPoses.previous.view = followView;
}

template <typename... Steps>
std::function<void(World&)> both(Steps... steps)
{
    // The steps are captured by copy, so the result can outlive this call; they run left to right.
    return [=](World& world) { (steps(world), ...); };
}

}  // namespace

void lookOverTheIsland(World& world)
{
    const GraficObject& track = world.drawable(world.trackIndex);
    const Vec3 centre = track.worldCenter();
    const float reach = track.boundRadius;
    // With a reach of 100 the eye is 110 back along y and 90 up, about 142 from the centre:
    // outside the bounding sphere.
    const Vec3 eye = centre + Vec3(0.0f, -1.1f * reach, 0.9f * reach);
    world.camera->view = glm::lookAt(eye, centre, Vec3(0.0f, 0.0f, 1.0f));
}

const std::vector<PlayMode>& playModes()
{
    static const std::vector<PlayMode> modes = {
        {"plain", false, nothing, nothing},
        {"turbo", true, nothing, nothing},
        {"wireframe", false, wireframeOn, wireframeOff},
        {"free_camera", false, freeCameraOn, freeCameraOff},
        {"daylight", false, daylightOn, daylightOff},
        {"daylight_turbo", true, daylightOn, daylightOff},
        {"daylight_free_camera", false, both(daylightOn, freeCameraOn), both(daylightOff, freeCameraOff)},
        {"daylight_wireframe", false, both(daylightOn, wireframeOn), both(daylightOff, wireframeOff)},
    };
    return modes;
}
