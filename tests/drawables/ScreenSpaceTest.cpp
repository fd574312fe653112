#include "drawables/Hud.h"
#include "drawables/Skybox.h"
#include "drawables/DrawableFixture.h"

namespace {

Rgba red(int, int)
{
    return {255, 0, 0, 255};
}

// Of 8 texels across, the left 4 fully transparent, the right 4 opaque white:
// wide enough that filtering at the sampled points mixes no neighbours in.
Rgba halfTransparent(int x, int)
{
    return x < 4 ? Rgba{0, 0, 0, 0} : Rgba{255, 255, 255, 255};
}

class ScreenSpaceTest : public DrawableTest {
protected:
    template <typename Drawable>
    std::unique_ptr<Drawable> finished(const std::string& name, const std::string& obj, ShaderProgram* program)
    {
        writeMesh(name, obj);
        auto object = std::make_unique<Drawable>();
        object->name = name;
        object->materialName = name;
        object->size = Vec3(1.0f);
        finishQuietly(*object, world, program);
        return object;
    }

    // The depth of one window pixel: 1 where nothing was drawn since the clear.
    static float depthAt(int x, int y)
    {
        float depth = -1.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    // Window pixel of a HUD point: x is divided by the aspect ratio.
    static Vec4 hudPixel(float x, float y)
    {
        const float clipX = x / (4.0f / 3.0f);
        return pixelAt(static_cast<int>((clipX + 1.0f) / 2.0f * 1024.0f), static_cast<int>((y + 1.0f) / 2.0f * 768.0f));
    }
};

}  // namespace

TEST_F(ScreenSpaceTest, SkyIsItsTextureTimesTheSkyLight)
{
    auto program = shippedProgram("skybox");
    writeTexture("sky.tga", {2, 2, 3}, red);
    writeMaterial("sky", Vec4(1.0f), Vec4(1.0f), "sky.tga");
    auto sky = finished<Skybox>("sky", quadObj(-2, -2, 2, 2, 0), program.get());
    // The sky is drawn in world coordinates: its placement has no effect.
    sky->modelMatrix = glm::translate(Mat4(1.0f), Vec3(100.0f, 0.0f, 0.0f));

    struct Case {
        float skyLight;
        float red;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.skyLight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sky->skyLight = c.skyLight;
        EXPECT_EQ(sky->renderCulled(), 1);
        expectCleanGlState();
        const Vec4 centre = pixelAt(512, 384);
        EXPECT_NEAR(centre.r, c.red, 0.02f);
        EXPECT_EQ(centre.g, 0.0f);
        EXPECT_EQ(centre.b, 0.0f);
    }
}

TEST_F(ScreenSpaceTest, SkyIsNeverCulledAndTakesPartInTheBlurButCastsNoShadow)
{
    auto program = shippedProgram("skybox");
    writeTexture("sky.tga", {2, 2, 3}, red);
    writeMaterial("sky", Vec4(1.0f), Vec4(1.0f), "sky.tga");
    auto sky = finished<Skybox>("sky", quadObj(-2, -2, 2, 2, 0), program.get());
    world.lookFrom(Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f, 0.0f, 10.0f), Vec3(0.0f, 1.0f, 0.0f));  // facing away
    EXPECT_EQ(sky->renderCulled(), 1);
    EXPECT_EQ(sky->renderBlurCulled(), 1);
    world.lookFrom(Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
    auto depthProgram = shippedProgram("shadowmap");
    // The shadow pass writes depth only: a draw would show there, not in the colour.
    glClear(GL_DEPTH_BUFFER_BIT);
    sky->renderDepth(depthProgram.get(), Mat4(1.0f), Mat4(1.0f));
    EXPECT_EQ(depthAt(512, 384), 1.0f) << "no shadow-pass draw";
    sky->renderBlur();
    EXPECT_NEAR(pixelAt(512, 384).r, 1.0f, 0.02f);
    expectCleanGlState();
}

TEST_F(ScreenSpaceTest, HudPiecesArePlacedInScreenSpaceByModelAndAspect)
{
    auto program = shippedProgram("hud");
    writeTexture("red.tga", {2, 2, 3}, red);
    writeMaterial("gauge", Vec4(1.0f), Vec4(1.0f), "red.tga");
    // x from 0 to 2/3 in HUD units is 0 to 1/2 of the half-screen.
    auto gauge = finished<Hud>("gauge", quadObj(0.0f, -0.5f, 2.0f / 3.0f, 0.5f, 0.0f), program.get());
    world.aspect = 4.0f / 3.0f;
    EXPECT_EQ(gauge->renderCulled(), 1);
    expectCleanGlState();
    EXPECT_EQ(pixelAt(640, 384), Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pixelAt(896, 384), Vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "x not divided by the aspect ratio";
    EXPECT_EQ(pixelAt(384, 384), Vec4(0.0f, 0.0f, 0.0f, 1.0f));

    // The model matrix moves it: a turbo bar at height 0 vanishes.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gauge->applyTransform(Vec3(0.0f), Vec3(1.0f, 0.0f, 1.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    gauge->render();
    EXPECT_EQ(pixelAt(640, 384), Vec4(0.0f, 0.0f, 0.0f, 1.0f));

    // Never part of the blurred picture, never a shadow (which would show in the depth).
    gauge->resetModelMatrix();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gauge->renderBlur();
    EXPECT_EQ(gauge->renderBlurCulled(), 0);
    EXPECT_EQ(pixelAt(640, 384), Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    gauge->renderDepth(shippedProgram("shadowmap").get(), Mat4(1.0f), Mat4(1.0f));
    EXPECT_EQ(depthAt(640, 384), 1.0f) << "no shadow-pass draw";
    expectCleanGlState();
}

TEST_F(ScreenSpaceTest, TransparentTexelsNeitherColourNorHideWhatIsBehind)
{
    auto program = shippedProgram("hud");
    writeTexture("half.tga", {8, 1, 4}, halfTransparent);
    writeTexture("green.tga", {2, 2, 3}, [](int, int) { return Rgba{0, 255, 0, 255}; });
    writeMaterial("front", Vec4(1.0f), Vec4(1.0f), "half.tga");
    writeMaterial("back", Vec4(1.0f), Vec4(1.0f), "green.tga");
    auto front = finished<Hud>("front", quadObj(-1.0f, -0.5f, 1.0f, 0.5f, -0.5f), program.get());
    auto back = finished<Hud>("back", quadObj(-1.0f, -0.5f, 1.0f, 0.5f, 0.5f), program.get());
    for (bool blending : {true, false}) {
        SCOPED_TRACE(blending ? "blending" : "no blending");
        blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        front->render();  // nearer, drawn first
        back->render();
        EXPECT_EQ(hudPixel(-0.6f, 0.0f), Vec4(0.0f, 1.0f, 0.0f, 1.0f)) << "the transparent half wrote depth";
        EXPECT_EQ(hudPixel(0.6f, 0.0f), Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    expectCleanGlState();
}
