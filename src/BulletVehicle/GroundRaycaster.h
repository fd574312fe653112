#pragma once
#include <btBulletDynamicsCommon.h>

// Casts the wheels' rays like Bullet's own raycaster, but a wheel only finds
// ground it could stand on: a surface tilted more than steepestGround from
// level (a wall, the side of a rock, a ceiling) gives it no contact. With
// every hit counted, a snail rolled against a wall held on to it by its
// wheels and drove up it.
//
// The rays start inside the chassis' own box, so Bullet would test each of
// them against the chassis too (a convex cast, about a tenth of a tick) and
// never report it: a cast that starts inside a shape has no normal. They
// skip the chassis at once.
class GroundRaycaster : public btDefaultVehicleRaycaster {
public:
    static constexpr float steepestGroundDegrees = 60.0f;

    GroundRaycaster(btDynamicsWorld* world, const btCollisionObject* chassis)
        : btDefaultVehicleRaycaster(world), world(world), chassis(chassis)
    {
    }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld* world;  // the base keeps its own out of reach
    const btCollisionObject* chassis;
};
