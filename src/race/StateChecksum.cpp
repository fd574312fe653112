/*
 * Feeds the chassis transform and velocities, then the race's steering, turbo reserve and counts,
 * into one running hash; the order of the calls is part of the value.
 */
#include "race/StateChecksum.h"
#include "BulletVehicle/BulletVehicle.h"
#include "base/Fnv1a.h"
#include "race/Race.h"

namespace {

void addVector(Fnv1a& print, const btVector3& v)
{
    // A btVector3 stores a fourth component; only x, y and z count.
    for (int i = 0; i < 3; ++i)
        print.add(float(v[i]));
}

}  // namespace

uint64_t stateChecksum(const Race& race)
{
    Fnv1a print;
    const btRigidBody& chassis = *race.vehicle->getRaycastVehicle()->getRigidBody();
    const btTransform& pose = chassis.getWorldTransform();
    addVector(print, pose.getOrigin());
    for (int row = 0; row < 3; ++row)
        addVector(print, pose.getBasis()[row]);
    addVector(print, chassis.getLinearVelocity());
    addVector(print, chassis.getAngularVelocity());
    print.add(race.steering);
    print.add(race.turboReserve);
    print.add(race.lapCount);
    print.add(race.tickCount);
    return print.hash;
}
