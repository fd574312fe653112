#pragma once
#include <memory>
#include <vector>
#include "Math.h"

class SceneFile;
struct SceneObject;
struct Camera;
class Light;
class GraficObject;

// The drawable a scene object becomes, placed as the scene says; its kind
// follows the material name: "skybox", "hud", "kollision" (never drawn), and
// anything else a lit mesh.
std::unique_ptr<GraficObject> drawableFor(SceneObject object);

// The whole scene file read for play: lights holds lightCount lights; drawables
// at least sceneObjectCount entries, of which the first sceneObjectCount are
// replaced by the objects' drawables.
void readSceneDrawables(SceneFile& scene, Camera& camera, Light* lights,
                        std::vector<std::unique_ptr<GraficObject>>& drawables, Vec4& ambient);
