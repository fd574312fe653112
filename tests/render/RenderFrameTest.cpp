#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <vector>
#include "drawables/Text.h"
#include <GLFW/glfw3.h>
#include "game/HudTexts.h"
#include "gl/ShaderProgram.h"
#include "render/FixtureWorldTest.h"
#include "game/RenderFrame.h"
#include "game/TrackChooserScreen.h"

namespace {

class RenderFrameTest : public FixtureWorldTest {
protected:
    // Renders one frame and returns the object count it shows from then on.
    int countedObjects(bool blurred)
    {
        world->turboActive = blurred;
        renderFrame(*world, 0.02);
        const std::string text = world->text(ObjectCountText).text;
        const std::string prefix = "Obj. Count: ";
        EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
        return std::stoi(text.substr(prefix.size()));
    }
};

TEST_F(RenderFrameTest, CountsDrawnObjectsInPlainAndBlurredFrames)
{
    // 8 scene objects (farbox behind the camera) and 6 texts.
    ASSERT_EQ(world->drawableCount, 14);
    const struct {
        bool culling;
        bool blurred;
        int count;
    } cases[] = {
        {false, false, 14},      // everything
        {false, true, 13 + 10},  // all but the player through the blur, then player, HUD and texts
        {true, false, 13},       // farbox culled; HUD pieces and texts count one each
        {true, true, 2 + 10},    // track and sky; HUD and texts add nothing to the blurred part
    };
    world->renderOptions.showObjectCount = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "culling " << c.culling << ", blurred " << c.blurred);
        world->renderOptions.frustumCulling = c.culling;
        EXPECT_EQ(countedObjects(c.blurred), c.count);
        // Only a tick ends the blur: frames between two ticks keep blurring.
        EXPECT_EQ(world->turboActive, c.blurred);
    }

    // Switching the count off empties the text but keeps its place.
    world->renderOptions.showObjectCount = false;
    renderFrame(*world, 0.02);
    EXPECT_EQ(world->text(ObjectCountText).text, "");
    EXPECT_EQ(world->text(ObjectCountText).position, Vec3(objectCountX, objectCountY, 0.0f));
}

TEST_F(RenderFrameTest, EveryOptionRendersWithoutGlErrorsOrBindingMessages)
{
    const std::function<void()> toggles[] = {
        [] {},
        [this] { world->renderOptions.wireframe = true; },
        [this] { world->renderOptions.alphaTest = false; },
        [this] { world->renderOptions.frustumCulling = false; },
        [this] { world->renderOptions.boundingBoxes = true; },
        [this] { world->renderOptions.physicsDebug = true; },
        [this] { world->renderOptions.showObjectCount = true; },
        [this] { world->renderOptions.textureQualityNearest = true; },
        [this] { world->renderOptions.mipmapMode = 0; },
        [this] { world->renderOptions.mipmapMode = 1; },
    };
    CaptureStreams streams;
    for (bool blurred : {false, true}) {
        for (const auto& toggle : toggles) {
            toggle();
            world->turboActive = blurred;
            renderFrame(*world, 0.02);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "blurred " << blurred;
        }
    }
    EXPECT_EQ(streams.stderrText(), "");
    EXPECT_EQ(streams.stdoutText().find("gebunden"), std::string::npos) << streams.stdoutText();
}

TEST_F(RenderFrameTest, PolygonOffsetKeysMoveTheFactorEachFrame)
{
    const struct {
        std::set<int> held;
        float factor;
        int messages;
    } cases[] = {
        {{}, 4.7f, 0},
        {{GLFW_KEY_MINUS}, 4.6f, 1},
        {{GLFW_KEY_PERIOD}, 4.8f, 1},
        {{GLFW_KEY_MINUS, GLFW_KEY_PERIOD}, 4.7f, 2},
    };
    for (const auto& c : cases) {
        world->polygonOffsetFactor = 4.7f;
        keys.held = c.held;
        CaptureStreams streams;
        renderFrame(*world, 0.02);
        EXPECT_NEAR(world->polygonOffsetFactor, c.factor, 1e-5f);
        const std::string out = streams.stdoutText();
        int messages = 0;
        for (size_t at = out.find("polygonoffsetA: "); at != std::string::npos;
             at = out.find("polygonoffsetA: ", at + 1))
            ++messages;
        EXPECT_EQ(messages, c.messages) << out;
    }

    // A held key keeps moving it, frame after frame.
    world->polygonOffsetFactor = 4.7f;
    keys.held = {GLFW_KEY_MINUS};
    CaptureStreams streams;
    renderFrame(*world, 0.02);
    renderFrame(*world, 0.02);
    EXPECT_NEAR(world->polygonOffsetFactor, 4.5f, 1e-5f);
    EXPECT_NE(streams.stdoutText().find("polygonoffsetA: 4.6\npolygonoffsetA: 4.5\n"), std::string::npos);

    // Not while the track chooser is open over the race: it takes every key.
    ScopedChdir inLevel(dir.path);  // the chooser lists the level's tracks and makes its texts there
    ChooserScreen chooser;
    ASSERT_TRUE(trackChooserKey(chooser, *world, GLFW_KEY_TAB, GLFW_PRESS));
    ASSERT_TRUE(chooser.open());
    CaptureStreams underChooser;
    renderFrame(*world, 0.02, chooser.open());
    forgetTrackChooser(chooser);
    EXPECT_NEAR(world->polygonOffsetFactor, 4.5f, 1e-5f);
    EXPECT_EQ(underChooser.stdoutText().find("polygonoffsetA"), std::string::npos) << underChooser.stdoutText();
}

Mat4 uniformMatrix(GLuint program, const char* name)
{
    Mat4 m(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(m));
    return m;
}

// The window is cleared only where the blur does not cover it: what a frame
// leaves must never show through the next.
TEST_F(RenderFrameTest, NoFrameLetsTheWindowsOldContentShowThrough)
{
    const auto magentaPixels = [] {
        std::vector<unsigned char> pixels(1024 * 768 * 4);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int count = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            count += pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255;
        return count;
    };
    const auto fillWithMagenta = [] {
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
    };
    struct Case {
        const char* name;
        bool blurred;
        bool blurProgramBroken;
    };
    for (const Case& c : {Case{"plain", false, false}, Case{"blurred", true, false},
                          Case{"blurred without a blur program", true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.blurProgramBroken) {
            CaptureStreams quiet;
            world->programs[World::MotionBlur] = std::make_unique<ShaderProgram>("Shader/none");
        }
        ASSERT_EQ(world->programs[World::MotionBlur]->getProgramId() == 0, c.blurProgramBroken);
        fillWithMagenta();
        ASSERT_GT(magentaPixels(), 0);
        world->turboActive = c.blurred;
        renderFrame(*world, 0.02);
        EXPECT_EQ(magentaPixels(), 0);
    }
}

TEST_F(RenderFrameTest, BlurUsesThePreviousFramesViewProjection)
{
    const GLuint blur = world->programs[World::MotionBlur]->getProgramId();
    ASSERT_NE(blur, 0u);

    const Mat4 previous = world->camera->projection * world->camera->view;
    world->camera->view = glm::translate(world->camera->view, Vec3(0, 5, 0));  // the camera moved
    const Mat4 current = world->camera->projection * world->camera->view;

    world->turboActive = true;
    renderFrame(*world, 0.25);
    EXPECT_EQ(uniformMatrix(blur, "previousViewProj"), previous);
    const Mat4 inverse = uniformMatrix(blur, "inverseViewProj");
    const Mat4 identity = inverse * current;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(identity[c][r], c == r ? 1.0f : 0.0f, 1e-3f);
    GLfloat timeDiff[2] = {};
    glGetUniformfv(blur, glGetUniformLocation(blur, "timeDiff"), timeDiff);
    EXPECT_EQ(timeDiff[0], 0.25f);
    EXPECT_EQ(timeDiff[1], 0.25f);
    GLint samples = 0;
    glGetUniformiv(blur, glGetUniformLocation(blur, "samples"), &samples);
    EXPECT_EQ(samples, 10);

    // Every frame, blurred or not, leaves its own view-projection for the next.
    EXPECT_EQ(world->viewProjection, current);
}

}  // namespace
