/*
 * Writes the input to a scene file, reads it back as a whole scene, and aborts if the finished
 * read left a drawable slot empty.
 */
#include <cstdlib>
#include <memory>
#include <vector>
#include "FuzzInput.h"
#include "drawables/GraficObject.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "drawables/SceneDrawables.h"
#include "scene/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size, ".scene");
    runReader([&] {
        SceneFile file(path);
        // Sized from the counts, as world construction does.
        Camera camera;
        std::vector<Light> lights(file.lightCount);
        std::vector<std::unique_ptr<GraficObject>> drawables(file.sceneObjectCount);
        Vec4 ambient(0.0f);
        // The lights go in as a bare pointer without a length, so only file.lightCount bounds what
        // may be written there.
        readSceneDrawables(file, camera, lights.data(), drawables, ambient);
        for (const auto& drawable : drawables)
            if (!drawable)
                abort();
    });
    return 0;
}
