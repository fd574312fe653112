#include "BulletVehicle/GroundRaycaster.h"
#include <cmath>

namespace {

// Bullet's closest-hit ray, blind to one object.
struct RayPastChassis : btCollisionWorld::ClosestRayResultCallback {
    RayPastChassis(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return proxy->m_clientObject != chassis && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* chassis;
};

}  // namespace

void* GroundRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result)
{
    RayPastChassis ray(from, to, chassis);
    world->rayTest(from, to, ray);
    // As btDefaultVehicleRaycaster: only a rigid body that responds to contacts.
    const btRigidBody* body = ray.hasHit() ? btRigidBody::upcast(ray.m_collisionObject) : nullptr;
    if (!body || !body->hasContactResponse())
        return nullptr;
    btVehicleRaycasterResult hit;
    hit.m_hitPointInWorld = ray.m_hitPointWorld;
    hit.m_hitNormalInWorld = ray.m_hitNormalWorld;
    hit.m_hitNormalInWorld.normalize();
    hit.m_distFraction = ray.m_closestHitFraction;
    // Physics has y up; the hit normal faces the wheel. A wheel on a snail
    // lying on its side reaches sideways and finds nothing to drive on either.
    const float lowestUp = std::cos(steepestGroundDegrees * SIMD_RADS_PER_DEG);
    const btVector3 reach = (to - from).normalized();
    if (hit.m_hitNormalInWorld.y() < lowestUp || -reach.y() < lowestUp)
        return nullptr;
    result = hit;
    return const_cast<btRigidBody*>(body);
}
