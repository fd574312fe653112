/*
 * Collects triangles with a position, texture coordinate and normal at each corner, and turns them
 * into OBJ text. The adding calls put their corners into one public list, and append copies
 * another mesh into it through a matrix. The text is made by walking that list once: each distinct
 * position, coordinate and normal line gets a number, and the face lines refer to those numbers.
 */
#include "Mesh.h"

#include <map>

#include "Format.h"

namespace {

// Vectors shorter than 1e-12 give straight up, so a triangle without area gets a usable normal and
// not a division by zero.
V3 safeNormalize(const V3& v)
{
    double length = glm::length(v);
    return length > 1e-12 ? v / length : V3(0.0, 0.0, 1.0);
}

// Numbers each distinct line once, in order of first use.
class IndexedLines {
public:
    int index(const std::string& line)
    {
        // OBJ counts from 1, hence size plus one. For a known line emplace changes nothing and
        // returns the old entry.
        auto [it, inserted] = indices.emplace(line, int(lines.size()) + 1);
        if (inserted)
            lines.push_back(line);
        return it->second;
    }
    std::vector<std::string> lines;

private:
    std::map<std::string, int> indices;
};

}  // namespace

V3 faceNormal(const V3& a, const V3& b, const V3& c) { return safeNormalize(glm::cross(b - a, c - a)); }

void Mesh::triangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    triangles.push_back({a, b, c});
}

void Mesh::quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d)
{
    triangle(a, b, c);
    triangle(a, c, d);
}

void Mesh::flatTriangle(Vertex a, Vertex b, Vertex c)
{
    V3 n = faceNormal(a.p, b.p, c.p);
    a.n = b.n = c.n = n;
    triangle(a, b, c);
}

void Mesh::flatQuad(Vertex a, Vertex b, Vertex c, Vertex d)
{
    // The cross product of the diagonals gives one normal for all four corners, even if they are
    // not quite in one plane.
    V3 n = safeNormalize(glm::cross(c.p - a.p, d.p - b.p));
    a.n = b.n = c.n = d.n = n;
    quad(a, b, c, d);
}

void Mesh::append(const Mesh& other, const M4& transform)
{
    // The inverse transpose keeps normals perpendicular under uneven scaling, so transform must be
    // invertible. Corner order is not changed, so a mirroring matrix would turn the faces inside
    // out.
    glm::dmat3 normalMatrix = glm::transpose(glm::inverse(glm::dmat3(transform)));
    for (auto corners : other.triangles) {
        for (Vertex& v : corners) {
            v.p = V3(transform * glm::dvec4(v.p, 1.0));
            v.n = safeNormalize(normalMatrix * v.n);
        }
        triangles.push_back(corners);
    }
}

std::string Mesh::objText(const std::string& title) const
{
    IndexedLines positions, uvs, normals;
    std::vector<std::string> faces;
    for (const auto& corners : triangles) {
        std::string face = "f";
        for (const Vertex& v : corners) {
            V3 n = safeNormalize(v.n);
            int p = positions.index("v " + nums({v.p.x, v.p.y, v.p.z}));
            int t = uvs.index("vt " + nums({v.uv.x, v.uv.y}));
            int q = normals.index("vn " + nums({n.x, n.y, n.z}));
            face += " " + std::to_string(p) + "/" + std::to_string(t) + "/" + std::to_string(q);
        }
        faces.push_back(face);
    }
    TextFile file;
    file.line("# " + title);
    for (const auto* block : {&positions.lines, &uvs.lines, &normals.lines, &faces})
        for (const std::string& line : *block)
            file.line(line);
    std::string bytes;
    for (const std::string& line : file.lines())
        bytes += line + "\r\n";
    return bytes;
}
