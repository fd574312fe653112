/*
 * Condenses the vehicle's pose and velocities and the world's race values into one 64-bit number,
 * so two runs can be compared by it. The order of the add calls is part of the result: changing
 * it, or adding a value, changes every checksum.
 */
#include "replay/StateChecksum.h"
#include <cstring>
#include "BulletVehicle/BulletVehicle.h"
#include "game/World.h"

namespace {

// FNV-1a, 64 bits.
class Fingerprint {
public:
    template <typename T>
    void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes)
            hash = (hash ^ byte) * 1099511628211ull;
    }
    void add(const btVector3& v)
    {
        // Only x, y and z count, not the vector's fourth component, and each is narrowed to float
        // whatever precision Bullet's scalar has.
        for (int i = 0; i < 3; ++i)
            add(float(v[i]));
    }
    uint64_t hash = 14695981039346656037ull;
};

}  // namespace

uint64_t stateChecksum(const World& world)
{
    Fingerprint print;
    const btRigidBody& chassis = *world.vehicle->getRaycastVehicle()->getRigidBody();
    const btTransform& pose = chassis.getWorldTransform();
    print.add(pose.getOrigin());
    for (int row = 0; row < 3; ++row)
        print.add(pose.getBasis()[row]);
    print.add(chassis.getLinearVelocity());
    print.add(chassis.getAngularVelocity());
    print.add(world.steering);
    print.add(world.turboReserve);
    print.add(world.lapCount);
    print.add(world.tickCount);
    return print.hash;
}
