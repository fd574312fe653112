#pragma once
#include "Math.h"

// Advances gWorld by one frame of dt seconds. move and rotation steer the free camera.
void updateWorld(const Vec3& move, const Vec3& rotation, double dt);
