// The overlays' geometry: Bullet's debug lines in scene axes, and the
// bounding box as the 12 edges of its cube.
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include "game/TestWorld.h"
#include "render/BoundingBoxEdges.h"
#include "render/GlBulletDebugDraw.h"

namespace {

TEST(DebugLines, PhysicsAxesBecomeSceneAxes)
{
    const struct {
        const char* what;
        btVector3 physics;
        Vec3 scene;
    } cases[] = {
        {"x stays x", btVector3(1, 0, 0), Vec3(1, 0, 0)},
        {"physics up is scene up", btVector3(0, 1, 0), Vec3(0, 0, 1)},
        {"physics z points to scene -y", btVector3(0, 0, 1), Vec3(0, -1, 0)},
        {"a point", btVector3(2, 3, -4), Vec3(2, 4, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sceneFromPhysics(c.physics), c.scene);
    }
}

// The lines must land on the triangles the physics was given: a triangle
// added in physics axes comes back at its scene place.
TEST(DebugLines, ReturnTheTrackTrianglesToTheirScenePlace)
{
    MeshObject triangle("ramp", Vec3(0.0f), {{Vec3(1, 2, 3), Vec3(-4, 5, 6), Vec3(7, -8, 9)}});
    btTriangleMesh mesh;
    triangle.addTrianglesTo(&mesh);
    const unsigned char* vertexBase = nullptr;
    int vertexCount = 0, stride = 0, indexStride = 0, faceCount = 0;
    const unsigned char* indexBase = nullptr;
    PHY_ScalarType vertexType, indexType;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, stride, &indexBase, indexStride,
                                          faceCount, indexType);
    ASSERT_EQ(vertexCount, 3);
    ASSERT_EQ(vertexType, PHY_FLOAT);
    for (int i = 0; i < 3; ++i) {
        const float* v = reinterpret_cast<const float*>(vertexBase + i * stride);
        EXPECT_EQ(sceneFromPhysics(btVector3(v[0], v[1], v[2])), triangle.vertices[i]) << "corner " << i;
    }
    mesh.unLockReadOnlyVertexBase(0);
}

TEST(BoundingBoxEdges, TwentyFourPointsAreTheTwelveEdgesOfTheCube)
{
    const Vec3 center(10.0f, -5.0f, 2.0f);
    const float r = 1.5f;
    const std::array<Vec3, 24> points = boundingBoxEdgePoints(center, r);

    std::set<std::tuple<float, float, float, float, float, float>> edges;
    for (int i = 0; i < 24; i += 2) {
        SCOPED_TRACE(i / 2);
        const Vec3 a = points[i] - center, b = points[i + 1] - center;
        for (const Vec3& corner : {a, b})
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(std::abs(corner[axis]), r) << "not a corner of the cube";
        // An edge joins two corners that differ along exactly one axis.
        int differing = 0;
        for (int axis = 0; axis < 3; ++axis)
            differing += a[axis] != b[axis];
        EXPECT_EQ(differing, 1);
        const Vec3 low = glm::min(a, b), high = glm::max(a, b);
        edges.insert({low.x, low.y, low.z, high.x, high.y, high.z});
    }
    EXPECT_EQ(edges.size(), 12u) << "an edge is drawn twice, so another is missing";
}

}  // namespace
