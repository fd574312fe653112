#pragma once
#include <memory>

class btBvhTriangleMeshShape;
class btCollisionObject;
struct btTriangleInfoMap;

// A body sliding over a triangle mesh can catch on the edge between two
// neighbouring triangles of one flat or gently bent surface, and the contact
// there pushes back and up: a snail scraping along a wall was thrown into the
// air at a seam. This records which edges are inner edges of the mesh and
// makes contacts at them use the surface's own normal. The returned map
// belongs to the shape and must outlive it.
std::unique_ptr<btTriangleInfoMap> smoothInnerEdges(btBvhTriangleMeshShape& shape, btCollisionObject& body);
