#include <gtest/gtest.h>
#include "race/RaceLevel.h"
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <cmath>
#include "game/FakeInput.h"
#include "game/TestWorld.h"
#include "game/Update.h"
#include "support/CaptureStreams.h"

namespace {

std::vector<std::unique_ptr<GraficObject>> objectsNamed(std::initializer_list<const char*> names)
{
    std::vector<std::unique_ptr<GraficObject>> objects;
    float x = 200.0f;
    for (const char* name : names) {
        objects.push_back(std::make_unique<MeshObject>(name, Vec3(0.0f), flatRectangle(x, 0.0f, x + 1.0f, 1.0f)));
        x += 2.0f;
    }
    return objects;
}

TEST(PhysicsWorld, AddsEveryCollidableObjectOnce)
{
    CaptureStreams capture;
    // Trees ("baum" anywhere, lower case) stay out; a capital B does not count.
    TestWorld world(Vec3(0.0f, 0.0f, 0.5f), 100.0f,
                    objectsNamed({"baum", "zaun", "kleinerbaum_3", "Baumhaus", "tannenbaum", "bruecke"}));
    // Two triangles each; the player, sky box and HUD pieces never collide.
    EXPECT_EQ(world.vehicle->trackMesh->getNumTriangles(), 4 * 2);
}

TEST(PhysicsWorld, ThePlayerSkyAndHudStayOutWhateverTheirMeshes)
{
    CaptureStreams capture;
    TestWorld world;
    // Give the HUD needle triangles: still not added.
    auto& needle = static_cast<MeshObject&>(world.drawable(world.needleIndex));
    needle.vertices = {Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f)};
    needle.faces = {ObjFace{1, 1, 1, 2, 1, 1, 3, 1, 1}};
    needle.faceCount = 1;
    buildPhysics(world);
    EXPECT_EQ(world.vehicle->trackMesh->getNumTriangles(), 2);
}

TEST(PhysicsWorld, OnlyTheLastObjectOfAnExcludedNameAndNoTreeCollide)
{
    const std::vector<std::string> names = {"player", "track", "player", "hud_back", "baum3", "fels"};
    const bool collides[] = {true, true, false, false, false, true};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(collidesInRace(names, i), collides[i]) << names[i] << " at " << i;
}

TEST(PhysicsWorld, TrackTrianglesAreInPhysicsAxes)
{
    CaptureStreams capture;
    std::vector<std::unique_ptr<GraficObject>> ramp;
    ramp.push_back(std::make_unique<MeshObject>(
        "rampe", Vec3(10.0f, 20.0f, 30.0f),
        std::vector<MeshObject::Triangle>{{Vec3(1.0f, 2.0f, 3.0f), Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)}}));
    TestWorld world(Vec3(0.0f, 0.0f, 0.5f), 100.0f, std::move(ramp));

    // The ramp's first corner, placed at (11, 22, 33) in the scene, is (11, 33, -22) in physics.
    const unsigned char* vertexBase = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
    PHY_ScalarType vertexType, indexType;
    const unsigned char* indexBase = nullptr;
    world.vehicle->trackMesh->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride,
                                                               &indexBase, indexStride, faceCount, indexType);
    ASSERT_EQ(faceCount, 3);
    const int firstRampCorner = reinterpret_cast<const int*>(indexBase + 2 * indexStride)[0];
    const float* corner = reinterpret_cast<const float*>(vertexBase + firstRampCorner * vertexStride);
    EXPECT_FLOAT_EQ(corner[0], 11.0f);
    EXPECT_FLOAT_EQ(corner[1], 33.0f);
    EXPECT_FLOAT_EQ(corner[2], -22.0f);
    world.vehicle->trackMesh->unLockReadOnlyVertexBase(0);
}

// The chassis pose after a reset: at the player's scene placement mapped to
// physics axes, turned a quarter right about y, at rest.
void expectStartPose(const BulletVehicle& vehicle, const btVector3& expectedOrigin)
{
    for (const btTransform& pose :
         {vehicle.chassisBody->getCenterOfMassTransform(), vehicle.raycastVehicle->getChassisWorldTransform()}) {
        EXPECT_NEAR(pose.getOrigin().x(), expectedOrigin.x(), 1e-5);
        EXPECT_NEAR(pose.getOrigin().y(), expectedOrigin.y(), 1e-5);
        EXPECT_NEAR(pose.getOrigin().z(), expectedOrigin.z(), 1e-5);
        const btQuaternion q = pose.getRotation();
        EXPECT_NEAR(q.x(), 0.0, 1e-6);
        EXPECT_NEAR(q.y(), -0.7071068, 1e-6);
        EXPECT_NEAR(q.z(), 0.0, 1e-6);
        EXPECT_NEAR(q.w(), 0.7071068, 1e-6);
    }
    EXPECT_EQ(vehicle.chassisBody->getLinearVelocity().length(), 0.0f);
    EXPECT_EQ(vehicle.chassisBody->getAngularVelocity().length(), 0.0f);
}

TEST(PhysicsWorld, ResetPutsTheChassisAtThePlayersPlacementAtRest)
{
    CaptureStreams capture;
    TestWorld world(Vec3(3.0f, -7.0f, 0.5f));
    BulletVehicle& vehicle = *world.vehicle;
    const btVector3 start(3.0f, 0.5f, 7.0f);
    expectStartPose(vehicle, start);

    vehicle.chassisBody->setLinearVelocity(btVector3(5, 3, -2));
    vehicle.chassisBody->setAngularVelocity(btVector3(1, 2, 3));
    for (int i = 0; i < 30; ++i)
        vehicle.dynamicsWorld->stepSimulation(1.0f / 60.0f, 15, 1.0f / 60.0f);
    vehicle.resetVehicle();
    expectStartPose(vehicle, start);
}

// Change detector for the tuning: stiffness, damping, friction and the rest are
// the values the driving was balanced with by hand; the autopilot's laps test
// how they drive. A change here must be deliberate. The geometry at the end
// has a reason of its own.
TEST(PhysicsWorld, WheelsSitAtTheirConnectionPointsWithTheGameTuning)
{
    CaptureStreams capture;
    TestWorld world;
    const btRaycastVehicle& vehicle = world.raycast();
    const struct {
        btVector3 connection;
        bool front;
    } wheels[] = {
        {{0.47f, 1.0f, 0.6f}, true},
        {{-0.47f, 1.0f, 0.6f}, true},
        {{-0.47f, 1.0f, -0.6f}, false},
        {{0.47f, 1.0f, -0.6f}, false},
    };
    ASSERT_EQ(vehicle.getNumWheels(), 4);
    for (int i = 0; i < 4; ++i) {
        const btWheelInfo& wheel = vehicle.getWheelInfo(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR((wheel.m_chassisConnectionPointCS - wheels[i].connection).length(), 0.0f, 1e-6f);
        EXPECT_EQ(wheel.m_bIsFrontWheel, wheels[i].front);
        EXPECT_EQ(wheel.m_wheelDirectionCS, btVector3(0, -1, 0));
        EXPECT_EQ(wheel.m_wheelAxleCS, btVector3(-1, 0, 0));
        EXPECT_FLOAT_EQ(wheel.m_suspensionRestLength1, 0.6f);
        EXPECT_FLOAT_EQ(wheel.m_wheelsRadius, 0.4f);
        EXPECT_FLOAT_EQ(wheel.m_suspensionStiffness, 20.0f);
        EXPECT_FLOAT_EQ(wheel.m_wheelsDampingRelaxation, 2.3f);
        EXPECT_FLOAT_EQ(wheel.m_wheelsDampingCompression, 4.4f);
        EXPECT_FLOAT_EQ(wheel.m_frictionSlip, 3.0f);
        EXPECT_FLOAT_EQ(wheel.m_rollInfluence, 0.1f);
        EXPECT_FLOAT_EQ(wheel.m_maxSuspensionTravelCm, 500.0f);
        EXPECT_FLOAT_EQ(wheel.m_maxSuspensionForce, 6000.0f);
        // At rest length the wheel's bottom is level with the centre of mass.
        EXPECT_NEAR(wheel.m_chassisConnectionPointCS.y() - 0.6f - 0.4f, 0.0f, 1e-6f);
    }
    EXPECT_EQ(world.vehicle->chassisBody->getActivationState(), DISABLE_DEACTIVATION);
    EXPECT_FLOAT_EQ(world.vehicle->chassisBody->getInvMass(), 1.0f / 800.0f);
}

// Long frames (a software renderer needs about 0.2 s per frame) must drive
// like short ones: straight, upright, on the ground.
TEST(PhysicsWorld, DrivesStraightAndUprightAtLongAndShortFrameTimes)
{
    for (const double dt : {1.0 / 60.0, 1.0 / 5.0}) {
        SCOPED_TRACE(dt);
        CaptureStreams capture;
        FakeInput input;
        TestWorld world;
        input.hold(GLFW_KEY_UP);
        const Vec3 start = Vec3(world.drawable(world.playerIndex).modelMatrix[3]);
        for (double t = 0.0; t < 6.0; t += dt) {
            input.now += dt;
            updateWorld(world, Vec3(0.0f), Vec3(0.0f), dt);
        }
        const btTransform chassis = world.raycast().getChassisWorldTransform();
        const btVector3 up = chassis.getBasis() * btVector3(0, 1, 0);
        EXPECT_GT(up.y(), 0.99f) << "the chassis tipped";
        const Vec3 end = world.playerPosition();
        EXPECT_LT(end.x, start.x - 20.0f) << "the snail should have driven forward (scene -x)";
        EXPECT_NEAR(end.y, start.y, 0.5f) << "the snail should drive straight";
        EXPECT_NEAR(end.z, 1.0f, 0.5f) << "the snail should stay on the ground";
        EXPECT_GT(world.raycast().getCurrentSpeedKmHour(), 20.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(world.raycast().getWheelInfo(i).m_raycastInfo.m_isInContact) << "wheel " << i;
    }
}

}  // namespace
