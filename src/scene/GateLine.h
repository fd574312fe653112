#pragma once
#include <optional>
#include "Math.h"

// A line across the road in the ground plane, from a to b at height z: the
// finish line or a checkpoint gate. The snail passes it when it goes from the
// right of a -> b to its left.
struct GateLine {
    Vec2 a{0.0f};
    Vec2 b{0.0f};
    float z = 0.0f;
};

// A gate stands this far above and below its line's height; a snail passing
// over or under it (on a bridge) does not pass it.
constexpr float gateReach = 5.0f;

// Where between previous (0) and current (1) a point passed the gate from the
// right of a -> b to its left, within the gate's ends and height; none when it
// did not in this step.
std::optional<double> gateCrossing(const GateLine& gate, const Vec3& previous, const Vec3& current);
