/*
 * Builds boxes, cone frustums and spheres as triangle meshes, and makes the matrices that place
 * them. Corners are listed counter-clockwise as seen from outside, because the winding decides
 * which faces are visible. Texture coordinates fill the rectangle given by the caller, so parts of
 * different material can share one texture.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr double pi = 3.14159265358979323846;

// Blends x and y with separate weights, so a point of the unit square lands in the same relative
// place of the rectangle a to b.
V2 lerp2(const V2& a, const V2& b, const V2& t) { return a + (b - a) * t; }

}  // namespace

Mesh box(const V3& low, const V3& high, const V2& uv0, const V2& uv1)
{
    Mesh mesh;
    // Corners start at the one that gets uv0 and go round to uv1 at the third. The empty normals
    // are filled in by flatQuad. low must be below high on each axis, or faces turn inward.
    auto face = [&](V3 a, V3 b, V3 c, V3 d) {
        mesh.flatQuad({a, uv0, {}}, {b, V2(uv1.x, uv0.y), {}}, {c, uv1, {}}, {d, V2(uv0.x, uv1.y), {}});
    };
    const V3 l = low, h = high;
    face({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z});  // -y
    face({h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z});  // +x
    face({h.x, h.y, l.z}, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {h.x, h.y, h.z});  // +y
    face({l.x, h.y, l.z}, {l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z});  // -x
    face({l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z});  // top
    face({l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, {l.x, l.y, l.z});  // bottom
    return mesh;
}

Mesh prism(double r0, double r1, double z0, double z1, int sides, const V2& uv0, const V2& uv1)
{
    Mesh mesh;
    // The upward part of a side normal whose outward part is 1. With r0 2, r1 0 and height 4 it is
    // 0.5, perpendicular to a side that goes in by 2 while rising 4. The two heights must differ.
    double slope = (r0 - r1) / (z1 - z0);
    for (int k = 0; k < sides; ++k) {
        double a0 = 2.0 * pi * k / sides, a1 = 2.0 * pi * (k + 1) / sides;
        V3 d0(std::cos(a0), std::sin(a0), 0.0), d1(std::cos(a1), std::sin(a1), 0.0);
        V3 n0 = glm::normalize(d0 + V3(0, 0, slope)), n1 = glm::normalize(d1 + V3(0, 0, slope));
        // The last side ends at u 1 and does not return to 0, so the texture closes without
        // running backwards.
        double u0 = double(k) / sides, u1 = double(k + 1) / sides;
        Vertex b0{d0 * r0 + V3(0, 0, z0), lerp2(uv0, uv1, V2(u0, 0)), n0};
        Vertex b1{d1 * r0 + V3(0, 0, z0), lerp2(uv0, uv1, V2(u1, 0)), n1};
        Vertex t1{d1 * r1 + V3(0, 0, z1), lerp2(uv0, uv1, V2(u1, 1)), n1};
        Vertex t0{d0 * r1 + V3(0, 0, z1), lerp2(uv0, uv1, V2(u0, 1)), n0};
        if (r1 > 0.0) {
            mesh.quad(b0, b1, t1, t0);
            Vertex c{V3(0, 0, z1), lerp2(uv0, uv1, V2(0.5)), V3(0, 0, 1)};
            // The side quad already holds copies of these corners, so their normals can be changed
            // for the lid.
            t0.n = t1.n = V3(0, 0, 1);
            mesh.triangle(c, t0, t1);
        } else {
            // At a point the upper corners coincide and a quad would contain an empty triangle.
            // Each side gets its own tip instead, with a normal and u midway between its edges.
            Vertex apex{V3(0, 0, z1), lerp2(uv0, uv1, V2((u0 + u1) / 2, 1)), glm::normalize(n0 + n1)};
            mesh.triangle(b0, b1, apex);
        }
        Vertex c{V3(0, 0, z0), lerp2(uv0, uv1, V2(0.5)), V3(0, 0, -1)};
        b0.n = b1.n = V3(0, 0, -1);
        // b1 comes before b0 so that the base faces down.
        mesh.triangle(c, b1, b0);
    }
    return mesh;
}

Mesh sphere(int level, const V2& uv0, const V2& uv1)
{
    // The golden ratio: with it the twelve points below are the corners of a regular icosahedron.
    const double t = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<V3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (V3& p : points)
        p = glm::normalize(p);
    // Each pass splits a triangle into four and pushes the new points out to radius 1: level 0 has
    // 20 triangles, level 1 has 80.
    for (int l = 0; l < level; ++l) {
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            // Neighbouring faces meet an edge in opposite directions, such as 3-8 and 8-3. Sorting
            // gives both the same key, so they share one middle point. The key refers to a and b
            // and must not outlive this call.
            auto key = std::minmax(a, b);
            auto it = middles.find(key);
            if (it != middles.end())
                return it->second;
            points.push_back(glm::normalize(points[a] + points[b]));
            middles[key] = int(points.size()) - 1;
            return int(points.size()) - 1;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& f : faces) {
            int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            // Three corner triangles and the middle one, all wound like the face they replace.
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = finer;
    }
    Mesh mesh;
    for (const auto& f : faces) {
        Vertex v[3];
        for (int k = 0; k < 3; ++k) {
            const V3& p = points[f[k]];
            // Planar projection from above keeps seams out of the texture.
            V2 uv(0.5 + 0.5 * p.x, 0.5 + 0.5 * p.y);
            // On a unit sphere the position is also the normal. Points straight above each other
            // get the same texture spot.
            v[k] = {p, lerp2(uv0, uv1, uv), p};
        }
        mesh.triangle(v[0], v[1], v[2]);
    }
    return mesh;
}

// In a product of these matrices the rightmost acts first, so scaling goes to the right of
// rotation, and translation to the left of both.
M4 translation(const V3& offset) { return glm::translate(M4(1.0), offset); }
M4 scaling(const V3& factors) { return glm::scale(M4(1.0), factors); }
M4 rotationZ(double degrees) { return glm::rotate(M4(1.0), glm::radians(degrees), V3(0, 0, 1)); }
M4 rotationX(double degrees) { return glm::rotate(M4(1.0), glm::radians(degrees), V3(1, 0, 0)); }
M4 rotationY(double degrees) { return glm::rotate(M4(1.0), glm::radians(degrees), V3(0, 1, 0)); }
