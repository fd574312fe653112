/*
 * Recovers a drivable centre line from a closed ribbon mesh. Triangle corners are welded into
 * shared vertices, and the edges that only one triangle uses are chained into loops. The longest
 * loop is walked in unit steps, and each step is paired with the nearest point of the second
 * longest. The midpoints, resampled again, become the line, which is turned round if it runs
 * against the start direction. The queries afterwards index it as a ring through wrap().
 */
#include "autopilot/CentreLine.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>
#include "drawables/GraficObject.h"

namespace {

using Loop = std::vector<Vec3>;

// Vertices of neighbouring triangles are welded by position (meshes repeat
// corners for their own normals and uvs).
using Key = std::tuple<long, long, long>;
Key keyOf(const Vec3& p)
{
    const float grid = 1e-3f;
    return {std::lround(p.x / grid), std::lround(p.y / grid), std::lround(p.z / grid)};
}

std::vector<Loop> boundaryLoops(const GraficObject& road)
{
    std::map<Key, int> ids;
    std::vector<Vec3> welded;
    auto idOf = [&](const Vec3& p) {
        // emplace keeps the id of a known position. For a new one the size is read before the
        // push, so the id is also its index in welded.
        auto [it, added] = ids.emplace(keyOf(p), int(welded.size()));
        if (added)
            welded.push_back(p);
        return it->second;
    };
    std::map<std::pair<int, int>, int> edgeUse;
    for (int f = 0; f < road.faceCount; ++f) {
        int corner[3];
        for (int c = 0; c < 3; ++c) {
            // Every third entry of a face is a corner's position index, and it counts from one.
            const Vec4 p = road.modelMatrix * Vec4(road.vertices[road.faces[f][c * 3] - 1], 1.0f);
            corner[c] = idOf(Vec3(p) / p.w);
        }
        for (int c = 0; c < 3; ++c) {
            const int a = corner[c], b = corner[(c + 1) % 3];
            // Ordering the ends makes the edge undirected, so two neighbours that run along it in
            // opposite directions raise the same count.
            edgeUse[{std::min(a, b), std::max(a, b)}] += 1;
        }
    }
    std::multimap<int, int> next;
    for (const auto& [edge, uses] : edgeUse) {
        if (uses != 1)
            continue;
        next.emplace(edge.first, edge.second);
        next.emplace(edge.second, edge.first);
    }

    std::vector<Loop> loops;
    while (!next.empty()) {
        Loop loop;
        const int first = next.begin()->first;
        int previous = -1, current = first;
        while (true) {
            loop.push_back(welded[current]);
            auto range = next.equal_range(current);
            int step = -1;
            // previous starts at -1, so the first step takes either neighbour; later steps skip
            // the vertex just left. With edges 0-1, 0-2 and 1-2 the walk goes 0, 1, 2 and stops
            // because the next step would be 0 again.
            for (auto it = range.first; it != range.second; ++it)
                if (it->second != previous) {
                    step = it->second;
                    break;
                }
            // Visited vertices leave the map, so every pass of the outer loop shrinks it and the
            // search ends.
            next.erase(current);
            if (step < 0 || step == first)
                break;
            previous = current;
            current = step;
        }
        loops.push_back(loop);
    }
    return loops;
}

float loopLength(const Loop& loop)
{
    float length = 0.0f;
    for (size_t i = 0; i < loop.size(); ++i)
        length += glm::distance(loop[i], loop[(i + 1) % loop.size()]);
    return length;
}

// Evenly spaced points along a closed loop.
Loop resample(const Loop& loop, float spacing)
{
    Loop out;
    const size_t n = loop.size();
    float carried = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 a = loop[i], b = loop[(i + 1) % n];
        const float segment = glm::distance(a, b);
        // The distance left over from one segment carries into the next. At spacing 1 a segment of
        // 2.5 gets points at 0, 1 and 2, and the next one starts at 0.5. A zero-length segment
        // gets none, so nothing is divided by zero.
        float at = carried;
        while (at < segment) {
            out.push_back(a + (b - a) * (at / segment));
            at += spacing;
        }
        carried = at - segment;
    }
    return out;
}

Vec3 nearestOn(const Loop& loop, const Vec3& p)
{
    Vec3 best = loop.front();
    float bestDistance = 1e30f;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vec3 a = loop[i], b = loop[(i + 1) % loop.size()];
        const Vec3 ab = b - a;
        // The clamp keeps the point between a and b; the small floor gives t = 0 when both
        // coincide.
        const float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
        const Vec3 q = a + t * ab;
        const float d = glm::distance(Vec2(p), Vec2(q));
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

}  // namespace

CentreLine::CentreLine(const GraficObject& road, const Vec3& start, const Vec3& startDirection)
{
    std::vector<Loop> loops = boundaryLoops(road);
    if (loops.size() < 2)
        throw std::runtime_error("the road mesh has no two edges: " + std::to_string(loops.size()) + " boundary loops");
    std::sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) { return loopLength(a) > loopLength(b); });
    const Loop outer = resample(loops[0], 1.0f);
    const Loop& inner = loops[1];

    Loop middle;
    for (const Vec3& p : outer) {
        const Vec3 q = nearestOn(inner, p);
        middle.push_back((p + q) * 0.5f);
        halfWidths.push_back(glm::distance(Vec2(p), Vec2(q)) * 0.5f);
    }
    points = resample(middle, 1.0f);
    // Resampling changed the point count, so the widths are sized to match and measured again at
    // the final points.
    halfWidths.resize(points.size(), halfWidths.empty() ? 0.0f : halfWidths.back());
    for (size_t i = 0; i < points.size(); ++i)
        halfWidths[i] = glm::distance(Vec2(points[i]), Vec2(nearestOn(inner, points[i])));

    // Drive the way the snail starts.
    const int s = nearest(start);
    const Vec3 along = at(s + 1) - at(s - 1);
    if (glm::dot(Vec2(along), Vec2(startDirection)) < 0.0f) {
        std::reverse(points.begin(), points.end());
        // The widths turn with the points, so an index still means the same place in both.
        std::reverse(halfWidths.begin(), halfWidths.end());
    }
    totalLength = loopLength(points);
}

int CentreLine::nearest(const Vec3& p, int hint, int window) const
{
    int best = 0;
    float bestDistance = 1e30f;
    // With a hint the range may leave the line: for 100 points, hint 10 and window 40 it runs from
    // -30 to 49, and -30 is read and returned as 70.
    const int from = hint < 0 ? 0 : hint - window;
    const int to = hint < 0 ? size() : hint + window;
    for (int i = from; i < to; ++i) {
        const float d = glm::distance(Vec2(p), Vec2(at(i)));
        if (d < bestDistance) {
            bestDistance = d;
            best = wrap(i);
        }
    }
    return best;
}

float CentreLine::turnAhead(int index, int span) const
{
    float turn = 0.0f;
    for (int i = index; i < index + span; ++i) {
        const Vec2 a = Vec2(at(i + 1) - at(i)), b = Vec2(at(i + 2) - at(i + 1));
        // Signed angle between two successive steps: from (1, 0) to (0, 1) it is atan2(1, 0), a
        // quarter turn to the left. Opposite bends cancel in the sum.
        turn += std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
    }
    return turn;
}
