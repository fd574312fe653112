// A small part of the shadow map redraws only the runs of a mesh's triangles
// that reach it; worked out by hand on a strip of triangles under a sun that
// looks straight down with a parallel projection (40.96 texels per unit).
#include <gtest/gtest.h>
#include <vector>
#include "drawables/PhongShaded.h"
#include "render/TriangleRuns.h"

namespace {

// Triangle t spans x from 10 t - 50 to 10 t - 40, y from 0 to 1, at height 0.
void fillStrip(PhongShaded& mesh, int triangles)
{
    for (int t = 0; t < triangles; ++t) {
        const float x = 10.0f * t - 50.0f;
        mesh.vertices.insert(mesh.vertices.end(), {Vec3(x, 0.0f, 0.0f), Vec3(x + 10.0f, 0.0f, 0.0f), Vec3(x, 1.0f, 0.0f)});
        const int first = 3 * t + 1;
        mesh.faces.push_back({first, 1, 1, first + 1, 1, 1, first + 2, 1, 1});
    }
    mesh.drawCount = 3 * triangles;
}

const Mat4 sunLookingDown = glm::ortho(-100.0f, 100.0f, -75.0f, 75.0f, 1.0f, 300.0f) *
                            glm::lookAt(Vec3(0.0f, 0.0f, 200.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));

// The map's texels between two x and two y in world units.
TexelRect texels(float x0, float x1, float y0, float y1)
{
    const auto tx = [](float x) { return int((x / 100.0f * 0.5f + 0.5f) * 8192.0f); };
    const auto ty = [](float y) { return int((y / 75.0f * 0.5f + 0.5f) * 6144.0f); };
    return {tx(x0), ty(y0), tx(x1), ty(y1)};
}

}  // namespace

bool operator==(const VertexRange& a, const VertexRange& b) { return a.first == b.first && a.count == b.count; }

TEST(TriangleRuns, OnlyTheRunsReachingTheRegionAreDrawnNeighboursMerged)
{
    // Runs of two triangles: run k covers x from 20 k - 50 to 20 k - 30.
    const struct {
        const char* name;
        int triangles;
        TexelRect region;
        std::vector<VertexRange> ranges;
    } cases[] = {
        {"the middle run alone", 10, texels(-5.0f, 5.0f, -1.0f, 2.0f), {{12, 6}}},
        {"three runs in a row, one range", 10, texels(-25.0f, 15.0f, -1.0f, 2.0f), {{6, 18}}},
        {"on the border of two runs, both", 10, texels(-30.2f, -29.8f, -1.0f, 2.0f), {{0, 12}}},
        {"beside the strip, none", 10, texels(-25.0f, 15.0f, 10.0f, 20.0f), {}},
        {"the last run has one triangle", 9, texels(31.0f, 39.0f, -1.0f, 2.0f), {{24, 3}}},
        {"everything", 9, TexelRect{0, 0, 8192, 6144}, {{0, 27}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhongShaded mesh;
        fillStrip(mesh, c.triangles);
        const std::vector<WorldBox> boxes = triangleRunBoxes(mesh, 2);
        ASSERT_EQ(boxes.size(), size_t((c.triangles + 1) / 2));
        EXPECT_EQ(boxes[1].low, Vec3(-30.0f, 0.0f, 0.0f));
        EXPECT_EQ(boxes[1].high, Vec3(-10.0f, 1.0f, 0.0f));
        EXPECT_EQ(runsReaching(boxes, mesh.drawCount, Mat4(1.0f), sunLookingDown, c.region, 8192, 6144, 2), c.ranges);
    }
}

TEST(TriangleRuns, RunsFollowTheObjectsPlacement)
{
    PhongShaded mesh;
    fillStrip(mesh, 10);
    const std::vector<WorldBox> boxes = triangleRunBoxes(mesh, 2);
    // Moved 40 units east, the run that lay at x -30 to -10 now covers the middle.
    const Mat4 moved = glm::translate(Mat4(1.0f), Vec3(40.0f, 0.0f, 0.0f));
    const std::vector<VertexRange> expected = {{6, 6}};
    EXPECT_EQ(runsReaching(boxes, mesh.drawCount, moved, sunLookingDown, texels(15.0f, 25.0f, -1.0f, 2.0f), 8192, 6144, 2),
              expected);
}
