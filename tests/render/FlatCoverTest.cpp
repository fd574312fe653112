// The flat cover stands in for the clear of the sun's map: every texel it is
// trusted with must really get its depth, or an old one shows through.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "render/FlatCover.h"

namespace {

// A mesh given as triangles of corner positions; shared corners get one vertex.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<ObjFace> faces;

    Mesh& triangle(Vec3 a, Vec3 b, Vec3 c)
    {
        ObjFace face{};
        int k = 0;
        for (const Vec3& p : {a, b, c}) {
            auto found = std::find(vertices.begin(), vertices.end(), p);
            if (found == vertices.end())
                found = vertices.insert(vertices.end(), p);
            face[3 * k++] = static_cast<int32_t>(found - vertices.begin()) + 1;
        }
        faces.push_back(face);
        return *this;
    }
};

// cells x cells squares over [0, 2]^2 at height z, two triangles each.
Mesh grid(int cells, float z = 0.0f)
{
    Mesh mesh;
    const float step = 2.0f / static_cast<float>(cells);
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            const Vec3 a(x * step, y * step, z), b((x + 1) * step, y * step, z);
            const Vec3 c((x + 1) * step, (y + 1) * step, z), d(x * step, (y + 1) * step, z);
            mesh.triangle(a, b, c).triangle(a, c, d);
        }
    return mesh;
}

const std::vector<Vec3> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

bool sameCorners(std::vector<Vec3> got, const std::vector<Vec3>& expected)
{
    if (got.size() != expected.size())
        return false;
    for (const Vec3& corner : expected) {
        const auto near = std::find_if(got.begin(), got.end(),
                                       [&](const Vec3& p) { return glm::length(p - corner) < 1e-4f; });
        if (near == got.end())
            return false;
        got.erase(near);
    }
    return true;
}

TEST(TiledConvexOutline, OnlyAFlatGaplessTilingOfItsHullCounts)
{
    const Vec3 tilt = glm::normalize(Vec3(1, 2, 3));
    const Mat4 slanted = glm::rotate(Mat4(1.0f), 0.7f, tilt);
    Mesh slantedGrid;
    for (const ObjFace& face : grid(2).faces) {
        std::array<Vec3, 3> corners;
        for (int k = 0; k < 3; ++k)
            corners[k] = Vec3(slanted * Vec4(grid(2).vertices[face[3 * k] - 1], 1.0f));
        slantedGrid.triangle(corners[0], corners[1], corners[2]);
    }
    std::vector<Vec3> slantedSquare;
    for (const Vec3& corner : square)
        slantedSquare.push_back(Vec3(slanted * Vec4(corner, 1.0f)));

    Mesh holed = grid(3);
    holed.faces.erase(holed.faces.begin() + 8);  // one triangle of the middle square
    Mesh notched = grid(2);
    notched.faces.erase(notched.faces.begin() + 1);  // a corner triangle: no longer convex
    Mesh bent = grid(2);
    bent.vertices[4].z = 0.01f;  // the middle vertex
    Mesh turned = grid(2);
    std::swap(turned.faces[3][0], turned.faces[3][3]);
    Mesh doubled = grid(1);
    doubled.faces.push_back(doubled.faces[0]);
    Mesh outOfRange = grid(1);
    outOfRange.faces[1][6] = 99;
    Mesh withASliver = grid(1);
    withASliver.triangle({0, 0, 0}, {1, 1, 0}, {2, 2, 0});  // no area: draws nothing
    // The right half cut at y = 1, the left half not: its long edge has a
    // vertex in the middle of it, where the rasteriser may leave a crack.
    Mesh tJunction;
    tJunction.triangle({0, 0, 0}, {1, 0, 0}, {1, 2, 0}).triangle({0, 0, 0}, {1, 2, 0}, {0, 2, 0});
    tJunction.triangle({1, 0, 0}, {2, 0, 0}, {2, 1, 0}).triangle({1, 0, 0}, {2, 1, 0}, {1, 1, 0});
    tJunction.triangle({1, 1, 0}, {2, 1, 0}, {2, 2, 0}).triangle({1, 1, 0}, {2, 2, 0}, {1, 2, 0});

    const struct {
        const char* name;
        Mesh mesh;
        std::vector<Vec3> outline;  // empty: not a cover
    } cases[] = {
        {"two triangles", grid(1), square},
        {"a grid as the generator writes the sea", grid(6, -6.0f), {{0, 0, -6}, {2, 0, -6}, {2, 2, -6}, {0, 2, -6}}},
        {"one triangle", Mesh().triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"a slanted plane", slantedGrid, slantedSquare},
        {"a triangle without area besides", withASliver, square},
        {"a hole inside", holed, {}},
        {"a notch at the edge", notched, {}},
        {"a bend", bent, {}},
        {"a triangle turned over", turned, {}},
        {"a triangle twice", doubled, {}},
        {"a vertex on another triangle's edge", tJunction, {}},
        {"a face past the vertices", outOfRange, {}},
        {"no triangles", Mesh(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec3> outline = tiledConvexOutline(c.mesh.vertices, c.mesh.faces);
        EXPECT_TRUE(sameCorners(outline, c.outline)) << outline.size() << " corners";
    }
}

// A sun straight above the origin looking down with a parallel projection
// 200 x 150 units wide onto an 8192 x 6144 map, depth from 1 to 101 units
// below its eye at height 50.
const Mat4 sunAbove = glm::ortho(-100.0f, 100.0f, -75.0f, 75.0f, 1.0f, 101.0f) *
                      glm::lookAt(Vec3(0, 0, 50), Vec3(0, 0, 0), Vec3(0, 1, 0));

TEST(CoverInMap, TheOutlineInTexelsCutToTheDepthRange)
{
    const std::vector<Vec3> ground{{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};
    std::vector<Vec3> clockwise(ground.rbegin(), ground.rend());
    // A slope from 25 units high down to 75 below the ground: beyond 100.95
    // units below the sun's eye (0.999 of its depth range), at y = 25.95, it is cut off.
    const std::vector<Vec3> slope{{-50, -50, 25}, {50, -50, 25}, {50, 50, -75}, {-50, 50, -75}};
    const std::vector<Vec3> wall{{-50, 0, -10}, {50, 0, -10}, {50, 0, 10}, {-50, 0, 10}};
    const std::vector<Vec3> overTheSun{{-50, -50, 60}, {50, -50, 60}, {50, 50, 60}, {-50, 50, 60}};

    const struct {
        const char* name;
        std::vector<Vec3> outline;
        Mat4 model;
        std::vector<Vec2> texels;  // counter-clockwise, first corner anywhere
    } cases[] = {
        {"ground below the sun", ground, Mat4(1.0f), {{2048, 1024}, {6144, 1024}, {6144, 5120}, {2048, 5120}}},
        {"given clockwise", clockwise, Mat4(1.0f), {{2048, 1024}, {6144, 1024}, {6144, 5120}, {2048, 5120}}},
        {"moved by its placement", ground, glm::translate(Mat4(1.0f), Vec3(10, 0, 0)),
         {{2457.6f, 1024}, {6553.6f, 1024}, {6553.6f, 5120}, {2457.6f, 5120}}},
        {"cut where it leaves the depth range", slope, Mat4(1.0f),
         {{2048, 1024}, {6144, 1024}, {6144, 4134.91f}, {2048, 4134.91f}}},
        {"edge-on", wall, Mat4(1.0f), {}},
        {"above the sun's eye", overTheSun, Mat4(1.0f), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2> got = coverInMap(c.outline, c.model, sunAbove, 8192, 6144);
        ASSERT_EQ(got.size(), c.texels.size());
        if (got.empty())
            continue;
        const auto first = std::find_if(got.begin(), got.end(),
                                        [&](const Vec2& p) { return glm::length(p - c.texels[0]) < 0.05f; });
        ASSERT_NE(first, got.end());
        const size_t offset = static_cast<size_t>(first - got.begin());
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(glm::length(got[(offset + k) % got.size()] - c.texels[k]), 0.0f, 0.05f) << "corner " << k;
    }
}

TEST(PartsBeyondCover, EverythingButTheColumnsCoveredATexelInsideInEveryRow)
{
    // Texel centres at least one texel inside [10, 110]^2: columns and rows 11 to 108.
    const std::vector<Vec2> box{{10, 10}, {110, 10}, {110, 110}, {10, 110}};
    // Inside: x + y <= 100 - sqrt(2), x >= 1, y >= 1.
    const std::vector<Vec2> slanted{{0, 0}, {100, 0}, {0, 100}};
    const struct {
        const char* name;
        std::vector<Vec2> cover;
        TexelRect region;
        std::vector<TexelRect> parts;
    } cases[] = {
        {"inside", box, {20, 20, 100, 100}, {}},
        {"wider than the cover", box, {0, 20, 200, 100}, {{0, 20, 11, 100}, {109, 20, 200, 100}}},
        {"the first and last columns that count", box, {11, 11, 109, 109}, {}},
        {"one column beyond on the left", box, {10, 20, 50, 30}, {{10, 20, 11, 30}}},
        {"the top row a texel inside", box, {20, 108, 100, 109}, {}},
        {"a row less than a texel inside", box, {20, 109, 100, 110}, {{20, 109, 100, 110}}},
        {"rows reaching beyond the top", box, {20, 100, 100, 120}, {{20, 100, 100, 120}}},
        {"beside it", box, {200, 20, 300, 100}, {{200, 20, 300, 100}}},
        {"under a slanted edge", slanted, {10, 10, 40, 20}, {}},
        {"across a slanted edge", slanted, {0, 10, 100, 20}, {{0, 10, 1, 20}, {79, 10, 100, 20}}},
        {"no cover", {}, {20, 20, 100, 100}, {{20, 20, 100, 100}}},
        {"an empty region", box, {20, 20, 20, 100}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TexelRect> parts = partsBeyondCover(c.region, c.cover);
        ASSERT_EQ(parts.size(), c.parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
            EXPECT_EQ(parts[k].x0, c.parts[k].x0);
            EXPECT_EQ(parts[k].y0, c.parts[k].y0);
            EXPECT_EQ(parts[k].x1, c.parts[k].x1);
            EXPECT_EQ(parts[k].y1, c.parts[k].y1);
        }
    }
}

}  // namespace
