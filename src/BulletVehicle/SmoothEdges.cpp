#include "BulletVehicle/SmoothEdges.h"
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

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

std::unique_ptr<btTriangleInfoMap> smoothInnerEdges(btBvhTriangleMeshShape& shape, btCollisionObject& body)
{
    auto edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(&shape, edges.get());
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    gContactAddedCallback = adjustEdgeContact;
    return edges;
}
