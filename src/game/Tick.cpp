#include "game/Tick.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include "drawables/GraficObject.h"
#include "drawables/Skybox.h"
#include "race/ChassisPose.h"
#include "race/FloatEnvironment.h"
#include "game/FollowCamera.h"
#include "game/Keys.h"
#include "game/LapTiming.h"
#include "game/GameOptions.h"
#include "game/World.h"
#include "game/Records.h"
#include "race/Race.h"

namespace {

constexpr float shearPerKmh = -0.01f;
constexpr double needlePerKmh = 0.007;
constexpr double rescueMessageSeconds = 1.0;
constexpr float daylightStepDegrees = -0.07f;
constexpr float darkestDaylight = 0.1f;

const Vec3 origin(0.0f);
const Vec3 unitScale(1.0f);
const Quat noRotation(1.0f, 0.0f, 0.0f, 0.0f);

void placePlayerModel(World& world, const ChassisPose& pose, float speed)
{
    GraficObject& player = world.drawable(world.playerIndex);
    player.resetModelMatrix();
    player.applyTransform(pose.modelPosition, unitScale, pose.orientation);
    if (!gOptions.render.snailDeform)
        return;
    // Lean the shell back with speed: shift along the model's y by its height.
    Mat4 shear(1.0f);
    shear[2] = Vec4(0.0f, shearPerKmh * speed, 1.0f, 0.0f);
    player.multiplyModelMatrix(shear);
}

void showTurboReserve(World& world)
{
    GraficObject& gauge = world.drawable(world.turboGaugeIndex);
    gauge.rebuildModelMatrix();
    gauge.applyTransform(origin, Vec3(1.0f, float(world.turboReserve), 1.0f), noRotation);
}

void moveNeedle(World& world, float speed)
{
    world.needleValue = speed * needlePerKmh;
    GraficObject& needle = world.drawable(world.needleIndex);
    needle.rebuildModelMatrix();
    // Reversing turns the needle like driving forward.
    const float angle = float(-2.0 * std::fabs(world.needleValue));
    needle.applyTransform(origin, unitScale, Quat(Vec3(0.0f, 0.0f, angle)));
}

Light& sun(World& world) { return world.lights[world.sunLightIndex]; }
Light& lamp(World& world) { return world.lights[world.lampIndex]; }

void setSkyLight(World& world, float light)
{
    // Only a real sky box has a brightness; a scene may give "skybox" another kind.
    if (auto* skybox = dynamic_cast<Skybox*>(&world.drawable(world.skyboxIndex)))
        skybox->skyLight = light;
}

// The sun circles the scene's x axis; light fades towards night but never to black.
void runDaylightCycle(World& world, const Vec3& playerPosition)
{
    const Quat turn = glm::rotate(noRotation, glm::radians(daylightStepDegrees), Vec3(1.0f, 0.0f, 0.0f));
    world.sunAngle += daylightStepDegrees;
    sun(world).moveView(origin, turn);
    sun(world).position = sun(world).worldPosition();
    if (world.sunAngle < -325.0f)
        world.sunAngle = 35.0f;

    float brightness = std::cos(glm::radians(world.sunAngle + 35.0f));
    brightness = std::max(brightness, darkestDaylight);
    world.ambientColor = world.baseAmbientColor * brightness;
    setSkyLight(world, brightness);

    // The lamp rides along: 3 units above the snail and 2 ahead of it.
    const Vec3 ahead(world.drawable(world.playerIndex).modelMatrix * Vec4(0.0f, 1.0f, 0.0f, 0.0f));
    lamp(world).position = playerPosition + Vec3(0.0f, 0.0f, 3.0f) + 2.0f * ahead;
}

void restoreDaylight(World& world)
{
    for (Light* light : {&sun(world), &lamp(world)}) {
        light->position = light->startPosition;
        light->computeMatrices(light->aspect);
    }
    world.sunAngle = 0.0f;
    world.ambientColor = world.baseAmbientColor;
    setSkyLight(world, 1.0f);
}

// Frames draw between ticks and leave the blend in the drawn matrices; the
// rules read the latest tick's own.
void restoreLatestPose(World& world)
{
    if (!world.tickPoses.valid)
        return;
    world.drawable(world.playerIndex).modelMatrix = world.tickPoses.latest.player;
    if (!world.freeCamera)
        world.camera->view = world.tickPoses.latest.view;
    lamp(world).position = world.tickPoses.latest.lamp;
}

void keepPose(World& world, bool jumped)
{
    TickPoses& poses = world.tickPoses;
    poses.latest = {world.drawable(world.playerIndex).modelMatrix, world.camera->view, lamp(world).position};
    // A restart is a jump: nothing to draw in between.
    if (!poses.valid || jumped)
        poses.previous = poses.latest;
    poses.valid = true;
}

}  // namespace

TickReport tickWorld(World& world, const TickInput& in)
{
    restoreLatestPose(world);
    const DrawnPose before = world.tickPoses.latest;

    const TickReport report = raceTick(world, in);
    if (!report.floatEnvironmentRestored.empty())
        std::cout << floatEnvironmentLine(report.floatEnvironmentRestored) << std::endl;
    if (report.restarted) {
        // The snail model stands as the level placed it, the camera behind it.
        world.drawable(world.playerIndex).rebuildModelMatrix();
        showRestart(world);
    } else {
        placePlayerModel(world, world.pose, world.speed);
    }
    showTurboReserve(world);
    moveNeedle(world, world.speed);
    showLaps(world, report);
    if (report.rescued)
        showMessage(world, "Rettung!", rescueMessageSeconds);

    const Vec3& playerPosition = world.lastPlayerPosition;
    if (gOptions.render.daylightCycle)
        runDaylightCycle(world, playerPosition);
    else
        restoreDaylight(world);

    if (!world.freeCamera) {
        const Vec4 placement = world.drawable(world.playerIndex).modelMatrix * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        followCamera(world, world.pose, placement, sceneUpInEye(world));
    }

    world.tickPoses.previous = before;
    keepPose(world, report.restarted || report.rescued);
    recordTick(world, report);
    return report;
}
