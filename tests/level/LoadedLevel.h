/*
 * Holds one track in memory so that tests can ask about its objects, lights and geometry without a
 * window. The constructor does all the reading: the scene comes first because it gives each object
 * the material and mesh names that the next two readers need. The lookups then hand out pointers
 * into that data, and the static helpers turn an object's placement and faces into scene
 * coordinates.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Math.h"
#include "drawables/GraficObject.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/MaterialFile.h"
#include "scene/ObjFile.h"
#include "drawables/SceneDrawables.h"
#include "scene/SceneFile.h"
#include "support/CaptureStreams.h"
#include "support/TempDir.h"

#include "level/LevelData.h"

namespace level {

// A shipped track read with the game's own readers: the scene, and every
// object's material and mesh (no GL needed). Track 1 unless named.
struct LoadedLevel {
    Camera camera;
    std::vector<Light> lights;
    std::vector<std::unique_ptr<GraficObject>> objects;
    Vec4 ambient{0.0f};

    explicit LoadedLevel(const std::string& scenePath = "Scene/track1.scene")
    {
        // The scene, material and mesh paths are all relative, so this has to stay in force until
        // the last mesh is read.
        ScopedChdir inRepo(sourceDir());
        CaptureStreams quiet;
        SceneFile scene(scenePath);
        // Both containers get their size from the scene's counts first; the reader receives the
        // lights as a bare pointer and could not grow them.
        lights.resize(scene.lightCount);
        objects.resize(scene.sceneObjectCount);
        readSceneDrawables(scene, camera, lights.data(), objects, ambient);
        for (auto& object : objects) {
            MaterialFile("Materials/" + object->materialName + ".material").read(object->material);
            ObjFile mesh("Objects/" + object->mesh() + ".obj");
            object->vertices.resize(mesh.vertexCount);
            object->normals.resize(mesh.normalCount);
            object->uvs.resize(mesh.uvCount);
            object->faces.resize(mesh.faceCount);
            mesh.read(object->vertices, object->normals, object->uvs, object->faces);
        }
    }

    // Returns the first object of that name, or null. The level owns the object, so the pointer
    // must not outlive it.
    const GraficObject* find(const std::string& name) const
    {
        for (const auto& object : objects)
            if (object->name == name)
                return object.get();
        return nullptr;
    }

    const Light* light(const std::string& name) const
    {
        for (const Light& l : lights)
            if (l.name == name)
                return &l;
        return nullptr;
    }

    // Placement as the game rebuilds it from the quaternion: T * R(q) * S.
    static Mat4 placement(const GraficObject& o)
    {
        // The rightmost factor acts first. With size 2, a quarter turn about z and position (10,
        // 0, 0), the vertex (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and then (10, 2, 0).
        return glm::translate(Mat4(1.0f), o.position) * glm::mat4_cast(o.orientation) *
               glm::scale(Mat4(1.0f), o.size);
    }

    // Triangles of an object in scene coordinates.
    static std::vector<std::array<Vec3, 3>> worldTriangles(const GraficObject& o)
    {
        Mat4 m = placement(o);
        std::vector<std::array<Vec3, 3>> result;
        for (const ObjFace& f : o.faces) {
            std::array<Vec3, 3> t;
            // Entries 0, 3 and 6 of a face are the corners' vertex numbers. OBJ counts from 1, so
            // number 1 is vertices[0].
            for (int k = 0; k < 3; ++k)
                t[k] = Vec3(m * Vec4(o.vertices[f[3 * k] - 1], 1.0f));
            result.push_back(t);
        }
        return result;
    }
};

}  // namespace level
