#include "race/RaceRescue.h"
#include <cmath>
#include "BulletVehicle/BulletVehicle.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "race/SceneAxes.h"

namespace {

// The wheels come down onto the road from a little above it.
constexpr float dropHeight = 0.3f;

// The snail seen in scene axes: the middle of its body and its up axis.
SnailSense sense(const Race& race)
{
    const btTransform& chassis = race.vehicle->getRaycastVehicle()->getChassisWorldTransform();
    SnailSense snail;
    snail.position = sceneFromPhysics(chassis(btVector3(0, 1, 0)));
    snail.up = sceneFromPhysics(chassis.getBasis().getColumn(1));
    return snail;
}

}  // namespace

bool rescueStep(Race& race, bool driving, bool rescueKeyDown, double dt)
{
    RescueState& rescue = race.rescue;
    const bool pressed = rescueKeyDown && !rescue.keyWasDown;
    rescue.keyWasDown = rescueKeyDown;
    if (!rescue.line)
        return false;

    SnailSense snail = sense(race);
    snail.driving = driving;
    snail.rescueKey = pressed;
    noteRoad(rescue.road, *rescue.line, snail.position);
    if (watchRescue(rescue.watch, snail, dt) == RescueReason::None)
        return false;
    rescueSnail(race, rescuePlace(*rescue.line, rescue.road, snail.position, race.level->facts.finish));
    return true;
}

void rescueSnail(Race& race, const RescuePlace& place)
{
    // The chassis looks along its own z axis, which a turn by yaw about
    // physics y brings onto forward.
    const float yaw = std::atan2(place.forward.x, -place.forward.y);
    btTransform pose;
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
    pose.setOrigin(physicsFromScene(place.position + Vec3(0.0f, 0.0f, dropHeight)));
    race.vehicle->placeChassis(pose);

    race.steering = 0.0f;
    race.engineForce = 0.0f;
    race.rescue.watch = RescueWatch{};
    race.rescue.road = RoadMemory{};
    race.rescue.count += 1;
    race.pose = chassisPose(race.vehicle->getRaycastVehicle()->getChassisWorldTransform());
    // The jump itself crosses nothing.
    race.lastPlayerPosition = race.pose.modelPosition;
}
