#include "BulletVehicle/BulletVehicle.h"
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include "BulletVehicle/GroundRaycaster.h"
#include "BulletVehicle/LevelWallPush.h"
#include "BulletVehicle/SmoothEdges.h"
#include "Math.h"

namespace {

// Half extents of the chassis box; it sits one unit above the centre of mass
// so the snail's body rides over the wheels.
const btVector3 chassisHalfExtents(0.5f, 0.6f, 1.5f);
const btVector3 chassisBoxOffset(0.0f, 1.0f, 0.0f);
const btScalar chassisMass = 800.0f;

}  // namespace

BulletVehicle::BulletVehicle(std::shared_ptr<const TrackCollision> track_, const btVector3& start_)
    : track(std::move(track_)), start(start_)
{
}

BulletVehicle::~BulletVehicle()
{
    trackContacts.reset();
    if (dynamicsWorld) {
        for (int i = dynamicsWorld->getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = dynamicsWorld->getCollisionObjectArray()[i];
            btRigidBody* body = btRigidBody::upcast(object);
            if (body && body->getMotionState())
                delete body->getMotionState();
            dynamicsWorld->removeCollisionObject(object);
            delete object;
        }
    }
    // The track's shape is not among them: the level owns it.
    for (int i = 0; i < collisionShapes.size(); ++i)
        delete collisionShapes[i];
    delete dynamicsWorld;
    delete vehicleRaycaster;
    delete raycastVehicle;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete collisionConfiguration;
    collisionShapes.clear();
}

void BulletVehicle::buildWorld()
{
    // Two bodies touch at a time: the snail and the level. Bullet's default
    // pools hold 4,096 contacts and algorithms and its broadphase 16,384
    // bodies, written through at creation (about 6 MB); a pool that runs out
    // falls back to the heap, so small ones change nothing but the memory.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 64;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    collisionConfiguration = new btDefaultCollisionConfiguration(pools);
    dispatcher = new btCollisionDispatcher(collisionConfiguration);
    const unsigned short mostBodies = 64;
    broadphase = new btAxisSweep3(btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000), mostBodies);
    solver = new btSequentialImpulseConstraintSolver();
    dynamicsWorld = new LevelWallPushWorld(dispatcher, broadphase, solver, collisionConfiguration);

    buildTrack();
    buildChassis();
    resetVehicle();
    buildWheels();
}

void BulletVehicle::buildTrack()
{
    trackMesh = &track->mesh();
    btTransform identity;
    identity.setIdentity();
    btRigidBody* trackBody = createRigidBody(0.0f, identity, &track->shape());
    trackContacts = std::make_unique<SmoothContacts>(track->edges(), *trackBody, *dynamicsWorld);
}

void BulletVehicle::buildChassis()
{
    btCollisionShape* chassisBox = new btBoxShape(chassisHalfExtents);
    collisionShapes.push_back(chassisBox);
    btCompoundShape* compound = new btCompoundShape(true);
    collisionShapes.push_back(compound);
    btTransform boxPlacement;
    boxPlacement.setIdentity();
    boxPlacement.setOrigin(chassisBoxOffset);
    compound->addChildShape(boxPlacement, chassisBox);

    // The real pose comes from resetVehicle; this only seeds the body.
    btTransform seed;
    seed.setIdentity();
    seed.setOrigin(start);
    chassisBody = createRigidBody(chassisMass, seed, compound);
}

void BulletVehicle::buildWheels()
{
    vehicleRaycaster = new GroundRaycaster(dynamicsWorld, chassisBody);
    raycastVehicle = new btRaycastVehicle(vehicleTuning, chassisBody, vehicleRaycaster);
    chassisBody->setActivationState(DISABLE_DEACTIVATION);
    dynamicsWorld->addVehicle(raycastVehicle);
    raycastVehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward

    const btVector3 wheelDirection(0, -1, 0);
    const btVector3 wheelAxle(-1, 0, 0);
    const double side = 0.5 - 0.3 * double(wheelWidth);
    const double front = 1.0 - double(wheelRadius);
    struct WheelPlace {
        double x, z;
        bool isFront;
    };
    // Front wheels first: the update drives and steers wheels 0 and 1.
    const WheelPlace places[] = {{side, front, true}, {-side, front, true}, {-side, -front, false}, {side, -front, false}};
    for (const WheelPlace& place : places) {
        const btVector3 connection(btScalar(place.x), 1.0f, btScalar(place.z));
        raycastVehicle->addWheel(connection, wheelDirection, wheelAxle, suspensionRestLength, wheelRadius,
                                 vehicleTuning, place.isFront);
    }
    for (int i = 0; i < raycastVehicle->getNumWheels(); ++i) {
        btWheelInfo& wheel = raycastVehicle->getWheelInfo(i);
        wheel.m_suspensionStiffness = suspensionStiffness;
        wheel.m_wheelsDampingRelaxation = suspensionDamping;
        wheel.m_wheelsDampingCompression = suspensionCompression;
        wheel.m_frictionSlip = wheelFriction;
        wheel.m_rollInfluence = rollInfluence;
    }
}

void BulletVehicle::resetVehicle()
{
    // Facing scene -x: a quarter turn right about the physics up axis.
    const Quat q = glm::rotate(Quat(1.0f, 0.0f, 0.0f, 0.0f), glm::radians(-90.0f), Vec3(0.0f, 1.0f, 0.0f));
    btTransform pose;
    pose.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    pose.setOrigin(start);
    placeChassis(pose);
}

void BulletVehicle::placeChassis(const btTransform& pose)
{
    chassisBody->setCenterOfMassTransform(pose);
    // The motion state is what the update reads back; without this it would
    // show the pose from before the reset until the next step.
    if (chassisBody->getMotionState())
        chassisBody->getMotionState()->setWorldTransform(pose);
    const btVector3 zero(0, 0, 0);
    chassisBody->setLinearVelocity(zero);
    chassisBody->setAngularVelocity(zero);
    chassisBody->setInterpolationLinearVelocity(zero);
    chassisBody->setInterpolationAngularVelocity(zero);
    dynamicsWorld->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        chassisBody->getBroadphaseHandle(), dynamicsWorld->getDispatcher());

    if (!raycastVehicle)
        return;
    raycastVehicle->resetSuspension();
    for (int i = 0; i < raycastVehicle->getNumWheels(); ++i)
        raycastVehicle->updateWheelTransform(i, true);
}

btRigidBody* BulletVehicle::createRigidBody(float mass, const btTransform& startTransform, btCollisionShape* shape)
{
    if (shape && shape->getShapeType() == INVALID_SHAPE_PROXYTYPE) {
        std::cerr << "(!shape || shape->getShapeType() != INVALID_SHAPE_PROXYTYPE)" << std::endl;
        std::abort();
    }
    btVector3 localInertia(0, 0, 0);
    if (mass != 0.0f)
        shape->calculateLocalInertia(mass, localInertia);

    btDefaultMotionState* motionState = new btDefaultMotionState(startTransform);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, localInertia);
    btRigidBody* body = new btRigidBody(info);
    body->setContactProcessingThreshold(contactProcessingThreshold);
    dynamicsWorld->addRigidBody(body);
    return body;
}
