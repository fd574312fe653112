#pragma once
#include "Math.h"

// An axis-aligned box in world coordinates; empty while low > high.
struct WorldBox {
    Vec3 low{0.0f};
    Vec3 high{-1.0f};

    bool empty() const { return low.x > high.x || low.y > high.y || low.z > high.z; }
    void include(const Vec3& point);
};
