/*
 * Finds where a point lies against the closed road polyline by testing it against the segments in
 * turn, heights left out, and gives a segment's level direction of travel.
 */
#include "rescue/TrackLine.h"
#include <algorithm>
#include <cmath>
#include <limits>

Vec3 TrackLine::direction(int index) const
{
    const Vec2 d = Vec2(at(index + 1)) - Vec2(at(index));
    return Vec3(glm::normalize(d), 0.0f);
}

LinePosition project(const TrackLine& line, const Vec3& p)
{
    LinePosition best;
    float bestSquared = std::numeric_limits<float>::max();
    const Vec2 q(p);
    // Every tick projects the snail: plain indices, not wrap's two divisions per point.
    const int count = line.size();
    for (int i = 0; i < count; ++i) {
        const Vec2 a(line.points[size_t(i)]), b(line.points[size_t(i + 1 < count ? i + 1 : 0)]);
        const Vec2 ab = b - a;
        // Dividing by the squared length needs neighbours that differ in the plane. For a (0,0), b
        // (4,0), q (5,3), t is 20/16, clamped to 1, so the nearest point is b.
        const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const Vec2 nearest = a + t * ab;
        const float squared = glm::dot(q - nearest, q - nearest);
        if (squared < bestSquared) {
            bestSquared = squared;
            best.segment = i;
            best.along = t;
        }
    }
    best.distance = std::sqrt(bestSquared);
    return best;
}
