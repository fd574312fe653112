#include "game/Tick.h"
#include <algorithm>
#include <cmath>
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "drawables/Skybox.h"
#include "game/ChassisPose.h"
#include "game/Driving.h"
#include "game/FollowCamera.h"
#include "game/LapTiming.h"
#include "game/RenderOptions.h"
#include "game/World.h"
#include "replay/Records.h"
#include "rescue/Rescue.h"

namespace {

constexpr float shearPerKmh = -0.01f;
constexpr double needlePerKmh = 0.007;
constexpr float fallLimit = -3.0f;
constexpr float daylightStepDegrees = -0.07f;
constexpr float darkestDaylight = 0.1f;

const Vec3 origin(0.0f);
const Vec3 unitScale(1.0f);
const Quat noRotation(1.0f, 0.0f, 0.0f, 0.0f);

Vec4 playerPlacement(const World& world)
{
    return world.drawable(world.playerIndex).modelMatrix * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

// Exactly one fixed step: the step equals the fixed step, so Bullet's own
// accumulator always runs one sub-step and returns to zero.
void stepPhysics(World& world)
{
    const float step = float(tickSeconds);
    world.vehicle->getDynamicsWorld()->stepSimulation(step, 1, step);
}

void placePlayerModel(World& world, const ChassisPose& pose, float speed)
{
    GraficObject& player = world.drawable(world.playerIndex);
    player.resetModelMatrix();
    player.applyTransform(pose.modelPosition, unitScale, pose.orientation);
    if (!snailDeform)
        return;
    // Lean the shell back with speed: shift along the model's y by its height.
    Mat4 shear(1.0f);
    shear[2] = Vec4(0.0f, shearPerKmh * speed, 1.0f, 0.0f);
    player.multiplyModelMatrix(shear);
}

void driveVehicle(World& world, const TickInput& in, float speed)
{
    const DriveKeys keys{in.up, in.down, in.brake};
    const DriveCommand command = driveCommand(keys, speed, world.maxEngineForce, world.brakeForce);
    world.engineForce = command.engineForce;
    world.brakeValue = command.brakeValue;
    const float deflection = quantisedSteer(in.steer);
    if (deflection != 0.0f && !in.left && !in.right)
        world.steering = analogSteerStep(world.steering, deflection, speed, world.steeringClamp, world.steeringIncrement);
    else
        world.steering =
            steerStep(world.steering, in.left, in.right, speed, world.steeringClamp, world.steeringIncrement);

    btRaycastVehicle& vehicle = *world.vehicle->getRaycastVehicle();
    for (int frontWheel : {0, 1}) {
        vehicle.applyEngineForce(world.engineForce, frontWheel);
        vehicle.setBrake(world.brakeValue, frontWheel);
    }
    for (int frontWheel : {0, 1})
        vehicle.setSteeringValue(world.steering, frontWheel);
}

void runTurbo(World& world, bool controlHeld)
{
    TurboState turbo{world.turboReserve, world.turboActive, world.turboLocked, world.maxEngineForce};
    const bool reserveChanged = turboStep(turbo, controlHeld, tickSeconds);
    world.turboReserve = turbo.reserve;
    world.turboActive = turbo.active;
    world.turboLocked = turbo.locked;
    world.maxEngineForce = turbo.maxEngineForce;
    if (!reserveChanged)
        return;
    GraficObject& gauge = world.drawable(world.turboGaugeIndex);
    gauge.rebuildModelMatrix();
    gauge.applyTransform(origin, Vec3(1.0f, float(world.turboReserve), 1.0f), noRotation);
}

// Returns whether the snail was put back at the start.
bool restartIfRequested(World& world)
{
    if (!resetRequested)
        return false;
    world.drawable(world.playerIndex).rebuildModelMatrix();
    world.resetPlayer();
    resetRequested = false;
    return true;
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

void checkFall(const Vec3& playerPosition)
{
    if (playerPosition.z < fallLimit)
        resetRequested = true;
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

void tickWorld(World& world, const TickInput& in)
{
    restoreLatestPose(world);
    const DrawnPose before = world.tickPoses.latest;

    stepPhysics(world);
    world.tickCount += 1;
    world.gameTime = double(world.tickCount) * tickSeconds;

    const btRaycastVehicle& vehicle = *world.vehicle->getRaycastVehicle();
    const float speed = vehicle.getCurrentSpeedKmHour();
    const ChassisPose pose = chassisPose(vehicle.getChassisWorldTransform());
    placePlayerModel(world, pose, speed);
    driveVehicle(world, in, speed);
    runTurbo(world, in.turbo);
    if (in.restart)
        resetRequested = true;
    const bool restarted = restartIfRequested(world);
    const bool rescued = rescueStep(world, (in.up || in.down) && !in.brake, in.rescue, tickSeconds);
    moveNeedle(world, speed);

    const Vec4 placement = playerPlacement(world);
    const Vec3 playerPosition = Vec3(placement) / placement.w;
    checkFall(playerPosition);
    lapStep(world, world.lastPlayerPosition, playerPosition);
    world.lastPlayerPosition = playerPosition;

    if (daylightCycle)
        runDaylightCycle(world, playerPosition);
    else
        restoreDaylight(world);

    if (!world.freeCamera)
        followCamera(world, pose, placement, sceneUpInEye(world));

    world.tickPoses.previous = before;
    keepPose(world, restarted || rescued);
    recordTick(world);
}
