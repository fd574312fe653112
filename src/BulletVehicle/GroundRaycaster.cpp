#include "BulletVehicle/GroundRaycaster.h"
#include <cmath>

void* GroundRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result)
{
    btVehicleRaycasterResult hit;
    void* object = btDefaultVehicleRaycaster::castRay(from, to, hit);
    // Physics has y up; the hit normal faces the wheel. A wheel on a snail
    // lying on its side reaches sideways and finds nothing to drive on either.
    const float lowestUp = std::cos(steepestGroundDegrees * SIMD_RADS_PER_DEG);
    const btVector3 reach = (to - from).normalized();
    if (!object || hit.m_hitNormalInWorld.y() < lowestUp || -reach.y() < lowestUp)
        return nullptr;
    result = hit;
    return object;
}
