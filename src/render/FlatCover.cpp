#include "render/FlatCover.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include "render/ReadRows.h"

namespace {

using Corner = std::array<float, 3>;
using DirectedEdge = std::pair<Corner, Corner>;

Corner key(const Vec3& p)
{
    return {p.x, p.y, p.z};
}

double shoelaceArea(const std::vector<Vec2>& polygon)
{
    double twice = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twice / 2.0;
}

// The corners of a face, or false when it points past the vertex list.
bool cornersOf(const ObjFace& face, const std::vector<Vec3>& vertices, std::array<Vec3, 3>& corners)
{
    for (int k = 0; k < 3; ++k) {
        const int32_t index = face[3 * k];
        if (index < 1 || static_cast<size_t>(index) > vertices.size())
            return false;
        corners[k] = vertices[index - 1];
    }
    return true;
}

// Whether p lies on the hull's boundary, within tolerance of one of its edges.
bool onBoundary(const Vec2& p, const std::vector<Vec2>& hull, double tolerance)
{
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vec2& a = hull[i];
        const Vec2& b = hull[(i + 1) % hull.size()];
        const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        const double cross = (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x);
        if (length > 0.0 && std::abs(cross) / length <= tolerance)
            return true;
    }
    return false;
}

// The hull without corners that lie on the line between their neighbours
// within tolerance: rounding in a slanted plane keeps some of those.
std::vector<Vec2> withoutStraightCorners(std::vector<Vec2> hull, double tolerance)
{
    for (size_t i = 0; hull.size() > 3 && i < hull.size();) {
        const Vec2& before = hull[(i + hull.size() - 1) % hull.size()];
        const Vec2& after = hull[(i + 1) % hull.size()];
        if (onBoundary(hull[i], {before, after}, tolerance))
            hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return hull;
}

// Cuts a convex polygon in clip coordinates down to where f(p) >= 0 (f linear).
template <typename Plane>
std::vector<Vec4> keepWhere(const std::vector<Vec4>& polygon, Plane f)
{
    std::vector<Vec4> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec4& a = polygon[i];
        const Vec4& b = polygon[(i + 1) % polygon.size()];
        const float fa = f(a);
        const float fb = f(b);
        if (fa >= 0.0f)
            kept.push_back(a);
        if ((fa >= 0.0f) != (fb >= 0.0f))
            kept.push_back(a + (b - a) * (fa / (fa - fb)));
    }
    return kept;
}

// Where the row y = rowCentre crosses the inside of a counter-clockwise convex
// polygon pulled in by margin on every side: columns from low to high.
void insideOnRow(const std::vector<Vec2>& polygon, double rowCentre, double margin, double& low, double& high)
{
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        const double dx = double(b.x) - a.x;
        const double dy = double(b.y) - a.y;
        // Inside the edge: dx * (y - a.y) - dy * (x - a.x) >= margin * |b - a|.
        const double bound = margin * std::hypot(dx, dy) - dx * (rowCentre - a.y);
        if (dy < 0.0)
            low = std::max(low, double(a.x) + bound / -dy);
        else if (dy > 0.0)
            high = std::min(high, double(a.x) - bound / dy);
        else if (bound > 0.0)
            high = low - 1.0;  // the row lies beyond a horizontal edge
    }
}

}  // namespace

std::vector<Vec3> tiledConvexOutline(const std::vector<Vec3>& vertices, const std::vector<ObjFace>& faces)
{
    // The plane: the first triangle that has one.
    std::array<Vec3, 3> corners;
    Vec3 origin(0.0f);
    Vec3 normal(0.0f);
    for (const ObjFace& face : faces) {
        if (!cornersOf(face, vertices, corners))
            return {};
        const Vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        if (glm::length(n) > 0.0f) {
            origin = corners[0];
            normal = glm::normalize(n);
            break;
        }
    }
    if (glm::length(normal) == 0.0f)
        return {};
    float extent = 0.0f;
    for (const Vec3& v : vertices)
        extent = std::max(extent, glm::length(v - origin));
    const float tolerance = 1e-5f * std::max(extent, 1.0f);

    const Vec3 across = std::abs(normal.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 u = glm::normalize(glm::cross(normal, across));
    const Vec3 v = glm::cross(normal, u);
    const auto inPlane = [&](const Vec3& p) { return Vec2(glm::dot(p - origin, u), glm::dot(p - origin, v)); };

    std::map<DirectedEdge, int> edges;
    std::map<Corner, Vec2> used;
    double area = 0.0;
    for (const ObjFace& face : faces) {
        if (!cornersOf(face, vertices, corners))
            return {};
        std::array<Vec2, 3> flat;
        for (int k = 0; k < 3; ++k) {
            if (std::abs(glm::dot(corners[k] - origin, normal)) > tolerance)
                return {};  // bent
            flat[k] = inPlane(corners[k]);
        }
        const double twice = (double(flat[1].x) - flat[0].x) * (double(flat[2].y) - flat[0].y) -
                             (double(flat[2].x) - flat[0].x) * (double(flat[1].y) - flat[0].y);
        if (twice == 0.0)
            continue;  // draws nothing
        if (twice < 0.0)
            return {};  // turned over: it would overlap its neighbours
        area += twice / 2.0;
        for (int k = 0; k < 3; ++k) {
            used[key(corners[k])] = flat[k];
            ++edges[{key(corners[k]), key(corners[(k + 1) % 3])}];
        }
    }
    std::vector<Vec2> points;
    for (const auto& corner : used)
        points.push_back(corner.second);
    const std::vector<Vec2> hull = withoutStraightCorners(convexHull(points), tolerance);
    if (hull.size() < 3)
        return {};
    const double hullArea = shoelaceArea(hull);
    if (std::abs(area - hullArea) > 1e-5 * hullArea)
        return {};  // a gap or an overlap

    // An edge not shared the other way round must lie on the outline: one
    // inside would be a crack or a vertex on another triangle's edge.
    for (const auto& [edge, count] : edges) {
        if (count != 1)
            return {};
        if (edges.count({edge.second, edge.first}) != 0)
            continue;
        if (!onBoundary(used[edge.first], hull, tolerance) || !onBoundary(used[edge.second], hull, tolerance))
            return {};
    }
    std::vector<Vec3> outline;
    for (const Vec2& corner : hull)
        outline.push_back(origin + corner.x * u + corner.y * v);
    return outline;
}

std::vector<Vec2> coverInMap(const std::vector<Vec3>& outline, const Mat4& model, const Mat4& lightViewProjection,
                             int width, int height)
{
    std::vector<Vec4> clip;
    for (const Vec3& corner : outline)
        clip.push_back(lightViewProjection * model * Vec4(corner, 1.0f));
    // The GL clips at the depth range; cut a little inside it, so that its own
    // rounding cannot leave a texel near the cut without a depth.
    constexpr float inside = 1.0f - 1e-3f;
    clip = keepWhere(clip, [](const Vec4& p) { return p.w - 1e-6f; });
    clip = keepWhere(clip, [](const Vec4& p) { return inside * p.w - p.z; });
    clip = keepWhere(clip, [](const Vec4& p) { return inside * p.w + p.z; });
    if (clip.size() < 3)
        return {};
    std::vector<Vec2> texels;
    for (const Vec4& p : clip) {
        const Vec2 ndc = Vec2(p) / p.w;
        if (!std::isfinite(ndc.x) || !std::isfinite(ndc.y))
            return {};
        texels.emplace_back((ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
                            (ndc.y * 0.5f + 0.5f) * static_cast<float>(height));
    }
    const double area = shoelaceArea(texels);
    if (std::abs(area) < 1.0)
        return {};  // edge-on: it covers no texel for sure
    if (area < 0.0)
        std::reverse(texels.begin(), texels.end());
    return texels;
}

std::vector<TexelRect> partsBeyondCover(const TexelRect& region, const std::vector<Vec2>& cover)
{
    if (region.empty())
        return {};
    // A texel counts as covered when its centre lies a texel inside the
    // outline: that absorbs the difference between this product and the
    // vertex shader's, and the rasteriser's rule for centres on an edge.
    constexpr double margin = 1.0;
    double low = region.x0;
    double high = region.x1;
    if (cover.size() >= 3) {
        // Convex: a column inside on the region's first and last row is inside on every row between.
        for (const double row : {region.y0 + 0.5, region.y1 - 0.5})
            insideOnRow(cover, row, margin, low, high);
    } else {
        high = low - 1.0;
    }
    const int first = static_cast<int>(std::clamp(std::ceil(low - 0.5), double(region.x0), double(region.x1)));
    const int end = static_cast<int>(std::clamp(std::floor(high - 0.5) + 1.0, double(region.x0), double(region.x1)));
    if (first >= end)
        return {region};
    std::vector<TexelRect> parts;
    for (const TexelRect& part : {TexelRect{region.x0, region.y0, first, region.y1},
                                  TexelRect{end, region.y0, region.x1, region.y1}})
        if (!part.empty())
            parts.push_back(part);
    return parts;
}
