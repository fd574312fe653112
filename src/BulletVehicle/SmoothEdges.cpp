#include "BulletVehicle/SmoothEdges.h"
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <signal.h>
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

// Bullet's hook is one global; races on several threads set it once.
void installEdgeContactHook()
{
    static const bool installed = (gContactAddedCallback = adjustEdgeContact, true);
    (void)installed;
}

}  // namespace

InnerEdges::InnerEdges(btBvhTriangleMeshShape& shape_) : shape(shape_)
{
    // The finder only reads the mesh and its tree, as the main thread's ray
    // tests do meanwhile, and writes nothing but the map. It takes none of
    // the process' signals (a thread inherits its creator's mask): a program
    // that waits for SIGTERM on a thread of its own, as the server does, blocks
    // it only after its levels, and so their finders, are under way.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        finder = std::thread([this] { btGenerateInternalEdgeInfo(&shape, &map); });
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    } catch (const std::system_error&) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        btGenerateInternalEdgeInfo(&shape, &map);  // no thread to spare: here and now
        found = true;
    }
}

InnerEdges::~InnerEdges()
{
    wait();
    if (shape.getTriangleInfoMap() == &map)
        shape.setTriangleInfoMap(nullptr);
}

void InnerEdges::wait() const
{
    // Every step asks: once the map is complete this is one load.
    if (found.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(joining);
    if (finder.joinable())
        finder.join();
    found.store(true, std::memory_order_release);
}

SmoothContacts::SmoothContacts(const InnerEdges& edges_, btCollisionObject& body, btDynamicsWorld& world_)
    : edges(edges_), world(world_)
{
    installEdgeContactHook();
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    world.setInternalTickCallback(waitBeforeStep, this, true);
}

SmoothContacts::~SmoothContacts()
{
    if (world.getWorldUserInfo() == this)
        world.setInternalTickCallback(nullptr, nullptr, true);
}

void SmoothContacts::waitBeforeStep(btDynamicsWorld* world, btScalar)
{
    static_cast<SmoothContacts*>(world->getWorldUserInfo())->edges.wait();
}
