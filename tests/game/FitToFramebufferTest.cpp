/*
 * Checks that a new framebuffer size reaches everything that depends on it: viewport, aspect
 * ratios, projection, last frame's matrix and the blur target's textures. The tests call
 * fitToFramebuffer on the fixture's world and then read back both the world's fields and OpenGL's
 * own state. A size with a zero side has to be refused without a trace. The last test draws a HUD
 * quad and probes pixels around its expected edges.
 */
#include "drawables/DrawableFixture.h"
#include "drawables/Hud.h"
#include "game/FitToFramebuffer.h"

namespace {

class FitToFramebufferTest : public DrawableTest {
protected:
    // The base set-up comes first, as the lines after it need its context and use world.camera.
    void setUpWithContext() override
    {
        DrawableTest::setUpWithContext();
        world.blurTarget = std::make_unique<MotionBlurTarget>();
        world.viewProjection = world.camera->projection * world.camera->view;
    }

    // Reads the size of mipmap level 0 from OpenGL and leaves no 2D texture bound on the active
    // unit.
    static GLint textureSide(GLuint texture, GLenum side)
    {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, side, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }
};

}  // namespace

TEST_F(FitToFramebufferTest, EverythingSizedFromTheWindowFollowsTheFramebuffer)
{
    // Copied before any resize, so the check below also notices if the fit moves the camera.
    const Mat4 view = world.camera->view;
    // All sizes go through the same world, so the blur target has to shrink as well as grow; 1 x 1
    // is the smallest size that is not refused.
    for (auto [width, height] : {std::pair{1280, 1000}, {800, 900}, {1, 1}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        CaptureStreams capture;
        EXPECT_TRUE(fitToFramebuffer(world, width, height));
        EXPECT_EQ(capture.stderrText(), "") << "no GL error";
        EXPECT_EQ(capture.stdoutText(), "") << "the blur target stays complete";

        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], width);
        EXPECT_EQ(viewport[3], height);
        const float aspect = float(width) / float(height);
        EXPECT_FLOAT_EQ(world.aspect, aspect);
        EXPECT_FLOAT_EQ(world.camera->aspect, aspect);
        const Mat4 projection = perspectiveDegrees(60.0f, aspect, world.camera->near, world.camera->far);
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                EXPECT_FLOAT_EQ(world.camera->projection[column][row], projection[column][row]);
                // Last frame's camera through the new lens: a resize is no motion to blur.
                EXPECT_NEAR(world.viewProjection[column][row], (projection * view)[column][row], 1e-4f);
            }
        EXPECT_EQ(world.blurTarget->width, width);
        EXPECT_EQ(world.blurTarget->height, height);
        // The width and height fields could be right while the textures kept their old storage, so
        // the textures themselves are asked.
        for (GLuint texture : {world.blurTarget->colorTexture, world.blurTarget->depthTexture}) {
            EXPECT_EQ(textureSide(texture, GL_TEXTURE_WIDTH), width);
            EXPECT_EQ(textureSide(texture, GL_TEXTURE_HEIGHT), height);
        }
    }
}

TEST_F(FitToFramebufferTest, AMinimisedWindowChangesNothing)
{
    // Sets a known state for the refused sizes to leave intact: 1280 / 1000 gives the aspect of
    // 1.28 expected below.
    ASSERT_TRUE(fitToFramebuffer(world, 1280, 1000));
    const Mat4 projection = world.camera->projection;
    // One zero side is enough to refuse a size; a height of 0 would otherwise divide by zero in
    // the aspect.
    for (auto [width, height] : {std::pair{0, 0}, {0, 1000}, {1280, 0}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        EXPECT_FALSE(fitToFramebuffer(world, width, height));
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 1280);
        EXPECT_EQ(viewport[3], 1000);
        EXPECT_FLOAT_EQ(world.aspect, 1.28f);
        // Compared exactly, since the matrix must be left alone.
        EXPECT_EQ(world.camera->projection, projection);
        EXPECT_EQ(world.blurTarget->width, 1280);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(FitToFramebufferTest, AGaugeStaysInTheBottomRightCornerOfAWideScreen)
{
    auto program = shippedProgram("hud");
    writeTexture("red.tga", {2, 2, 3}, [](int, int) { return Rgba{255, 0, 0, 255}; });
    writeMaterial("gauge", Vec4(1.0f), Vec4(1.0f), "red.tga");
    // The bottom-right corner square of the 4:3 HUD, a third of its height.
    writeMesh("gauge", quadObj(1.0f, -1.0f, 4.0f / 3.0f, -2.0f / 3.0f, 0.0f));
    Hud gauge;
    gauge.name = gauge.materialName = "gauge";
    gauge.size = Vec3(1.0f);
    finishQuietly(gauge, world, program.get());

    // A 2:1 picture squeezed into the test's 1024 x 768 window: the corner is
    // still the window's corner, and the square a sixth of the height across.
    world.aspect = 2.0f;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gauge.render();
    expectCleanGlState();
    EXPECT_EQ(pixelAt(1020, 4), Vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "not at the corner";
    // At 2:1 the picture is 4 units wide, so a unit takes 1024 / 4 = 256 pixels and the square's
    // third of a unit about 85. Its left edge lies near x = 939, between this probe and the one at
    // 930.
    EXPECT_EQ(pixelAt(945, 4), Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pixelAt(930, 4), Vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "wider than a sixth of the height";
    // Upwards the square covers 768 / 6 = 128 pixels, so 124 is still red and 132 is background.
    EXPECT_EQ(pixelAt(1020, 124), Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pixelAt(1020, 132), Vec4(0.0f, 0.0f, 0.0f, 1.0f));
}
