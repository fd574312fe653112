#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/WorldConstruction.h"
#include "game/WorldParts.h"
#include "game/LapTiming.h"
#include "race/Laps.h"

// A drawable that is only a mesh: no files, no GL.
class MeshObject : public GraficObject {
public:
    using Triangle = std::array<Vec3, 3>;

    MeshObject(const std::string& name_, const Vec3& position_, const std::vector<Triangle>& triangles = {})
    {
        name = name_;
        position = position_;
        size = Vec3(1.0f);
        for (const Triangle& triangle : triangles) {
            ObjFace face{};
            for (int corner = 0; corner < 3; ++corner) {
                vertices.push_back(triangle[corner]);
                face[corner * 3] = int32_t(vertices.size());
                face[corner * 3 + 1] = 1;
                face[corner * 3 + 2] = 1;
            }
            faces.push_back(face);
        }
        vertexCount = int32_t(vertices.size());
        faceCount = int32_t(faces.size());
        uvs = {Vec2(0.0f)};
        uvCount = 1;
        normals = {Vec3(0.0f, 0.0f, 1.0f)};
        normalCount = 1;
        rebuildModelMatrix();
    }

    void render() override {}
    void renderDepth(ShaderProgram*, const Mat4&, const Mat4&) override {}
    void renderBlur() override {}
    int renderBlurCulled() override { return 0; }
};

// One tick's lap rules and lap texts for a snail moved from previous to current.
inline TickReport stepLaps(World& world, const Vec3& previous, const Vec3& current)
{
    TickReport report;
    lapStep(world, previous, current, report);
    showLaps(world, report);
    return report;
}

// A flat rectangle at scene height z, seen from above.
inline std::vector<MeshObject::Triangle> flatRectangle(float minX, float minY, float maxX, float maxY, float z = 0.0f)
{
    const Vec3 a(minX, minY, z), b(maxX, minY, z), c(maxX, maxY, z), d(minX, maxY, z);
    return {{a, b, c}, {a, c, d}};
}

// The smallest world the frame update runs on: a flat track of
// trackHalfSize around the origin, the snail at start, the HUD pieces, two
// lights, a camera and the six texts. Hand-made objects take the place of the
// scene file and need no GL; the rest is built by the game's own steps.
class TestWorld : public World {
public:
    explicit TestWorld(const Vec3& start = Vec3(0.0f, 0.0f, 0.5f), float trackHalfSize = 100.0f,
                       std::vector<std::unique_ptr<GraficObject>> extraObjects = {})
    {
        resetRenderOptions();
        aspect = 4.0f / 3.0f;
        ownedCamera = std::make_unique<Camera>();
        ownedCamera->position = Vec3(0.0f, 0.0f, 10.0f);
        baseAmbientColor = Vec4(0.4f, 0.4f, 0.4f, 1.0f);
        ownedLights.resize(2);
        ownedLights[0].name = "sun";
        ownedLights[0].position = Vec3(0.0f, -50.0f, 150.0f);
        ownedLights[1].name = "lamp1";
        ownedLights[1].position = Vec3(0.0f, 0.0f, 20.0f);
        lightCount = 2;

        add("track", std::make_unique<MeshObject>(
                         "track", Vec3(0.0f), flatRectangle(-trackHalfSize, -trackHalfSize, trackHalfSize, trackHalfSize)));
        add("player", std::make_unique<MeshObject>("player", start));
        add("skybox", std::make_unique<Skybox>());
        add("hud_zeiger", std::make_unique<MeshObject>("hud_zeiger", Vec3(1.0f, -0.7f, 0.0f)));
        add("hud_turbo", std::make_unique<MeshObject>("hud_turbo", Vec3(0.8f, -0.7f, 0.0f)));
        add("hud_skala", std::make_unique<MeshObject>("hud_skala", Vec3(1.0f, -0.7f, 0.0f)));
        add("hud_back", std::make_unique<MeshObject>("hud_back", Vec3(1.0f, -0.7f, 0.0f)));
        for (auto& object : extraObjects)
            drawables.push_back(std::move(object));
        drawableCount = int32_t(drawables.size());

        appendHudTexts(*this);
        placeCamera(*this);
        findNamedObjects(*this);
        findLights(*this);
        checkRequiredItems(*this);
        // Track 1's finish line and no gates: every crossing toward -x counts.
        facts.finish = GateLine{Vec2(0.0f, -56.0f), Vec2(0.0f, -41.0f), 0.0f};
        facts.sunFieldOfViewDegrees = 75.0f;
        facts.sunNear = 70.0f;
        facts.sunFar = 288.0f;
        facts.snailHeadingOffsetDegrees = 88.0f;
        buildPhysics(*this);
    }

    Vec3 playerPosition() const { return Vec3(drawable(playerIndex).modelMatrix[3]); }
    const std::string& textOf(int k) const { return text(k).text; }
    btRaycastVehicle& raycast() const { return *vehicle->getRaycastVehicle(); }

private:
    void add(const std::string& name, std::unique_ptr<GraficObject> object)
    {
        object->name = name;
        if (object->size == Vec3(0.0f))
            object->size = Vec3(1.0f);
        object->rebuildModelMatrix();
        drawables.push_back(std::move(object));
    }
};
