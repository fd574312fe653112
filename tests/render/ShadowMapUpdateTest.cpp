// A frame patches the sun's depth map where the player moved instead of
// redrawing all of it; the patched map and the picture must be the ones a
// full redraw gives.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "LevelLayout.h"
#include "drawables/GraficObject.h"
#include "gl/ShadowMapTarget.h"
#include "render/FixtureWorldTest.h"
#include "render/RenderFrame.h"
#include "render/ShadowMapContent.h"

namespace {

struct Window {
    int x, y, width, height;
};

class ShadowMapUpdateTest : public FixtureWorldTest {
protected:
    GraficObject& player() { return world->drawable(world->playerIndex); }
    ShadowMapTarget& map() { return *world->shadowTarget; }

    // The map window of 512 x 512 texels around where the sun sees the player.
    Window aroundPlayer()
    {
        const Light& sun = *world->sunLight;
        const Vec4 clip = sun.lightProjectionMatrix * sun.lightMatrix * Vec4(player().worldCenter(), 1.0f);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * map().mapWidth());
        const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * map().mapHeight());
        EXPECT_TRUE(x > 256 && x < map().mapWidth() - 256 && y > 256 && y < map().mapHeight() - 256)
            << "the sun does not see the player: " << x << ", " << y;
        return {x - 256, y - 256, 512, 512};
    }

    std::vector<float> mapDepth(const Window& w)
    {
        std::vector<float> depth(static_cast<size_t>(w.width) * w.height);
        glBindFramebuffer(GL_FRAMEBUFFER, map().framebuffer);
        glReadPixels(w.x, w.y, w.width, w.height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return depth;
    }

    void fillMapDepth(const Window& w, float depth)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, map().framebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(w.x, w.y, w.width, w.height);
        glClearDepth(depth);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    std::vector<unsigned char> screen()
    {
        std::vector<unsigned char> pixels(1024 * 768 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void redrawWholeMap() { world->shadowContent.valid = false; }
};

struct Change {
    const char* name;
    std::function<void(World&)> apply;
    bool wholeMapRedrawn;
};

const Change changes[] = {
    {"nothing", [](World&) {}, false},
    {"player moves",
     [](World& w) {
         GraficObject& p = w.drawable(w.playerIndex);
         p.modelMatrix = glm::translate(Mat4(1.0f), Vec3(3.0f, 2.0f, 0.0f)) * p.modelMatrix;
     },
     false},
    {"player turns",
     [](World& w) {
         GraficObject& p = w.drawable(w.playerIndex);
         p.modelMatrix = glm::rotate(p.modelMatrix, glm::radians(90.0f), Vec3(0.0f, 0.0f, 1.0f));
     },
     false},
    {"sun turns",
     [](World& w) {
         w.sunLight->moveView(Vec3(0.0f), glm::angleAxis(glm::radians(2.0f), Vec3(1.0f, 0.0f, 0.0f)));
     },
     true},
    {"polygon offset changes", [](World& w) { w.polygonOffsetFactor += 1.0f; }, true},
    {"map marked stale", [](World& w) { w.shadowContent.valid = false; }, true},
};

TEST_F(ShadowMapUpdateTest, PatchedMapAndPictureEqualAFullRedraw)
{
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        redrawWholeMap();
        renderFrame(*world, 0.02);
        const Window window = aroundPlayer();
        change.apply(*world);

        renderFrame(*world, 0.02);
        const std::vector<float> patchedDepth = mapDepth(window);
        const std::vector<unsigned char> patchedPicture = screen();

        redrawWholeMap();
        renderFrame(*world, 0.02);
        EXPECT_TRUE(mapDepth(window) == patchedDepth);
        EXPECT_TRUE(screen() == patchedPicture);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Depth written by hand into a corner far from the player stays until
// something moves that needs the whole map.
TEST_F(ShadowMapUpdateTest, RedrawsTheWholeMapOnlyWhenTheSunOrTheOffsetChanged)
{
    const Window corner{0, 0, 8, 8};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        redrawWholeMap();
        renderFrame(*world, 0.02);
        fillMapDepth(corner, 0.25f);
        change.apply(*world);
        renderFrame(*world, 0.02);

        const std::vector<float> depth = mapDepth(corner);
        EXPECT_EQ(depth.front() != 0.25f, change.wholeMapRedrawn) << depth.front();
    }
}

TEST(LightSpaceRect, FallsBackToTheWholeMapWithoutATightBound)
{
    const Mat4 sunViewProjection = perspectiveDegrees(sunFieldOfViewDegrees, 4.0f / 3.0f, sunNear, sunFar) *
                                   glm::lookAt(Vec3(0.0f, 0.0f, 100.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
    const struct {
        const char* name;
        Vec3 center;
        float radius;
        TexelRect expected;
    } cases[] = {
        // The cube's near face is 99 units from the sun: 40.4 texels either side of
        // the centre, plus the margin of two.
        {"in view, small", Vec3(0.0f), 1.0f, {4053, 3029, 4139, 3115}},
        {"without positions", Vec3(0.0f), std::numeric_limits<float>::infinity(), {0, 0, 8192, 6144}},
        {"reaching behind the sun", Vec3(0.0f, 0.0f, 100.0f), 5.0f, {0, 0, 8192, 6144}},
        {"beside the view", Vec3(500.0f, 0.0f, 0.0f), 1.0f, {8192, 3029, 8192, 3115}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct Shape : GraficObject {
            void render() override {}
            void renderDepth(ShaderProgram*, const Mat4&, const Mat4&) override {}
            void renderBlur() override {}
            int renderBlurCulled() override { return 0; }
        } shape;
        shape.boundCenter = c.center;
        shape.boundRadius = c.radius;
        const TexelRect rect = lightSpaceRect(shape, Mat4(1.0f), sunViewProjection, 8192, 6144);
        EXPECT_EQ(rect.x0, c.expected.x0);
        EXPECT_EQ(rect.y0, c.expected.y0);
        EXPECT_EQ(rect.x1, c.expected.x1);
        EXPECT_EQ(rect.y1, c.expected.y1);
        EXPECT_EQ(rect.empty(), c.expected.empty());
    }
}

}  // namespace
