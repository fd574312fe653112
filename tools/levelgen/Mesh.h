#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

using V2 = glm::dvec2;
using V3 = glm::dvec3;
using M4 = glm::dmat4;

struct Vertex {
    V3 p{0.0};
    V2 uv{0.0};
    V3 n{0.0, 0.0, 1.0};
};

// A triangle soup that is written as the game's OBJ subset. Front faces are
// counter-clockwise, as the game culls back faces.
class Mesh {
public:
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // a, b, c, d counter-clockwise
    void quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    // Same, with the face normal for every corner (hard edges).
    void flatTriangle(Vertex a, Vertex b, Vertex c);
    void flatQuad(Vertex a, Vertex b, Vertex c, Vertex d);
    // Adds another mesh moved by transform (normals follow the rotation).
    void append(const Mesh& other, const M4& transform);

    size_t triangleCount() const { return triangles.size(); }
    // Positions, texture coordinates and normals are shared where their
    // written text is equal, which keeps the files small.
    std::string objText(const std::string& title) const;

    std::vector<std::array<Vertex, 3>> triangles;
};

V3 faceNormal(const V3& a, const V3& b, const V3& c);
