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
    for (int i = 0; i < line.size(); ++i) {
        const Vec2 a(line.at(i)), b(line.at(i + 1));
        const Vec2 ab = b - a;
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
