#include "Collision.h"

#include <algorithm>

namespace {

constexpr double wallHeight = 6.0;      // above the ground: a snail bouncing off it does not tip over
constexpr double wallDepth = 1.0;       // below the ground, so no gap opens under it
constexpr double wallThickness = 3.0;   // a thick wall cannot be tunnelled through
constexpr double wallAhead = 0.3;       // in front of the rail, well clear of its posts
constexpr double aboveRock = 0.5;

Vertex corner(const V3& p) { return Vertex{p, V2(0.0), V3(0.0, 0.0, 1.0)}; }

// Where a wall piece starts or ends: the four corners of its cross-section.
struct Column {
    V3 innerLow, innerHigh, outerLow, outerHigh;
};

void wallPiece(Mesh& mesh, const Column& a, const Column& b, bool capStart, bool capEnd)
{
    // Inner and outer faces, the top, and the bottom.
    mesh.flatQuad(corner(a.innerLow), corner(b.innerLow), corner(b.innerHigh), corner(a.innerHigh));
    mesh.flatQuad(corner(b.outerLow), corner(a.outerLow), corner(a.outerHigh), corner(b.outerHigh));
    mesh.flatQuad(corner(a.innerHigh), corner(b.innerHigh), corner(b.outerHigh), corner(a.outerHigh));
    mesh.flatQuad(corner(a.outerLow), corner(b.outerLow), corner(b.innerLow), corner(a.innerLow));
    if (capStart)
        mesh.flatQuad(corner(a.outerLow), corner(a.innerLow), corner(a.innerHigh), corner(a.outerHigh));
    if (capEnd)
        mesh.flatQuad(corner(b.innerLow), corner(b.outerLow), corner(b.outerHigh), corner(b.innerHigh));
}

// The wall stands on the ground at p but reaches wallHeight above the road
// too, where the road runs on an embankment above the meadow.
Column columnAt(const V3& p, const V2& outward, double road)
{
    const V3 out(outward, 0.0), down(0, 0, wallDepth), up(0, 0, std::max(p.z, road) - p.z + wallHeight);
    const V3 inner = p - wallAhead * out, outer = p + (wallThickness - wallAhead) * out;
    return {inner - down, inner + up, outer - down, outer + up};
}

V2 outwardOf(const RailSegment& r)
{
    // The rail runs along the road; its outside is to the right of its
    // direction when it stands on the left (side +1) of the road.
    const V2 along = glm::normalize(V2(r.b - r.a));
    const V2 right(along.y, -along.x);
    return r.side > 0 ? -right : right;
}

void railWalls(Mesh& mesh, const Track& track, const std::vector<RailSegment>& rails)
{
    auto road = [&](int sample) { return track.samples[sample % track.count()].height; };
    for (size_t i = 0; i < rails.size(); ++i) {
        const RailSegment& r = rails[i];
        const RailSegment* before = i > 0 ? &rails[i - 1] : &rails.back();
        const RailSegment* after = i + 1 < rails.size() ? &rails[i + 1] : &rails.front();
        const bool joinsBefore = before != &r && before->b == r.a;
        const bool joinsAfter = after != &r && after->a == r.b;
        // Shared corners take the mean outward direction, so neighbours meet
        // without a seam.
        const V2 out = outwardOf(r);
        const V2 outA = joinsBefore ? glm::normalize(out + outwardOf(*before)) : out;
        const V2 outB = joinsAfter ? glm::normalize(out + outwardOf(*after)) : out;
        const Column a = columnAt(r.a, outA, road(r.sample)), b = columnAt(r.b, outB, road(r.sample + 1));
        // Faces turn outward (the physics keeps contacts on that side): on
        // the right of the road the rail runs the other way round its wall.
        if (r.side > 0)
            wallPiece(mesh, a, b, !joinsBefore, !joinsAfter);
        else
            wallPiece(mesh, b, a, !joinsAfter, !joinsBefore);
    }
}

// Andrew's monotone chain: the outline of the points seen from above,
// counter-clockwise.
std::vector<V2> convexHull(std::vector<V2> points)
{
    std::sort(points.begin(), points.end(), [](const V2& a, const V2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const V2& o, const V2& a, const V2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<V2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

void rockPrism(Mesh& mesh, const Mesh& rock, const Island& island)
{
    std::vector<V2> outline;
    double top = -1e9;
    for (const auto& corners : rock.triangles)
        for (const Vertex& v : corners) {
            outline.push_back(V2(v.p));
            top = std::max(top, v.p.z);
        }
    outline = convexHull(outline);
    double ground = 1e9;
    for (const V2& p : outline)
        ground = std::min(ground, island.meshHeight(p));
    const double low = ground - wallDepth;
    const double high = std::max(top + aboveRock, ground + wallHeight);
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const V2 a = outline[i], b = outline[(i + 1) % n];
        mesh.flatQuad(corner(V3(a, low)), corner(V3(b, low)), corner(V3(b, high)), corner(V3(a, high)));
    }
    for (size_t i = 1; i + 1 < n; ++i)
        mesh.flatTriangle(corner(V3(outline[0], high)), corner(V3(outline[i], high)), corner(V3(outline[i + 1], high)));
}

}  // namespace

Mesh collisionWalls(const Track& track, const std::vector<RailSegment>& rails, const std::vector<Mesh>& rocks,
                    const Island& island)
{
    Mesh mesh;
    railWalls(mesh, track, rails);
    for (const Mesh& rock : rocks)
        rockPrism(mesh, rock, island);
    return mesh;
}
