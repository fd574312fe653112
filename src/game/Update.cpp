#include "game/Update.h"
#include <GL/glew.h>  // before GLFW, which would pull in plain gl.h
#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include <sstream>
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "game/Game.h"
#include "game/HudTexts.h"
#include "input/Input.h"
#include "game/Tick.h"
#include "game/PlayerTicks.h"
#include "game/Pause.h"
#include "game/World.h"
#include "game/Records.h"
#include "game/LeaderboardInPlay.h"

namespace {

constexpr double fpsWindowSeconds = 1.0;
// Frame times are sums of clock readings; a tick due within this much is due now.
constexpr double tickTolerance = 1e-9;

void countFrames(World& world)
{
    const double now = input().time();
    world.fpsFrames += 1;
    if (now - world.fpsWindowStart > fpsWindowSeconds) {
        world.fpsValue = world.fpsFrames;
        world.fpsWindowStart = now;
        world.fpsFrames = 0;
    }
    std::string text;
    if (world.showFps) {
        std::ostringstream out;
        out << "FPS: " << world.fpsValue;
        text = out.str();
    }
    showHudText(world, FpsText, text);
}

void showStatusMessage(World& world, double dt)
{
    const bool messageShown = world.messageActive && world.messageTime > 0;
    // A status message has its second; otherwise a pause says so.
    const std::string shown = messageShown ? world.message : world.paused ? pauseText : "";
    showHudText(world, MessageText, shown);
    if (messageShown)
        world.messageTime -= dt;
}

void moveFreeCamera(World& world, const Vec3& move, const Vec3& rotation)
{
    const Vec3 sceneUp = Vec3(world.camera->view * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    Mat4& view = world.camera->view;
    view = glm::translate(Mat4(1.0f), move) * view;
    Mat4 turn = rotateDegrees(Mat4(1.0f), rotation.x, Vec3(1.0f, 0.0f, 0.0f));
    turn = rotateDegrees(turn, rotation.z, sceneUp);
    view = turn * view;
    // Leaving the free camera follows on from where it was moved to.
    world.tickPoses.latest.view = world.tickPoses.previous.view = view;
}

// Runs the ticks that game time owes; returns false when the tick source ran out.
bool runDueTicks(World& world, double dt)
{
    world.tickBacklog += dt;
    world.frameLapEnd.reset();
    world.frameHit = 0.0f;
    for (int ran = 0; world.tickBacklog >= tickSeconds - tickTolerance; ++ran) {
        if (ran == maxTicksPerFrame) {
            world.tickBacklog = std::fmod(world.tickBacklog, tickSeconds);
            break;
        }
        TickInput in;
        if (!tickSource().next(world, in))
            return false;
        const TickReport report = tickWorld(world, in);
        if (report.lap)
            world.frameLapEnd = report.lap;
        world.frameHit = std::max(world.frameHit, report.hit);
        tickSource().ticked(world, report);
        world.tickBacklog -= tickSeconds;
    }
    return true;
}

// Draws the snail, the follow camera and the lamp the backlog's share of the
// way from the last tick to the latest one.
void blendLatestTicks(World& world)
{
    if (!world.tickPoses.valid)
        return;
    const float alpha = float(std::clamp(world.tickBacklog / tickSeconds, 0.0, 1.0));
    const DrawnPose pose = blendPoses(world.tickPoses.previous, world.tickPoses.latest, alpha);
    world.drawable(world.playerIndex).modelMatrix = pose.player;
    if (!world.freeCamera)
        world.camera->view = pose.view;
    world.lights[world.lampIndex].position = pose.lamp;
}

}  // namespace

void updateWorld(const Vec3& move, const Vec3& rotation, double dt)
{
    if (gWorld)
        updateWorld(*gWorld, move, rotation, dt);
}

void updateWorld(World& world, const Vec3& move, const Vec3& rotation, double dt)
{
    if (!world.paused && !runDueTicks(world, dt))
        gRunning = false;
    // Files are written between frames' ticks, never inside one.
    saveRecordsAfterTicks(world);
    takeLeaderboardNews(world);
    blendLatestTicks(world);
    placeGhost(world);

    // The status message and the frame counter are about the screen, so they
    // keep the wall clock.
    countFrames(world);
    showStatusMessage(world, dt);
    if (world.freeCamera)
        moveFreeCamera(world, move, rotation);
}
