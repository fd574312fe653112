#pragma once
#include "Math.h"

// What a frame draws from a tick: the snail's model matrix, the camera's view
// and the lamp that follows the snail.
struct DrawnPose {
    Mat4 player{1.0f};
    Mat4 view{1.0f};
    Vec3 lamp{0.0f};
};

// The last two ticks' poses; a frame draws between them so that motion is
// smooth at any display rate.
struct TickPoses {
    DrawnPose previous;
    DrawnPose latest;
    bool valid = false;  // false until the first tick
};

// The pose a fraction alpha (0..1) of the way from a to b. A tick moves the
// snail by a few degrees at most, so blending the matrices element by element
// is indistinguishable from a proper rotation blend.
DrawnPose blendPoses(const DrawnPose& a, const DrawnPose& b, float alpha);
