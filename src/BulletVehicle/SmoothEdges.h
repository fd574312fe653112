#pragma once
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <thread>

class btBvhTriangleMeshShape;
class btCollisionObject;
class btDynamicsWorld;

// A body sliding over a triangle mesh can catch on the edge between two
// neighbouring triangles of one flat or gently bent surface, and the contact
// there pushes back and up: a snail scraping along a wall was thrown into the
// air at a seam. This records which edges are inner edges of the mesh and
// makes contacts at them use the surface's own normal.
//
// Finding them takes the shipped level some 50 ms, so it runs on a thread of
// its own while the game draws its first frame; only contacts read the map,
// and the world's first step waits for it. Shape, body and world must outlive
// this object; when it goes, the shape and the world forget it.
class InnerEdges {
public:
    InnerEdges(btBvhTriangleMeshShape& shape, btCollisionObject& body, btDynamicsWorld& world);
    ~InnerEdges();
    InnerEdges(const InnerEdges&) = delete;
    InnerEdges& operator=(const InnerEdges&) = delete;

    // Blocks until every inner edge is recorded.
    void wait();

private:
    static void waitBeforeStep(btDynamicsWorld* world, btScalar timeStep);

    btTriangleInfoMap map;
    btBvhTriangleMeshShape& shape;
    btDynamicsWorld& world;
    std::thread finder;
};
