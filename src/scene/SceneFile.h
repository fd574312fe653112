#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Math.h"
#include "scene/AttribFile.h"

struct Camera;

// One object line group of the level file, before anything is made of it.
struct SceneObject {
    std::string name;
    std::string materialName;  // also decides the kind of drawable
    // Its mesh is Objects/<mesh>.obj: the name, unless the level gives the
    // object another mesh ("f<i>n WORD"), as every track does for its road,
    // which is always called "track".
    std::string mesh;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // degrees
    Vec3 size{0.0f};
    Quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
};
class Light;

// Reader of the level file: ambient colour, camera, lights and scene objects.
class SceneFile : public AttribFile {
public:
    // quiet: nothing on the console (a level loaded without a window).
    explicit SceneFile(const std::string& path, bool quiet = false);

    // The ambient colour, the camera's start and the lights; lights holds
    // lightCount lights. The objects are readObjects' (the drawables make
    // theirs of them, see SceneDrawables.h).
    void read(Camera& camera, Light* lights, Vec4& ambient);

    // The objects alone, in file order, for a level without a window.
    std::vector<SceneObject> readObjects();

    int32_t lightCount = 0;        // lines starting with l, div 7
    int32_t sceneObjectCount = 0;  // lines starting with o, div 6

private:
    // count numbers under key into the first components; the others stay zero,
    // but for the fourth, which is last.
    Vec4 readVector(const std::string& key, int count, float last = 0.0f);
};
