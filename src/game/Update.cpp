#include "game/Update.h"
#include <GL/glew.h>  // before GLFW, which would pull in plain gl.h
#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include <sstream>
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "drawables/Skybox.h"
#include "drawables/Text.h"
#include "game/ChassisPose.h"
#include "game/Driving.h"
#include "game/FollowCamera.h"
#include "game/Game.h"
#include "game/Input.h"
#include "game/LapTiming.h"
#include "game/RenderOptions.h"
#include "game/World.h"
#include "rescue/Rescue.h"

namespace {

// Fixed physics sub-steps: one long frame (a slow software renderer draws a
// frame in 0.2 s) must not become one long, unstable step. A hitch longer
// than the sub-step budget slows the game down instead.
constexpr int maxPhysicsSubSteps = 15;
constexpr float physicsStep = 1.0f / 60.0f;

constexpr float shearPerKmh = -0.01f;
constexpr double needlePerKmh = 0.007;
constexpr float fallLimit = -3.0f;
constexpr double fpsWindowSeconds = 1.0;
constexpr float daylightStepDegrees = -0.07f;
constexpr float darkestDaylight = 0.1f;

// Which text of the block at the end of drawables shows what.
constexpr int fpsText = 3;
constexpr int messageText = 4;

const Vec3 origin(0.0f);
const Vec3 unitScale(1.0f);
const Quat noRotation(1.0f, 0.0f, 0.0f, 0.0f);

Vec4 playerPlacement(const World& world)
{
    return world.drawable(world.playerIndex).modelMatrix * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

void stepPhysics(World& world, double dt)
{
    world.vehicle->getDynamicsWorld()->stepSimulation(float(dt), maxPhysicsSubSteps, physicsStep);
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

void driveVehicle(World& world, float speed)
{
    const DriveKeys keys{input().keyDown(GLFW_KEY_UP), input().keyDown(GLFW_KEY_DOWN), input().keyDown(GLFW_KEY_SPACE)};
    const DriveCommand command = driveCommand(keys, speed, world.maxEngineForce, world.brakeForce);
    world.engineForce = command.engineForce;
    world.brakeValue = command.brakeValue;
    world.steering = steerStep(world.steering, input().keyDown(GLFW_KEY_LEFT), input().keyDown(GLFW_KEY_RIGHT), speed,
                               world.steeringClamp, world.steeringIncrement);

    btRaycastVehicle& vehicle = *world.vehicle->getRaycastVehicle();
    for (int frontWheel : {0, 1}) {
        vehicle.applyEngineForce(world.engineForce, frontWheel);
        vehicle.setBrake(world.brakeValue, frontWheel);
    }
    for (int frontWheel : {0, 1})
        vehicle.setSteeringValue(world.steering, frontWheel);
}

void runTurbo(World& world, double dt)
{
    TurboState turbo{world.turboReserve, world.turboActive, world.turboLocked, world.maxEngineForce};
    const bool reserveChanged = turboStep(turbo, input().keyDown(GLFW_KEY_LEFT_CONTROL), dt);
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

void restartIfRequested(World& world)
{
    if (!resetRequested)
        return;
    world.drawable(world.playerIndex).rebuildModelMatrix();
    world.resetPlayer();
    resetRequested = false;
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
    world.text(fpsText).setText(-1.2f, 0.9f, text);
}

void showStatusMessage(World& world, double dt)
{
    Text& text = world.text(messageText);
    if (!world.messageActive || world.messageTime <= 0) {
        text.setText(0.0f, 0.0f, "");
        return;
    }
    // Centred: half the glyph advance of 0.14 times the length, at half size.
    const float x = -float(world.message.size() * Text::glyphAdvance * 0.25f);
    text.setText(x, 0.0f, world.message);
    world.messageTime -= dt;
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

void moveFreeCamera(World& world, const Vec3& move, const Vec3& rotation, const Vec3& sceneUp)
{
    Mat4& view = world.camera->view;
    view = glm::translate(Mat4(1.0f), move) * view;
    Mat4 turn = rotateDegrees(Mat4(1.0f), rotation.x, Vec3(1.0f, 0.0f, 0.0f));
    turn = rotateDegrees(turn, rotation.z, sceneUp);
    view = turn * view;
}

}  // namespace

void updateWorld(const Vec3& move, const Vec3& rotation, double dt)
{
    if (!gWorld)
        return;
    World& world = *gWorld;

    stepPhysics(world, dt);
    const btRaycastVehicle& vehicle = *world.vehicle->getRaycastVehicle();
    const float speed = vehicle.getCurrentSpeedKmHour();
    const ChassisPose pose = chassisPose(vehicle.getChassisWorldTransform());
    placePlayerModel(world, pose, speed);
    driveVehicle(world, speed);
    runTurbo(world, dt);
    restartIfRequested(world);
    const bool driving = (input().keyDown(GLFW_KEY_UP) || input().keyDown(GLFW_KEY_DOWN)) &&
                         !input().keyDown(GLFW_KEY_SPACE);
    rescueStep(world, driving, input().keyDown(GLFW_KEY_BACKSPACE), dt);
    moveNeedle(world, speed);

    const Vec4 placement = playerPlacement(world);
    countFrames(world);
    showStatusMessage(world, dt);
    const Vec3 playerPosition = Vec3(placement) / placement.w;
    checkFall(playerPosition);
    lapStep(world, world.lastPlayerPosition, playerPosition);
    world.lastPlayerPosition = playerPosition;

    if (daylightCycle)
        runDaylightCycle(world, playerPosition);
    else
        restoreDaylight(world);

    const Vec3 sceneUp = sceneUpInEye(world);
    if (world.freeCamera)
        moveFreeCamera(world, move, rotation, sceneUp);
    else
        followCamera(world, pose, placement, sceneUp);
}
