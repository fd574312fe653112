#include "game/Tick.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include "drawables/GraficObject.h"
#include "drawables/Skybox.h"
#include "race/ChassisPose.h"
#include "race/FloatEnvironment.h"
#include "game/FollowCamera.h"
#include "game/Records.h"
#include "game/World.h"
#include "race/Race.h"

namespace {

constexpr float shearPerKmh = -0.01f;
constexpr float daylightStepDegrees = -0.07f;
constexpr float darkestDaylight = 0.1f;

const Vec3 origin(0.0f);
const Vec3 unitScale(1.0f);
const Quat noRotation(1.0f, 0.0f, 0.0f, 0.0f);

// The snail model on the chassis; leaning its shell back with speed when the
// snail deforms (shifted along the model's y by its height).
Mat4 playerModelMatrix(const World& world, const ChassisPose& pose, float speed)
{
    Mat4 model(1.0f);
    model = model * glm::translate(Mat4(1.0f), pose.modelPosition) * glm::mat4_cast(pose.orientation) *
            glm::scale(Mat4(1.0f), unitScale);
    if (!world.renderOptions.snailDeform)
        return model;
    Mat4 shear(1.0f);
    shear[2] = Vec4(0.0f, shearPerKmh * speed, 1.0f, 0.0f);
    return model * shear;
}

Light& sun(World& world) { return world.lights[world.sunLightIndex]; }
Light& lamp(World& world) { return world.lights[world.lampIndex]; }

void setSkyLight(World& world, float light)
{
    // Only a real sky box has a brightness; a scene may give "skybox" another kind.
    if (auto* skybox = dynamic_cast<Skybox*>(&world.drawable(world.skyboxIndex)))
        skybox->skyLight = light;
}

// The sun circles the scene's x axis; light fades towards night but never to
// black. Returns where the lamp rides: 3 units above the snail and 2 ahead of it.
Vec3 runDaylightCycle(World& world, const Mat4& player, const Vec3& playerPosition)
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

    const Vec3 ahead(player * Vec4(0.0f, 1.0f, 0.0f, 0.0f));
    return playerPosition + Vec3(0.0f, 0.0f, 3.0f) + 2.0f * ahead;
}

// Returns where the lamp stands: where the level put it.
Vec3 restoreDaylight(World& world)
{
    for (Light* light : {&sun(world), &lamp(world)}) {
        light->position = light->startPosition;
        light->computeMatrices(light->aspect);
    }
    world.sunAngle = 0.0f;
    world.ambientColor = world.baseAmbientColor;
    setSkyLight(world, 1.0f);
    return lamp(world).position;
}

}  // namespace

TickReport tickWorld(World& world, const TickInput& in)
{
    TickPoses& poses = world.tickPoses;
    // The view the follow camera turns on from: the latest tick's; the free
    // camera's own while it is on (the frame moves it).
    Mat4 view = poses.valid && !world.freeCamera ? poses.latest.view : world.camera->view;

    const TickReport report = raceTick(world, in);
    if (!report.floatEnvironmentRestored.empty())
        std::cout << floatEnvironmentLine(report.floatEnvironmentRestored) << std::endl;
    TickNews news{report, std::nullopt, std::nullopt};
    if (report.gate)
        news.ghostSplit = comparedGhostSplit(world, report.gate->gate);

    // The snail model stands as the level placed it after a restart, the
    // camera behind it in follow mode.
    const Mat4 player = report.restarted ? world.drawable(world.playerIndex).placementMatrix()
                                         : playerModelMatrix(world, world.pose, world.speed);
    const Vec4 placement = player * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    if (report.restarted) {
        world.freeCamera = false;
        followCamera(world, view, world.pose, placement);
    }
    const Vec3 lampPosition = world.renderOptions.daylightCycle
                                  ? runDaylightCycle(world, player, world.lastPlayerPosition)
                                  : restoreDaylight(world);
    if (!world.freeCamera)
        followCamera(world, view, world.pose, placement);

    // A restart or a rescue is a jump: nothing to draw in between.
    poses.previous = poses.latest;
    poses.latest = {player, view, lampPosition};
    if (!poses.valid || report.restarted || report.rescued)
        poses.previous = poses.latest;
    poses.valid = true;

    news.keptLap = keepRecordTick(world.records, world, report);
    world.frameNews.push_back(std::move(news));
    return report;
}
