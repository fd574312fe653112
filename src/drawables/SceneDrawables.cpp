/*
 * Turns the objects read from a scene file into drawables, picking the class by material name and
 * moving the descriptions' strings across. The drawables come out placed but not finished: mesh,
 * texture and buffer are still to be loaded.
 */
#include "drawables/SceneDrawables.h"
#include "drawables/CollisionOnly.h"
#include "drawables/GraficObject.h"
#include "drawables/Hud.h"
#include "drawables/PhongShaded.h"
#include "drawables/Skybox.h"
#include "scene/SceneFile.h"

namespace {

std::unique_ptr<GraficObject> emptyDrawableFor(const std::string& materialName)
{
    if (materialName == "skybox") {
        auto sky = std::make_unique<Skybox>();
        sky->skyLight = 1.0f;
        return sky;
    }
    if (materialName == "hud")
        return std::make_unique<Hud>();
    if (materialName == "kollision")
        return std::make_unique<CollisionOnly>();
    // The comparisons are exact, so a name like "Skybox" lands here as well.
    return std::make_unique<PhongShaded>();
}

}  // namespace

std::unique_ptr<GraficObject> drawableFor(SceneObject read)
{
    // The kind is chosen first, because the next lines move materialName out of read.
    std::unique_ptr<GraficObject> drawable = emptyDrawableFor(read.materialName);
    GraficObject& object = *drawable;
    object.materialName = std::move(read.materialName);
    object.name = std::move(read.name);
    object.meshName = std::move(read.mesh);
    object.position = read.position;
    object.rotation = read.rotation;
    object.size = read.size;
    object.orientation = read.orientation;
    return drawable;
}

void readSceneDrawables(SceneFile& scene, Camera& camera, Light* lights,
                        std::vector<std::unique_ptr<GraficObject>>& drawables, Vec4& ambient)
{
    scene.read(camera, lights, ambient);
    // Only grows: slots past sceneObjectCount keep the drawables they held.
    if (drawables.size() < static_cast<size_t>(scene.sceneObjectCount))
        drawables.resize(scene.sceneObjectCount);
    std::vector<SceneObject> objects = scene.readObjects();
    for (int32_t i = 0; i < scene.sceneObjectCount; ++i)
        drawables[i] = drawableFor(std::move(objects[i]));
}
