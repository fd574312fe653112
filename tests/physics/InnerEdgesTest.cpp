#include <gtest/gtest.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <cmath>
#include <memory>
#include "BulletVehicle/SmoothEdges.h"

namespace {

// A gently rolling sheet of cells × cells squares, two triangles each: every
// inside edge is an inner one. Large enough that finding them takes a while.
std::unique_ptr<btTriangleMesh> rollingSheet(int cells)
{
    auto mesh = std::make_unique<btTriangleMesh>(true, true);
    const auto at = [](int i, int j) { return btVector3(btScalar(i), 0.3f * std::sin(0.2f * float(i + j)), btScalar(j)); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            mesh->addTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            mesh->addTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return mesh;
}

// Notes how far the edge map is at the step's first collision test, the
// first moment a contact could read it.
class WatchingWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const btBvhTriangleMeshShape* shape = nullptr;
    int entriesAtFirstTest = -1;

    void performDiscreteCollisionDetection() override
    {
        if (entriesAtFirstTest < 0 && shape && shape->getTriangleInfoMap())
            entriesAtFirstTest = shape->getTriangleInfoMap()->size();
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    }
};

struct PhysicsFixture {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WatchingWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btTriangleMesh> mesh = rollingSheet(120);
    btBvhTriangleMeshShape shape{mesh.get(), true, true};
    btRigidBody body{0.0f, nullptr, &shape};

    PhysicsFixture()
    {
        world.shape = &shape;
        world.addRigidBody(&body);
    }
    ~PhysicsFixture() { world.removeRigidBody(&body); }
};

void expectSameEdges(const btTriangleInfoMap& found, const btTriangleInfoMap& expected)
{
    ASSERT_EQ(found.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const btTriangleInfo* info = found.find(expected.getKeyAtIndex(i));
        ASSERT_NE(info, nullptr) << "triangle key " << expected.getKeyAtIndex(i).getUid1();
        const btTriangleInfo& want = *expected.getAtIndex(i);
        EXPECT_EQ(info->m_flags, want.m_flags);
        EXPECT_EQ(info->m_edgeV0V1Angle, want.m_edgeV0V1Angle);
        EXPECT_EQ(info->m_edgeV1V2Angle, want.m_edgeV1V2Angle);
        EXPECT_EQ(info->m_edgeV2V0Angle, want.m_edgeV2V0Angle);
    }
}

}  // namespace

TEST(InnerEdges, TheFirstStepFindsEveryEdgeAsBulletRecordsThemInPlace)
{
    // What the map holds when worked out on this thread, on a shape of its own.
    PhysicsFixture reference;
    btTriangleInfoMap expected;
    btGenerateInternalEdgeInfo(&reference.shape, &expected);
    ASSERT_GT(expected.size(), 10000);

    PhysicsFixture fixture;
    InnerEdges edges(fixture.shape);
    SmoothContacts contacts(edges, fixture.body, fixture.world);
    EXPECT_TRUE(fixture.body.getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    fixture.world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    // A step that did not wait for the finder would see part of the map.
    EXPECT_EQ(fixture.world.entriesAtFirstTest, expected.size());
    ASSERT_NE(fixture.shape.getTriangleInfoMap(), nullptr);
    expectSameEdges(*fixture.shape.getTriangleInfoMap(), expected);
}

TEST(InnerEdges, GoneBeforeAnyStepItLeavesNothingPointingAtIt)
{
    PhysicsFixture fixture;
    {
        InnerEdges edges(fixture.shape);
        SmoothContacts contacts(edges, fixture.body, fixture.world);
    }
    // Gone before any step: neither the world nor the shape points at it.
    EXPECT_EQ(fixture.shape.getTriangleInfoMap(), nullptr);
    EXPECT_EQ(fixture.world.getWorldUserInfo(), nullptr);
    fixture.world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
}
