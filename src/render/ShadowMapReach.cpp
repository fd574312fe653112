#include "render/ShadowMapReach.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "drawables/GraficObject.h"
#include "drawables/PhongShaded.h"
#include "render/RenderScene.h"
#include "gl/ShadowMapTarget.h"
#include "render/ReadRows.h"

namespace {

// The four comparison taps sit one texel either side of a pixel's own texel
// and filter bilinearly: they read 1.5 texels beyond it. The rest is room for
// the difference between this product and the shaders'.
constexpr float filterReach = 3.0f;

bool finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A plane a.xyz . p + a.w >= 0 on its inner side.
using Plane = Vec4;

float side(const Plane& plane, const Vec3& point)
{
    return glm::dot(Vec3(plane), point) + plane.w;
}

// The six planes of a view volume, from the rows of its view-projection.
std::array<Plane, 6> volumePlanes(const Mat4& viewProjection)
{
    const Mat4 m = glm::transpose(viewProjection);  // m[i] is row i
    std::array<Plane, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Plane& plane : planes)
        plane /= glm::length(Vec3(plane));
    return planes;
}

std::array<Vec3, 8> volumeCorners(const Mat4& viewProjection)
{
    const Mat4 toWorld = glm::inverse(viewProjection);
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec4 p = toWorld * Vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
        corners[i] = Vec3(p) / p.w;
    }
    return corners;
}

std::array<Vec3, 8> boxCorners(const WorldBox& box)
{
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = Vec3((i & 1) ? box.high.x : box.low.x, (i & 2) ? box.high.y : box.low.y,
                          (i & 4) ? box.high.z : box.low.z);
    return corners;
}

// The twelve edges of a cube whose corner i has bit 0, 1, 2 for x, y, z.
constexpr int cubeEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Every corner of the intersection of two convex solids is a corner of one
// lying inside the other, or where an edge of one crosses a face of the other.
struct Intersection {
    std::array<Plane, 6> volume;
    WorldBox box;
    float tolerance;

    bool inside(const Vec3& p) const
    {
        for (const Plane& plane : volume)
            if (side(plane, p) < -tolerance)
                return false;
        return glm::all(glm::greaterThanEqual(p, box.low - tolerance)) &&
               glm::all(glm::lessThanEqual(p, box.high + tolerance));
    }
};

void addEdgeCrossings(const Vec3& a, const Vec3& b, const std::vector<Plane>& faces, const Intersection& solid,
                      std::vector<Vec3>& corners)
{
    for (const Plane& face : faces) {
        const float da = side(face, a);
        const float db = side(face, b);
        if ((da < 0.0f) == (db < 0.0f) || da == db)
            continue;
        const Vec3 crossing = a + (b - a) * (da / (da - db));
        if (solid.inside(crossing))
            corners.push_back(crossing);
    }
}

std::vector<Plane> boxFaces(const WorldBox& box)
{
    std::vector<Plane> faces;
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 normal(0.0f);
        normal[axis] = 1.0f;
        faces.push_back(Plane(normal, -box.low[axis]));
        faces.push_back(Plane(-normal, box.high[axis]));
    }
    return faces;
}

}  // namespace

void WorldBox::include(const Vec3& point)
{
    if (empty()) {
        low = high = point;
        return;
    }
    low = glm::min(low, point);
    high = glm::max(high, point);
}

ReadOutline outlineReadThrough(const Mat4& cameraViewProjection, const WorldBox& readers,
                               const Mat4& sunViewProjection, int width, int height)
{
    const ReadOutline wholeMap{true, {}};
    if (readers.empty())
        return {};
    if (!finite(readers.low) || !finite(readers.high))
        return wholeMap;
    const std::array<Vec3, 8> volume = volumeCorners(cameraViewProjection);
    const std::array<Vec3, 8> box = boxCorners(readers);
    for (const Vec3& corner : volume)
        if (!finite(corner))
            return wholeMap;
    const float scale = std::max(glm::length(readers.high - readers.low), glm::length(volume[7] - volume[0]));
    const Intersection solid{volumePlanes(cameraViewProjection), readers, 1e-4f * scale};

    std::vector<Vec3> corners;
    for (const Vec3& p : volume)
        if (solid.inside(p))
            corners.push_back(p);
    for (const Vec3& p : box)
        if (solid.inside(p))
            corners.push_back(p);
    const std::vector<Plane> faces = boxFaces(readers);
    const std::vector<Plane> planes(solid.volume.begin(), solid.volume.end());
    for (const auto& edge : cubeEdges) {
        addEdgeCrossings(volume[edge[0]], volume[edge[1]], faces, solid, corners);
        addEdgeCrossings(box[edge[0]], box[edge[1]], planes, solid, corners);
    }

    std::vector<Vec2> seen;
    for (const Vec3& corner : corners) {
        const Vec4 clip = sunViewProjection * Vec4(corner, 1.0f);
        if (!(clip.w > 0.0f))
            return wholeMap;
        const Vec2 ndc = Vec2(clip) / clip.w;
        seen.push_back((ndc * 0.5f + 0.5f) * Vec2(static_cast<float>(width), static_cast<float>(height)));
    }
    return {false, convexHull(seen)};
}

TexelRect texelsReadThrough(const Mat4& cameraViewProjection, const WorldBox& readers,
                            const Mat4& sunViewProjection, int width, int height)
{
    const std::vector<TexelRect> rows =
        readRows({outlineReadThrough(cameraViewProjection, readers, sunViewProjection, width, height)}, 1,
                 filterReach, width, height);
    return rows.empty() ? TexelRect{} : rows.front();
}

WorldBox meshBox(const GraficObject& drawable)
{
    WorldBox box;
    for (const Vec3& vertex : drawable.vertices)
        box.include(vertex);
    return box;
}

WorldBox placedBox(const WorldBox& mesh, const Mat4& model)
{
    WorldBox box;
    if (mesh.empty())
        return box;
    for (const Vec3& corner : boxCorners(mesh)) {
        const Vec4 p = model * Vec4(corner, 1.0f);
        box.include(Vec3(p) / p.w);
    }
    return box;
}

namespace {

// Object by object, around the meshes themselves: one box around the island,
// or the cube around a bounding sphere, would take in the air above the flat
// sea and meadow.
std::vector<ReadOutline> outlinesThisFrameReads(RenderScene& world, const Mat4& sunViewProjection)
{
    std::vector<WorldBox>& meshBoxes = world.shadowContent.meshBoxes;
    if (meshBoxes.size() != world.drawables.size()) {
        meshBoxes.clear();
        for (const auto& drawable : world.drawables)
            meshBoxes.push_back(meshBox(*drawable));
    }
    const ShadowMapTarget& map = *world.shadowTarget;
    const Mat4 cameraViewProjection = world.camera->projection * world.camera->view;
    std::vector<ReadOutline> outlines;
    for (size_t i = 0; i < world.drawables.size(); ++i) {
        const GraficObject& drawable = *world.drawables[i];
        if (!dynamic_cast<const PhongShaded*>(&drawable))
            continue;  // sky, HUD and texts do not read the map
        outlines.push_back(outlineReadThrough(cameraViewProjection, placedBox(meshBoxes[i], drawable.modelMatrix),
                                              sunViewProjection, map.mapWidth(), map.mapHeight()));
    }
    return outlines;
}

}  // namespace

TexelRect texelsThisFrameReads(RenderScene& world, const Mat4& sunViewProjection)
{
    const std::vector<TexelRect> rows = texelRowsThisFrameReads(world, sunViewProjection, 1);
    return rows.empty() ? TexelRect{} : rows.front();
}

std::vector<TexelRect> texelRowsThisFrameReads(RenderScene& world, const Mat4& sunViewProjection, int rows)
{
    const ShadowMapTarget& map = *world.shadowTarget;
    return readRows(outlinesThisFrameReads(world, sunViewProjection), rows, filterReach, map.mapWidth(),
                    map.mapHeight());
}
