#pragma once
#include "Math.h"

// The eye of the scene: start values from the scene file, matrices from the world.
struct Camera {
    Vec3 position{0.0f};      // scene key "ct"
    Vec3 rotation{0.0f};      // scene key "cr", degrees about x, y, z
    Vec3 scale{0.0f};         // scene key "cs"; the view does not use it
    Mat4 projection{1.0f};
    Mat4 view{1.0f};
    float near = 0.1f;
    float far = 400.0f;
    float fov = 60.0f;        // vertical, degrees
    float aspect = 4.0f / 3.0f;
};
