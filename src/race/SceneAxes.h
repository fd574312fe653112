#pragma once
#include <LinearMath/btVector3.h>
#include "Math.h"

// Scene (x, y, z) is physics (x, z, -y): the scene has z up, physics y up.
// Every conversion between the two goes through these.
inline btVector3 physicsFromScene(const Vec3& p) { return btVector3(p.x, p.z, -p.y); }
inline Vec3 sceneFromPhysics(const btVector3& p) { return Vec3(p.x(), -p.z(), p.y()); }
