#pragma once
#include <btBulletDynamicsCommon.h>
#include <array>
#include <memory>
#include <string>
#include <vector>

class GraficObject;
class InnerEdges;

// The rigid-body world: one static BVH mesh of every collidable scene object,
// and the snail as a raycast vehicle on four wheels. Physics has y up.
class BulletVehicle {
public:
    // The player and the five HUD and sky pieces: scene objects that never collide.
    using ExcludedIndices = std::array<int32_t, 6>;

    // Keeps its own copy of excludedIndices; sceneObjects must outlive it.
    BulletVehicle(const std::vector<std::unique_ptr<GraficObject>>* sceneObjects,
                  int32_t sceneObjectCount, const ExcludedIndices& excludedIndices,
                  GraficObject* playerObject);
    virtual ~BulletVehicle();
    BulletVehicle(const BulletVehicle&) = delete;
    BulletVehicle& operator=(const BulletVehicle&) = delete;

    void buildWorld();
    // Puts the chassis at the player's scene placement, facing scene -x, at rest.
    virtual void resetVehicle();
    // Puts the chassis at pose (physics axes), at rest, its contacts dropped
    // and the wheels re-seated.
    void placeChassis(const btTransform& pose);
    btRigidBody* createRigidBody(float mass, const btTransform& startTransform, btCollisionShape* shape);

    btDiscreteDynamicsWorld* getDynamicsWorld() const { return dynamicsWorld; }
    btRaycastVehicle* getRaycastVehicle() const { return raycastVehicle; }
    float getWheelRadius() const { return wheelRadius; }
    float getWheelWidth() const { return wheelWidth; }

    GraficObject* playerObject;
    const std::vector<std::unique_ptr<GraficObject>>* sceneObjects;
    int32_t sceneObjectCount;
    ExcludedIndices excludedIndices;
    int32_t excludedCount = int32_t(ExcludedIndices().size());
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
    // Not among the six excluded objects and no tree ("baum" in its name).
    bool isCollidable(int32_t index, const std::string& name) const;
    void buildTrack();
    void buildChassis();
    void buildWheels();
};
