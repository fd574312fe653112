#pragma once
#include <btBulletDynamicsCommon.h>

// A wall, a rail's invisible wall, a rock or a pillar pushes a body level,
// through the height of its centre of mass. The snail's weight sits low, at
// its wheels, and its body high above it: a wall's push on the body levered
// it over, and the spinning body's corner struck the road and threw it up
// to two units into the air. Pushed at the height of its centre of mass it
// is stopped or turned aside and stays on the ground.
class LevelWallPushWorld : public btDiscreteDynamicsWorld {
public:
    // Contacts whose normal lies within this of level count as walls.
    static constexpr float steepestWallDegrees = 15.0f;

    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;
};

// Moves the contacts of manifold that a static wall makes on a moving body to
// the height of the body's centre of mass (physics y up). The points are
// recomputed from the bodies at every step, so this lasts one solve.
void pushLevelThroughCentre(btPersistentManifold& manifold);
