#pragma once
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <atomic>
#include <mutex>
#include <thread>

class btBvhTriangleMeshShape;
class btCollisionObject;
class btDynamicsWorld;

// A body sliding over a triangle mesh can catch on the edge between two
// neighbouring triangles of one flat or gently bent surface, and the contact
// there pushes back and up: a snail scraping along a wall was thrown into the
// air at a seam. This records which edges are inner edges of the mesh, for
// contacts at them to use the surface's own normal (SmoothContacts).
//
// Finding them takes the shipped level some 50 ms, so it runs on a thread of
// its own while the game draws its first frame; only contacts read the map,
// and every world's first step waits for it. Once found, the map is only
// read: one set of edges serves every race of a level, on any thread. The
// shape must outlive this object; when it goes, the shape forgets it.
class InnerEdges {
public:
    explicit InnerEdges(btBvhTriangleMeshShape& shape);
    ~InnerEdges();
    InnerEdges(const InnerEdges&) = delete;
    InnerEdges& operator=(const InnerEdges&) = delete;

    // Blocks until every inner edge is recorded. Any thread may call it.
    void wait() const;

private:
    btTriangleInfoMap map;
    btBvhTriangleMeshShape& shape;
    mutable std::mutex joining;
    mutable std::thread finder;
    mutable std::atomic<bool> found{false};
};

// Makes body's contacts with the mesh use its inner edges, and every step of
// world wait for them first. Body and world must outlive this object, the
// edges must outlive the world's last step; when it goes, the world forgets it.
class SmoothContacts {
public:
    SmoothContacts(const InnerEdges& edges, btCollisionObject& body, btDynamicsWorld& world);
    ~SmoothContacts();
    SmoothContacts(const SmoothContacts&) = delete;
    SmoothContacts& operator=(const SmoothContacts&) = delete;

private:
    static void waitBeforeStep(btDynamicsWorld* world, btScalar timeStep);

    const InnerEdges& edges;
    btDynamicsWorld& world;
};
