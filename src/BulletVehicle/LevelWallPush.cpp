/*
 * Just before each constraint solve, turns the contacts between a static and a moving body that
 * are nearly vertical walls into purely horizontal pushes at the height of the moving body's
 * origin.
 */
#include "BulletVehicle/LevelWallPush.h"
#include <cmath>

namespace {

// A unit normal's y is the sine of its angle from level: 15 degrees gives about 0.259.
const btScalar wallNormalY = btSin(btRadians(LevelWallPushWorld::steepestWallDegrees));

bool isStatic(const btCollisionObject* object) { return object->isStaticOrKinematicObject(); }

}  // namespace

void pushLevelThroughCentre(btPersistentManifold& manifold)
{
    const btCollisionObject* body0 = manifold.getBody0();
    const btCollisionObject* body1 = manifold.getBody1();
    // Two static or two moving bodies leave no single centre to push through.
    if (isStatic(body0) == isStatic(body1))
        return;
    const btCollisionObject* moving = isStatic(body0) ? body1 : body0;
    const btScalar centreHeight = moving->getWorldTransform().getOrigin().y();
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        btManifoldPoint& contact = manifold.getContactPoint(i);
        if (std::fabs(contact.m_normalWorldOnB.y()) >= wallNormalY)
            continue;
        // Level: the push has no share that lifts or presses down.
        contact.m_normalWorldOnB.setY(0);
        // Dropping y shortened the normal, to no less than about 0.966, so this never divides by
        // zero.
        contact.m_normalWorldOnB.normalize();
        contact.m_positionWorldOnA.setY(centreHeight);
        contact.m_positionWorldOnB.setY(centreHeight);
    }
}

void LevelWallPushWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    // Must precede the base call, which builds its constraints from these points.
    for (int i = 0; i < getDispatcher()->getNumManifolds(); ++i)
        pushLevelThroughCentre(*getDispatcher()->getManifoldByIndexInternal(i));
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}
