#include "drawables/DrawableFixture.h"
#include "drawables/Skybox.h"

namespace {

// A white upright stripe 0.2 wide at the origin, seen from (0, 0, 5): about 26
// pixels wide in the middle of the window. The blur pass smears it sideways
// when last frame's camera stood elsewhere.
class MotionBlurShaderTest : public DrawableTest {
protected:
    void setUpWithContext() override
    {
        DrawableTest::setUpWithContext();
        skyProgram = shippedProgram("skybox");
        world.programs[World::MotionBlur] = shippedProgram("motionBlur");
        world.blurTarget = std::make_unique<MotionBlurTarget>();
        writeTexture("white.tga", {2, 2, 3}, white);
        writeMaterial("stripe", Vec4(1.0f), Vec4(1.0f), "white.tga");
        writeMesh("stripe", quadObj(-0.1f, -2.0f, 0.1f, 2.0f, 0.0f));
        stripe.name = stripe.materialName = "stripe";
        finishQuietly(stripe, world, skyProgram.get());
    }

    // The scene into the target, then the pass into the window.
    void drawBlurred(const Vec3& previousEye, double dt)
    {
        world.lookFrom(previousEye, previousEye - Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f, 1.0f, 0.0f));
        world.viewProjection = world.camera->projection * world.camera->view;
        world.lookFrom(Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));

        world.blurTarget->bindFramebuffer();
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stripe.render();
        world.blurTarget->unbindFramebuffer();
        glDrawBuffer(GL_BACK);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world.motionBlurPass(dt);
        expectCleanGlState();
    }

    std::unique_ptr<ShaderProgram> skyProgram;
    Skybox stripe;
};

}  // namespace

TEST_F(MotionBlurShaderTest, AStillCameraKeepsThePictureSharp)
{
    for (double dt : {1.0 / 60.0, 0.0}) {
        SCOPED_TRACE(dt);
        drawBlurred(Vec3(0.0f, 0.0f, 5.0f), dt);
        EXPECT_NEAR(pixelAt(512, 384).r, 1.0f, 0.01f);
        EXPECT_EQ(pixelAt(532, 384).r, 0.0f);
    }
}

TEST_F(MotionBlurShaderTest, AMovingCameraSmearsTheStripeAlongTheMotion)
{
    drawBlurred(Vec3(0.5f, 0.0f, 5.0f), 1.0 / 60.0);
    // Each pixel gathers colour along its own motion: the stripe's pixels take
    // in the black beside them, while the far background hardly moves.
    const float centre = pixelAt(512, 384).r;
    EXPECT_LT(centre, 0.95f) << "the stripe is smeared";
    EXPECT_GT(centre, 0.5f) << "but stays recognisable";
    EXPECT_LT(pixelAt(500, 384).r, centre - 0.1f) << "its edges fade";
    EXPECT_NEAR(pixelAt(500, 600).r, pixelAt(500, 384).r, 0.02f) << "sideways motion smears sideways only";
    EXPECT_EQ(pixelAt(600, 384).r, 0.0f);
}

TEST_F(MotionBlurShaderTest, ALongFrameDoesNotSmearTheWholeScreen)
{
    drawBlurred(Vec3(20.0f, 0.0f, 5.0f), 0.5);
    EXPECT_EQ(pixelAt(512 + 60, 384).r, 0.0f);
    EXPECT_EQ(pixelAt(512 - 60, 384).r, 0.0f);
    EXPECT_GT(pixelAt(512, 384).r, 0.2f);
}

TEST_F(MotionBlurShaderTest, FrameTimeZeroWithAMovedCameraIsSharp)
{
    drawBlurred(Vec3(0.5f, 0.0f, 5.0f), 0.0);
    EXPECT_NEAR(pixelAt(512, 384).r, 1.0f, 0.01f);
    EXPECT_EQ(pixelAt(532, 384).r, 0.0f);
}
