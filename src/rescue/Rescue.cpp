#include "rescue/Rescue.h"
#include <cmath>
#include <iostream>
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "game/ChassisPose.h"
#include "game/FollowCamera.h"
#include "game/Keys.h"
#include "game/World.h"
#include "rescue/TrackLineFile.h"

namespace {

// The wheels come down onto the road from a little above it.
constexpr float dropHeight = 0.3f;
constexpr double messageSeconds = 1.0;

// The snail seen in scene axes: the middle of its body and its up axis.
SnailSense sense(const World& world)
{
    const btTransform& chassis = world.vehicle->getRaycastVehicle()->getChassisWorldTransform();
    const btVector3 middle = chassis(btVector3(0, 1, 0));
    const btVector3 up = chassis.getBasis().getColumn(1);
    SnailSense snail;
    snail.position = Vec3(middle.x(), -middle.z(), middle.y());
    snail.up = Vec3(up.x(), -up.z(), up.y());
    return snail;
}

void placeModel(World& world)
{
    const ChassisPose pose = chassisPose(world.vehicle->getRaycastVehicle()->getChassisWorldTransform());
    GraficObject& player = world.drawable(world.playerIndex);
    player.resetModelMatrix();
    player.applyTransform(pose.modelPosition, Vec3(1.0f), pose.orientation);
    const Vec4 placement = player.modelMatrix * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    world.lastPlayerPosition = Vec3(placement) / placement.w;
    followCamera(world, pose, placement, sceneUpInEye(world));
}

}  // namespace

void loadRescueLine(World& world, const std::string& scenePath)
{
    TrackLineRead read = readTrackLine(trackLinePathFor(scenePath));
    world.rescue.line = std::move(read.line);
    if (read.problem.empty())
        return;
    // Without the file the level simply has no rescues; a damaged one is an error.
    (read.missing ? std::cout : std::cerr) << read.problem << std::endl;
}

bool rescueStep(World& world, bool driving, bool rescueKeyDown, double dt)
{
    RescueState& rescue = world.rescue;
    const bool pressed = rescueKeyDown && !rescue.keyWasDown;
    rescue.keyWasDown = rescueKeyDown;
    if (!rescue.line)
        return false;

    SnailSense snail = sense(world);
    snail.driving = driving;
    snail.rescueKey = pressed;
    noteRoad(rescue.road, *rescue.line, snail.position);
    if (watchRescue(rescue.watch, snail, dt) == RescueReason::None)
        return false;
    rescueSnail(world, rescuePlace(*rescue.line, rescue.road, snail.position));
    return true;
}

void rescueSnail(World& world, const RescuePlace& place)
{
    // Physics has y up: scene (x, y, z) is (x, z, -y). The chassis looks
    // along its own z axis, which a turn by yaw about y brings onto forward.
    const Vec3& p = place.position;
    const float yaw = std::atan2(place.forward.x, -place.forward.y);
    btTransform pose;
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
    pose.setOrigin(btVector3(p.x, p.z + dropHeight, -p.y));
    world.vehicle->placeChassis(pose);

    world.steering = 0.0f;
    world.engineForce = 0.0f;
    world.rescue.watch = RescueWatch{};
    world.rescue.road = RoadMemory{};
    world.rescue.count += 1;
    placeModel(world);
    showMessage("Rettung!", messageSeconds);
}
