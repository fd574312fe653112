#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "Math.h"
#include "scene/AttribFile.h"

// One triangle: position, texture-coordinate and normal index of each corner,
// counted from 1 as written in the file.
using ObjFace = std::array<int32_t, 9>;

// Reader of the game's Wavefront OBJ subset (v, vn, vt, f with p/t/n corners).
class ObjFile : public AttribFile {
public:
    // quiet: nothing on the console (a level loaded without a window).
    explicit ObjFile(const std::string& path, bool quiet = false);

    // Fills the arrays, each at least as long as its count. Rejects a face whose
    // index lies outside 1 .. count of its kind.
    void read(std::vector<Vec3>& positions, std::vector<Vec3>& normals,
              std::vector<Vec2>& uvs, std::vector<ObjFace>& faces);

    int32_t vertexCount = 0;
    int32_t normalCount = 0;
    int32_t uvCount = 0;
    int32_t faceCount = 0;

private:
    bool quiet = false;

    // Throws a string naming the file when an index lies outside 1 .. its count.
    void checkFaceIndices(const std::vector<ObjFace>& faces) const;
};
