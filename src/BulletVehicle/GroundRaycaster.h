#pragma once
#include <btBulletDynamicsCommon.h>

// Casts the wheels' rays like Bullet's own raycaster, but a wheel only finds
// ground it could stand on: a surface tilted more than steepestGround from
// level (a wall, the side of a rock, a ceiling) gives it no contact. With
// every hit counted, a snail rolled against a wall held on to it by its
// wheels and drove up it.
class GroundRaycaster : public btDefaultVehicleRaycaster {
public:
    static constexpr float steepestGroundDegrees = 60.0f;

    explicit GroundRaycaster(btDynamicsWorld* world) : btDefaultVehicleRaycaster(world) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
};
