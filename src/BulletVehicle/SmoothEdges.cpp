#include "BulletVehicle/SmoothEdges.h"
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <system_error>

namespace {

// Bullet calls this for every new contact with a body that asks for it;
// the mesh may be either of the pair.
bool adjustEdgeContact(btManifoldPoint& contact, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                       const btCollisionObjectWrapper* wrap1, int part1, int index1)
{
    if (wrap0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(contact, wrap0, wrap1, part0, index0);
    else
        btAdjustInternalEdgeContacts(contact, wrap1, wrap0, part1, index1);
    return true;
}

}  // namespace

InnerEdges::InnerEdges(btBvhTriangleMeshShape& shape_, btCollisionObject& body, btDynamicsWorld& world_)
    : shape(shape_), world(world_)
{
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    gContactAddedCallback = adjustEdgeContact;
    // The finder only reads the mesh and its tree, as the main thread's ray
    // tests do meanwhile, and writes nothing but the map.
    world.setInternalTickCallback(waitBeforeStep, this, true);
    try {
        finder = std::thread([this] { btGenerateInternalEdgeInfo(&shape, &map); });
    } catch (const std::system_error&) {
        btGenerateInternalEdgeInfo(&shape, &map);  // no thread to spare: here and now
    }
}

InnerEdges::~InnerEdges()
{
    wait();
    if (shape.getTriangleInfoMap() == &map)
        shape.setTriangleInfoMap(nullptr);
    if (world.getWorldUserInfo() == this)
        world.setInternalTickCallback(nullptr, nullptr, true);
}

void InnerEdges::wait()
{
    if (finder.joinable())
        finder.join();
}

void InnerEdges::waitBeforeStep(btDynamicsWorld* world, btScalar)
{
    static_cast<InnerEdges*>(world->getWorldUserInfo())->wait();
}
