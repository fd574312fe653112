#pragma once
#include <btBulletDynamicsCommon.h>
#include <array>
#include <memory>
#include <string>
#include <vector>

class InnerEdges;

// The rigid-body world: one static BVH mesh of the level's colliding
// triangles, and the snail as a raycast vehicle on four wheels. Physics has y up.
class BulletVehicle {
public:
    // triangles: three corners each, in physics axes; copied by buildWorld.
    // start: where the snail is put by resetVehicle, in physics axes.
    BulletVehicle(const std::vector<btVector3>& triangles, const btVector3& start);
    virtual ~BulletVehicle();
    BulletVehicle(const BulletVehicle&) = delete;
    BulletVehicle& operator=(const BulletVehicle&) = delete;

    void buildWorld();
    // Puts the chassis at the start, facing scene -x, at rest.
    virtual void resetVehicle();
    // Puts the chassis at pose (physics axes), at rest, its contacts dropped
    // and the wheels re-seated.
    void placeChassis(const btTransform& pose);
    btRigidBody* createRigidBody(float mass, const btTransform& startTransform, btCollisionShape* shape);

    btDiscreteDynamicsWorld* getDynamicsWorld() const { return dynamicsWorld; }
    btRaycastVehicle* getRaycastVehicle() const { return raycastVehicle; }
    float getWheelRadius() const { return wheelRadius; }
    float getWheelWidth() const { return wheelWidth; }

    const std::vector<btVector3>& triangles;
    btVector3 start;
    float wheelRadius = 0.4f;
    float wheelWidth = 0.1f;
    float wheelFriction = 3.0f;
    float suspensionStiffness = 20.0f;
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float rollInfluence = 0.1f;
    float suspensionRestLength = 0.6f;
    float contactProcessingThreshold = 1e18f;
    btDiscreteDynamicsWorld* dynamicsWorld = nullptr;
    btRigidBody* chassisBody = nullptr;
    btTriangleMesh* trackMesh = nullptr;
    btAlignedObjectArray<btCollisionShape*> collisionShapes;
    btAxisSweep3* broadphase = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDefaultCollisionConfiguration* collisionConfiguration = nullptr;
    btRaycastVehicle::btVehicleTuning vehicleTuning;
    btDefaultVehicleRaycaster* vehicleRaycaster = nullptr;
    btRaycastVehicle* raycastVehicle = nullptr;
    std::unique_ptr<InnerEdges> trackEdges;  // which edges of the track mesh are inner ones

private:
    void buildTrack();
    void buildChassis();
    void buildWheels();
};
