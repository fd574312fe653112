#pragma once
#include <btBulletDynamicsCommon.h>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BulletVehicle/TrackCollision.h"

// The rigid-body world: one static body on the level's BVH mesh (shared with
// every other race of the level), and the snail as a raycast vehicle on four
// wheels. Physics has y up.
class BulletVehicle {
public:
    // track: the level's colliding triangles, kept for as long as this lives.
    // start: where the snail is put by resetVehicle, in physics axes.
    BulletVehicle(std::shared_ptr<const TrackCollision> track, const btVector3& start);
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

    std::shared_ptr<const TrackCollision> track;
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
    const btTriangleMesh* trackMesh = nullptr;  // the track's, shared
    btAlignedObjectArray<btCollisionShape*> collisionShapes;
    btAxisSweep3* broadphase = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDefaultCollisionConfiguration* collisionConfiguration = nullptr;
    btRaycastVehicle::btVehicleTuning vehicleTuning;
    btDefaultVehicleRaycaster* vehicleRaycaster = nullptr;
    btRaycastVehicle* raycastVehicle = nullptr;
    std::unique_ptr<SmoothContacts> trackContacts;  // the track body's contacts at inner edges

private:
    void buildTrack();
    void buildChassis();
    void buildWheels();
};
