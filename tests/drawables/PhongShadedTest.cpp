/*
 * Draws small quads through PhongShaded with the shipped phong and shadowmap programs and judges
 * the lighting by pixels read back from the window. The fixture keeps a shadow map, cleared to
 * empty, which drawLit binds around a scene draw. The shadow tests first compute the sun's
 * matrices, fill that map with renderDepth while its framebuffer is bound, unbind it and then draw
 * the ground. The remaining tests cover a draw that throws, inputs that must draw nothing, and the
 * blur pass with its culling.
 */
#include <cstring>
#include "drawables/PhongShaded.h"
#include "drawables/DrawableFixture.h"

namespace {

class PhongShadedTest : public DrawableTest {
protected:
    void setUpWithContext() override
    {
        DrawableTest::setUpWithContext();
        phong = shippedProgram("phong");
        depth = shippedProgram("shadowmap");
        ASSERT_NE(phong->getProgramId(), 0u);
        ASSERT_NE(depth->getProgramId(), 0u);
        writeTexture("white.tga", {2, 2, 3}, white);
        writeMaterial("matte", Vec4(1.0f), Vec4(0.1f, 1.0f, 0.0f, 1.0f), "white.tga");
        CaptureStreams quiet;
        shadowMap = std::make_unique<ShadowMapTarget>(1.0f);
        // An empty shadow map: nothing casts shadow until a test draws into it.
        shadowMap->bindFramebuffer();
        // The clear acts on the bound framebuffer, so it has to stand between bind and unbind.
        glClear(GL_DEPTH_BUFFER_BIT);
        shadowMap->unbindFramebuffer();
    }

    void TearDown() override
    {
        // Member destructors run only after TearDown, so this reset is what puts the map's
        // destruction ahead of the base class's teardown.
        shadowMap.reset();
        DrawableTest::TearDown();
    }

    std::unique_ptr<PhongShaded> finishedQuad(const std::string& name, float half, float z)
    {
        // Written before finishing, which looks the mesh up by the object's name; two quads in one
        // test therefore need different names.
        writeMesh(name, quadObj(-half, -half, half, half, z));
        auto object = std::make_unique<PhongShaded>();
        object->name = name;
        object->materialName = "matte";
        // A size of 1 leaves the mesh unscaled, so half and z are also world coordinates.
        object->size = Vec3(1.0f);
        finishQuietly(*object, world, phong.get());
        return object;
    }

    // The scene pass as the frame draws it: the shadow map on unit 2 around the draw.
    void drawLit(GraficObject& object)
    {
        shadowMap->bindTexture();
        object.render();
        shadowMap->unbindTexture();
    }

    // Finished quads keep a raw pointer to this program. They are locals of the test body, so they
    // are gone before the fixture's members are.
    std::unique_ptr<ShaderProgram> phong;
    std::unique_ptr<ShaderProgram> depth;
    std::unique_ptr<ShadowMapTarget> shadowMap;
};

}  // namespace

TEST_F(PhongShadedTest, TheSideNearTheLampIsBrighter)
{
    auto quad = finishedQuad("quad", 2.0f, 0.0f);
    // The two sampled pixels lie 200 to either side of the centre column 512, so the lamp's offset
    // to x = -2 is what makes them differ.
    world.ownedLights[0].position = Vec3(-2.0f, 0.0f, 0.5f);
    world.ownedLights[0].color = Vec4(1.0f);
    drawLit(*quad);
    expectCleanGlState();

    const Vec4 nearLamp = pixelAt(312, 384);
    const Vec4 farFromLamp = pixelAt(712, 384);
    EXPECT_GT(brightness(nearLamp), brightness(farFromLamp) + 0.3f);
    EXPECT_GT(brightness(farFromLamp), 0.0f) << "the ambient term lights every part";
}

TEST_F(PhongShadedTest, AmbientLightAloneGivesAnEvenDimColour)
{
    auto quad = finishedQuad("quad", 2.0f, 0.0f);
    world.ambientColor = Vec4(0.5f, 0.5f, 0.5f, 1.0f);
    // The matte material has 0.1 in the first component. With 1 there the expected 0.5 is the
    // ambient colour itself, since texture and material colour are both white.
    quad->material.phongAttrib = Vec4(1.0f, 1.0f, 0.0f, 1.0f);
    drawLit(*quad);
    for (int x : {312, 512, 712})
        EXPECT_NEAR(pixelAt(x, 384).r, 0.5f, 0.02f) << "at x " << x;
    EXPECT_EQ(pixelAt(5, 5), Vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "outside the quad";
}

TEST_F(PhongShadedTest, GroundUnderAnOccluderIsInTheSunsShadow)
{
    auto ground = finishedQuad("ground", 4.0f, 0.0f);
    auto occluder = finishedQuad("occluder", 1.0f, 10.0f);
    Light& sun = world.ownedLights[1];
    sun.position = Vec3(0.0f, 0.0f, 100.0f);  // looking straight down
    sun.color = Vec4(1.0f);
    // The matrices depend on the position, so they are computed after it is set; the depth pass
    // below takes both of them.
    sun.computeMatrices(world.aspect);
    world.ambientColor = Vec4(0.1f);
    world.lookFrom(Vec3(0.0f, 0.0f, 30.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));

    shadowMap->bindFramebuffer();
    glClear(GL_DEPTH_BUFFER_BIT);
    // The ground goes into the map as well, so the sunlit check below also shows that it does not
    // shade itself.
    for (PhongShaded* caster : {occluder.get(), ground.get()}) {
        caster->renderDepth(depth.get(), sun.getLightMatrix(), sun.getLightProjectionMatrix());
        expectCleanGlState();
    }
    shadowMap->unbindFramebuffer();
    drawLit(*ground);  // the occluder itself stays out of the camera's picture
    expectCleanGlState();

    const Vec4 shadowed = pixelAt(512, 384);
    // The occluder reaches to x = 1 at height 10. Seen from the sun at height 100, its edge falls
    // on the ground at 1 * 100 / 90 = 1.11, so the centre is in shadow and x = 3 is well outside
    // it.
    const Vec4 sunlit = pixelAt(578, 384);  // (3, 0, 0) on the ground
    EXPECT_LT(brightness(shadowed) + 1.0f, brightness(sunlit));
    EXPECT_GT(brightness(shadowed), 0.0f) << "ambient light reaches into the shadow";
}

TEST_F(PhongShadedTest, OnlyTheSunCastsShadowsAndOnlyItsColourFollowsSunIndex)
{
    // Lamp 0 and the sun both straight above; the occluder shades the sun only.
    auto ground = finishedQuad("ground", 4.0f, 0.0f);
    auto occluder = finishedQuad("occluder", 1.0f, 10.0f);
    // The resize can move the lights in memory, so world.lights is set again and the sun reference
    // is taken only afterwards.
    world.ownedLights.resize(3);
    world.lights = world.ownedLights.data();
    world.lightCount = 3;
    Light& sun = world.ownedLights[2];
    world.sunIndex = 2;
    sun.position = Vec3(0.0f, 0.0f, 100.0f);
    sun.color = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    sun.computeMatrices(world.aspect);
    world.ownedLights[1].position = sun.position;  // the sun's direction comes from light 1
    world.ownedLights[1].color = Vec4(1.0f, 0.0f, 0.0f, 1.0f);  // never used: not the sun
    // At height 20 the lamp is above the occluder at 10, so the centre of the ground would lose
    // its green if lamps cast shadows too.
    world.ownedLights[0].position = Vec3(0.0f, 0.0f, 20.0f);
    world.ownedLights[0].color = Vec4(0.0f, 1.0f, 0.0f, 1.0f);
    world.lookFrom(Vec3(0.0f, 0.0f, 30.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));

    shadowMap->bindFramebuffer();
    glClear(GL_DEPTH_BUFFER_BIT);
    occluder->renderDepth(depth.get(), sun.getLightMatrix(), sun.getLightProjectionMatrix());
    shadowMap->unbindFramebuffer();
    drawLit(*ground);

    // The lights use separate channels, red for light 1, green for the lamp and blue for the sun,
    // so one pixel tells which of them reached it.
    const Vec4 shadowed = pixelAt(512, 384);
    const Vec4 sunlit = pixelAt(578, 384);
    EXPECT_NEAR(shadowed.r, 0.0f, 0.02f);
    EXPECT_NEAR(sunlit.r, 0.0f, 0.02f);
    EXPECT_GT(shadowed.g, 0.3f) << "the lamp is not shadowed";
    EXPECT_LT(shadowed.b, 0.1f);
    EXPECT_GT(sunlit.b, 0.5f);
}

TEST_F(PhongShadedTest, SunWithoutMatricesThrowsAndLeavesNothingBound)
{
    auto quad = finishedQuad("quad", 1.0f, 0.0f);
    world.ownedLights[1].matricesReady = false;
    try {
        quad->render();
        // Reached only if render returned. The failure is not fatal, so the checks after the try
        // block still run.
        ADD_FAILURE() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Can't return LightMatrix, its not initialized");
    }
    EXPECT_FALSE(quad->texture->bound);
    expectCleanGlState();
}

TEST_F(PhongShadedTest, DrawsNothingWithoutTrianglesOrWithAFailedProgram)
{
    // One vertex and no faces, so there is no triangle to draw.
    writeMesh("empty", "v 0 0 0\r\n");
    PhongShaded empty;
    empty.name = "empty";
    empty.materialName = "matte";
    finishQuietly(empty, world, phong.get());
    drawLit(empty);
    expectCleanGlState();

    auto quad = finishedQuad("quad", 2.0f, 0.0f);
    std::unique_ptr<ShaderProgram> broken;
    {
        CaptureStreams quiet;
        broken = std::make_unique<ShaderProgram>("Shader/none");
    }
    ASSERT_EQ(broken->getProgramId(), 0u);
    // Full ambient light would make a draw that slips through stand out against the black expected
    // at the centre.
    world.ambientColor = Vec4(1.0f);
    quad->program = broken.get();
    drawLit(*quad);
    quad->renderDepth(broken.get(), Mat4(1.0f), Mat4(1.0f));
    expectCleanGlState();
    EXPECT_EQ(pixelAt(512, 384), Vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(PhongShadedTest, BlurDrawsLikeThePlainPassIncludingTheFrustumTest)
{
    auto quad = finishedQuad("quad", 0.5f, 0.0f);
    world.ambientColor = Vec4(1.0f);
    // The blur calls do not go through drawLit, so the map is bound by hand and stays bound for
    // all of them.
    shadowMap->bindTexture();
    quad->renderBlur();
    EXPECT_GT(brightness(pixelAt(512, 384)), 0.0f);
    EXPECT_EQ(quad->renderBlurCulled(), 1);
    world.lookFrom(Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f, 0.0f, 10.0f), Vec3(0.0f, 1.0f, 0.0f));  // facing away
    EXPECT_EQ(quad->renderBlurCulled(), 0);
    shadowMap->unbindTexture();
    expectCleanGlState();
}
