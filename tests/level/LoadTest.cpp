// The whole level loads with the game's readers and has what the world needs.
#include <gtest/gtest.h>

#include "level/LoadedLevel.h"

using namespace level;

TEST(LevelLoad, EveryObjectOfEveryTrackHasItsMeshMaterialAndTexture)
{
    for (const std::string& stem : trackStems()) {
        SCOPED_TRACE(stem);
        LoadedLevel level("Scene/" + stem + ".scene");
        ASSERT_FALSE(level.objects.empty());
        for (const auto& object : level.objects) {
            EXPECT_GT(object->faces.size(), 0u) << object->name;
            if (object->materialName == "kollision")
                continue;  // never drawn
            // Phong materials multiply the texel: without a texture they draw black.
            const std::string& texture = object->material.textureNames[1];
            ASSERT_FALSE(texture.empty()) << object->name << " names no texture";
            EXPECT_TRUE(fs::exists(sourceDir() / "Textures" / texture)) << texture;
            EXPECT_GT(object->material.color.a, 0.0f) << object->name << " would be invisible";
        }
    }
}

TEST(LevelLoad, HasTheObjectsAndLightsTheWorldRequires)
{
    LoadedLevel level;
    for (const char* name : {"player", "track", "skybox", "hud_back", "hud_skala", "hud_zeiger", "hud_turbo"})
        EXPECT_NE(level.find(name), nullptr) << name;
    EXPECT_EQ(level.find("skybox")->materialName, "skybox");
    ASSERT_GE(level.lights.size(), 2u);
    // The Phong pass takes the point light from light 1 and the sun's position from light 2.
    EXPECT_EQ(level.lights[0].name, "lamp1");
    EXPECT_EQ(level.lights[1].name, "sun");

    // The HUD comes last, all four pieces share one material.
    size_t firstHud = level.objects.size() - 4;
    for (size_t i = 0; i < level.objects.size(); ++i) {
        bool hud = level.objects[i]->name.rfind("hud", 0) == 0;
        EXPECT_EQ(hud, i >= firstHud) << level.objects[i]->name;
        EXPECT_EQ(hud, level.objects[i]->materialName == "hud") << level.objects[i]->name;
    }
}

TEST(LevelLoad, FontMeshAddressesGlyphZero)
{
    ScopedChdir inRepo(sourceDir());
    CaptureStreams quiet;
    Material material;
    MaterialFile("Materials/char.material").read(material);
    EXPECT_EQ(material.textureNames[1], "font.tga");
    ObjFile mesh("Objects/char.obj");
    std::vector<Vec3> positions(mesh.vertexCount), normals(mesh.normalCount);
    std::vector<Vec2> uvs(mesh.uvCount);
    std::vector<ObjFace> faces(mesh.faceCount);
    mesh.read(positions, normals, uvs, faces);
    ASSERT_EQ(faces.size(), 2u);
    // The top-left cell of the 16 x 16 grid, one character advance (0.14) wide.
    for (const Vec2& uv : uvs) {
        EXPECT_TRUE(uv.x == 0.0f || uv.x == 0.0625f) << uv.x;
        EXPECT_TRUE(uv.y == 0.9375f || uv.y == 1.0f) << uv.y;
    }
    float minX = 1e9f, maxX = -1e9f;
    for (const Vec3& p : positions) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(maxX - minX, 0.14f, 1e-6f);
}
