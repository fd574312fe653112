#include <cstdlib>
#include "FuzzInput.h"
#include "scene/ObjFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size, ".obj");
    runReader([&] {
        ObjFile file(path);
        // Sized from the counts, as the drawable does.
        std::vector<Vec3> positions(file.vertexCount), normals(file.normalCount);
        std::vector<Vec2> uvs(file.uvCount);
        std::vector<ObjFace> faces(file.faceCount);
        file.read(positions, normals, uvs, faces);
        // A mesh that reads must be safe to index the way the drawable does.
        const size_t sizes[3] = {positions.size(), uvs.size(), normals.size()};
        for (const ObjFace& face : faces)
            for (int entry = 0; entry < 9; ++entry)
                if (face[entry] < 1 || static_cast<size_t>(face[entry]) > sizes[entry % 3])
                    abort();
    });
    return 0;
}
