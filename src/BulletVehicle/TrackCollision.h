#pragma once
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <memory>
#include <vector>
#include "BulletVehicle/SmoothEdges.h"

// What of a level never moves: its colliding triangles, their BVH and their
// inner edges. Building them is most of a race's construction, so a level
// builds them once and every race of it shares them, on any thread.
//
// Sharing is safe because nothing writes to them after construction: Bullet's
// collision tests and ray casts against a BVH mesh (processAllTriangles,
// performRaycast) only walk the tree and read the vertices through the mesh's
// read-only lock, which touches nothing; the edge map is read by contacts
// only after InnerEdges::wait. Each race keeps its own body for the mesh,
// as a body belongs to one world.
class TrackCollision {
public:
    // triangles: three corners each, in physics axes; copied.
    explicit TrackCollision(const std::vector<btVector3>& triangles);
    ~TrackCollision();
    TrackCollision(const TrackCollision&) = delete;
    TrackCollision& operator=(const TrackCollision&) = delete;

    const btTriangleMesh& mesh() const { return *triangleMesh; }
    // Not const only because Bullet's bodies take their shape so; they do
    // not change it.
    btBvhTriangleMeshShape& shape() const { return *bvhShape; }
    const InnerEdges& edges() const { return *innerEdges; }

private:
    std::unique_ptr<btTriangleMesh> triangleMesh;
    std::unique_ptr<btBvhTriangleMeshShape> bvhShape;
    std::unique_ptr<InnerEdges> innerEdges;  // goes first: its finder reads the shape
};
