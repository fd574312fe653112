#pragma once
#include <LinearMath/btTransform.h>
#include "Math.h"

// The physics chassis seen in scene axes: where the snail model goes and which
// way it points.
struct ChassisPose {
    Vec3 modelPosition{0.0f};
    Quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
    float pitch = 0.0f;    // degrees
    float heading = 0.0f;  // degrees
};

ChassisPose chassisPose(const btTransform& chassis);
