#include "scene/GateLine.h"
#include <cmath>

namespace {

// Positive left of a -> b, in the ground plane.
double side(const GateLine& gate, const Vec3& p)
{
    const double ax = gate.a.x, ay = gate.a.y;
    return (double(gate.b.x) - ax) * (double(p.y) - ay) - (double(gate.b.y) - ay) * (double(p.x) - ax);
}

// How far along a -> b the point lies: 0 at a, 1 at b.
double along(const GateLine& gate, const Vec3& p)
{
    const double dx = double(gate.b.x) - gate.a.x, dy = double(gate.b.y) - gate.a.y;
    return ((double(p.x) - gate.a.x) * dx + (double(p.y) - gate.a.y) * dy) / (dx * dx + dy * dy);
}

}  // namespace

std::optional<double> gateCrossing(const GateLine& gate, const Vec3& previous, const Vec3& current)
{
    const double before = side(gate, previous);
    const double after = side(gate, current);
    if (!(before < 0.0) || !(after > 0.0))
        return std::nullopt;
    const double fraction = before / (before - after);
    const Vec3 at = previous + float(fraction) * (current - previous);
    const double t = along(gate, at);
    if (!(t > 0.0 && t < 1.0) || !(std::fabs(at.z - gate.z) < gateReach))
        return std::nullopt;
    return fraction;
}
