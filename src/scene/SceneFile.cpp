#include "scene/SceneFile.h"
#include <iostream>
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/LineRules.h"

namespace {

template <typename Owner>
struct VectorKey {
    const char* key;
    Vec3 Owner::*field;
};

constexpr VectorKey<Camera> cameraKeys[] = {
    {"ct", &Camera::position}, {"cr", &Camera::rotation}, {"cs", &Camera::scale}};
constexpr VectorKey<Light> lightKeys[] = {
    {"t", &Light::position}, {"r", &Light::rotation}, {"s", &Light::size}};

}  // namespace

SceneFile::SceneFile(const std::string& path, bool quiet) : AttribFile(path, quiet ? nullptr : "Open Scene: ")
{
    // Every light is seven lines starting with l, every object six starting with o.
    size_t lightLines = 0;
    size_t objectLines = 0;
    scan([&](std::string_view line) {
        if (lineHasKey(line, "l"))
            ++lightLines;
        else if (lineHasKey(line, "o"))
            ++objectLines;
    });
    lightCount = static_cast<int32_t>(lightLines / 7);
    sceneObjectCount = static_cast<int32_t>(objectLines / 6);
}

// Zeros first, so a missing key reads as zeros.
Vec4 SceneFile::readVector(const std::string& key, int count, float last)
{
    double values[4] = {0.0, 0.0, 0.0, last};
    readAttrib(key, count, values);
    return Vec4(values[0], values[1], values[2], values[3]);
}

void SceneFile::read(Camera& camera, Light* lights, Vec4& ambient)
{
    std::cout << "reading Scene: " << path << std::endl;
    ambient = readVector("amb", 3, 1.0f);
    for (const auto& entry : cameraKeys)
        camera.*entry.field = Vec3(readVector(entry.key, 3));

    for (int32_t i = 1; i <= lightCount; ++i) {
        Light& light = lights[i - 1];
        const std::string prefix = "l" + std::to_string(i);
        std::string word;
        readString(prefix + "n", word);
        light.name = word;
        for (const auto& entry : lightKeys)
            light.*entry.field = Vec3(readVector(prefix + entry.key, 3));
        light.color = readVector(prefix + "c", 3, 1.0f);
        light.paramE = readVector(prefix + "e", 1).x;
        light.paramD = readVector(prefix + "d", 1).x;
    }
}

std::vector<SceneObject> SceneFile::readObjects()
{
    std::vector<SceneObject> objects(sceneObjectCount);
    for (int32_t i = 1; i <= sceneObjectCount; ++i) {
        const std::string prefix = "o" + std::to_string(i);
        SceneObject& object = objects[i - 1];
        std::string word;
        readString(prefix + "m", word);
        object.materialName = word;
        // Not emptied: an entry without a name line is named after its material.
        readString(prefix + "n", word);
        object.name = word;
        // Lines starting with f are no object's lines, so the counts stay as they are.
        std::string mesh = object.name;
        readString("f" + std::to_string(i) + "n", mesh);
        object.mesh = mesh;
        object.position = Vec3(readVector(prefix + "t", 3));
        object.rotation = Vec3(readVector(prefix + "r", 3));
        object.size = Vec3(readVector(prefix + "s", 3));
        // Written w x y z.
        Vec4 wxyz = readVector(prefix + "qr", 4);
        object.orientation = Quat(wxyz[0], wxyz[1], wxyz[2], wxyz[3]);
    }
    return objects;
}
