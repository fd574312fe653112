#include "BulletVehicle/TrackCollision.h"

TrackCollision::TrackCollision(const std::vector<btVector3>& triangles)
    : triangleMesh(std::make_unique<btTriangleMesh>(true, true))
{
    // Sized once: grown by doubling, the arrays would leave up to half their
    // size unused and their outgrown copies behind in the heap.
    const int triangleCount = int(triangles.size() / 3);
    triangleMesh->preallocateVertices(3 * triangleCount);
    triangleMesh->preallocateIndices(3 * triangleCount);
    for (int i = 0; i < triangleCount; ++i)
        triangleMesh->addTriangle(triangles[3 * i], triangles[3 * i + 1], triangles[3 * i + 2], false);  // no welding
    bvhShape = std::make_unique<btBvhTriangleMeshShape>(triangleMesh.get(), true, true);
    innerEdges = std::make_unique<InnerEdges>(*bvhShape);
}

TrackCollision::~TrackCollision()
{
    innerEdges.reset();
    bvhShape.reset();
}
