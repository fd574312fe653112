// While the sun moves, a frame draws only the shadow-map texels its own view
// can read. Every other texel is left out of date on purpose; the picture must
// still be the one a full redraw gives, so no pixel may read such a texel.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include "drawables/GraficObject.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
#include "render/FixtureWorldTest.h"
#include "render/FramePasses.h"
#include "game/RenderFrame.h"
#include "render/ShadowMapReach.h"

namespace {

class ShadowMapReachTest : public FixtureWorldTest {
protected:
    ShadowMapTarget& map() { return *world->shadowTarget; }

    // Depth 0 everywhere: a pixel that reads any of it turns dark.
    void poisonMap()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, map().framebuffer);
        glClearDepth(0.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void poison(const TexelRect& r)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, map().framebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glClearDepth(0.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    float mapDepthAt(int x, int y)
    {
        float depth = -1.0f;
        glBindFramebuffer(GL_FRAMEBUFFER, map().framebuffer);
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return depth;
    }

    std::vector<float> mapDepth(const TexelRect& r)
    {
        std::vector<float> depth(size_t(r.x1 - r.x0) * size_t(r.y1 - r.y0));
        glBindFramebuffer(GL_FRAMEBUFFER, map().framebuffer);
        glReadPixels(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return depth;
    }

    std::vector<unsigned char> screen()
    {
        std::vector<unsigned char> pixels(1024 * 768 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void turnSun() { world->sunLight->moveView(Vec3(0.0f), glm::angleAxis(glm::radians(-0.07f), Vec3(1, 0, 0))); }
};

// Where the camera stands: on the floor's edge looking over it, turned so that
// the floor fills a corner, high above everything, and at the sky alone.
struct View {
    const char* name;
    Vec3 eye;
    Vec3 target;
    bool readsAnything;
};

const View views[] = {
    {"start camera", Vec3(0.0f, -30.0f, 10.0f), Vec3(0.0f, 0.0f, 0.0f), true},
    {"floor in a corner", Vec3(-45.0f, -45.0f, 4.0f), Vec3(-80.0f, -10.0f, 0.0f), true},
    {"high above", Vec3(0.0f, -10.0f, 150.0f), Vec3(0.0f), true},
    {"sky only", Vec3(0.0f, -30.0f, 10.0f), Vec3(0.0f, 0.0f, 100.0f), false},
};

TEST_F(ShadowMapReachTest, AMovingSunRedrawsWhatTheViewReadsAndThePictureIsAFullRedraws)
{
    for (bool blurred : {false, true}) {
        for (const View& view : views) {
            SCOPED_TRACE(std::string(view.name) + (blurred ? ", blurred" : ""));
            world->camera->view = glm::lookAt(view.eye, view.target, Vec3(0.0f, 0.0f, 1.0f));
            world->viewProjection = world->camera->projection * world->camera->view;
            world->shadowContent.valid = false;
            renderFrame(*world, 0.02);
            poisonMap();  // the map still counts as current: only the frame's own redraw can mend it

            turnSun();
            world->turboActive = blurred;
            const Mat4 blurFrom = world->viewProjection;
            renderFrame(*world, 0.02);
            const std::vector<unsigned char> partial = screen();
            const TexelRect drawn = world->shadowContent.current;
            // Every texel of the rows the moving sun redrew, beyond the floor
            // too, where the floor drawn first in place of a clear leaves the
            // clear to do.
            const std::vector<TexelRect> rows = world->shadowContent.regionsDrawn;
            std::vector<std::vector<float>> rowDepths;
            for (const TexelRect& row : rows)
                rowDepths.push_back(mapDepth(row));
            // Texel (0, 0) lies beyond the floor: left out, so the comparison below proves something.
            EXPECT_EQ(mapDepthAt(0, 0), 0.0f);
            EXPECT_EQ(drawn.empty(), !view.readsAnything);

            // Then the sun stands still and the view turns onto the whole floor:
            // what the moving sun's rows left out must not count as drawn.
            world->camera->view = glm::lookAt(views[2].eye, views[2].target, Vec3(0.0f, 0.0f, 1.0f));
            world->turboActive = false;
            renderFrame(*world, 0.02);
            const std::vector<unsigned char> turned = screen();

            shadowPass(*world);
            for (size_t k = 0; k < rows.size(); ++k)
                EXPECT_TRUE(mapDepth(rows[k]) == rowDepths[k]) << "row " << k << " is not a full redraw's";
            world->turboActive = false;
            renderFrame(*world, 0.02);
            EXPECT_TRUE(screen() == turned) << "a pixel read a texel the frames after the sun stopped did not draw";
            world->camera->view = glm::lookAt(view.eye, view.target, Vec3(0.0f, 0.0f, 1.0f));
            world->turboActive = blurred;
            world->viewProjection = blurFrom;
            renderFrame(*world, 0.02);
            EXPECT_TRUE(screen() == partial) << "a pixel read a texel the frame did not draw";
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

// Around the day the floor is drawn first in place of the rows' clear:
// from above, edge-on, from below, and with the sun pulled so close or pushed
// so far that its near or far plane cuts the floor. Each row of a moving sun
// must hold a full redraw's depth in every texel, beyond the floor's edge
// too, over a map where every texel was wrong.
TEST_F(ShadowMapReachTest, TheFloorDrawnFirstLeavesNoTexelOfTheRowsWrongAllDayLong)
{
    world->camera->view = glm::lookAt(views[2].eye, views[2].target, Vec3(0.0f, 0.0f, 1.0f));
    world->viewProjection = world->camera->projection * world->camera->view;
    struct Sun {
        float hour;  // degrees turned about the x axis
        float pull;  // units the scene moves towards the sun's eye
    };
    // Half a turn: the sun half a turn on sees the floor's mirror image, the same rows.
    std::vector<Sun> suns;
    for (float hour = 0.0f; hour < 180.0f; hour += 22.5f)
        suns.push_back({hour, 0.0f});
    for (float hour : {0.0f, 112.5f})
        for (float pull : {20.0f, -160.0f})  // the floor lies 69 to 155 units from the sun
            suns.push_back({hour, pull});
    int rowsCompared = 0;
    for (const Sun& sun : suns) {
        SCOPED_TRACE("sun turned by " + std::to_string(sun.hour) + " degrees, pulled by " + std::to_string(sun.pull));
        world->sunLight->computeMatrices(4.0f / 3.0f);
        world->sunLight->moveView(Vec3(0.0f, 0.0f, sun.pull), glm::angleAxis(glm::radians(-sun.hour), Vec3(1, 0, 0)));
        world->shadowContent.valid = false;
        renderFrame(*world, 0.02);
        poisonMap();
        turnSun();
        renderFrame(*world, 0.02);
        ASSERT_GE(world->shadowContent.coverIndex, 0) << "the floor is not taken for a cover";
        const std::vector<TexelRect> rows = world->shadowContent.regionsDrawn;
        std::vector<std::vector<float>> depths;
        for (const TexelRect& row : rows)
            depths.push_back(mapDepth(row));
        shadowPass(*world);
        for (size_t k = 0; k < rows.size(); ++k, ++rowsCompared)
            EXPECT_TRUE(mapDepth(rows[k]) == depths[k]) << "row " << k << " is not a full redraw's";
    }
    EXPECT_GT(rowsCompared, 100);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Without a depth program nothing is drawn into the map, the sea neither: a
// moving sun's rows are then cleared to the far plane everywhere, as before
// there was a cover, and no old depth is left in them.
TEST_F(ShadowMapReachTest, WithoutADepthProgramTheRowsAreClearedWholly)
{
    world->camera->view = glm::lookAt(views[2].eye, views[2].target, Vec3(0.0f, 0.0f, 1.0f));
    world->viewProjection = world->camera->projection * world->camera->view;
    renderFrame(*world, 0.02);
    {
        CaptureStreams quiet;
        world->programs[World::Shadowmap] = std::make_unique<ShaderProgram>("Shader/none");
    }
    ASSERT_EQ(world->programs[World::Shadowmap]->getProgramId(), 0u);
    poisonMap();
    turnSun();
    renderFrame(*world, 0.02);
    ASSERT_FALSE(world->shadowContent.regionsDrawn.empty());
    for (const TexelRect& row : world->shadowContent.regionsDrawn) {
        const std::vector<float> depth = mapDepth(row);
        EXPECT_TRUE(std::all_of(depth.begin(), depth.end(), [](float d) { return d == 1.0f; }))
            << "a row kept an old depth";
    }
}

// A view that turns to texels not drawn yet gets just those added, and the
// picture is a full redraw's. The first frame draws only what its view reads.
TEST_F(ShadowMapReachTest, ATurnedViewAddsTheTexelsItReadsAndNoOthers)
{
    const struct {
        const char* name;
        View from;
        View to;
    } turns[] = {
        {"onto the whole floor from above", views[0], views[2]},
        {"into a corner", views[0], views[1]},
        {"from the sky down", views[3], views[0]},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.name);
        world->shadowContent.valid = false;
        world->camera->view = glm::lookAt(turn.from.eye, turn.from.target, Vec3(0.0f, 0.0f, 1.0f));
        renderFrame(*world, 0.02);
        const TexelRect first = world->shadowContent.current;
        const TexelRect wholeMap{0, 0, map().mapWidth(), map().mapHeight()};
        ASSERT_EQ(first.empty(), !turn.from.readsAnything);
        ASSERT_FALSE(first.contains(wholeMap)) << "the first frame drew beyond its view";
        // Everything else counts as out of date: a pixel that reads it turns dark.
        for (const TexelRect& part : partsOutside(wholeMap, first))
            poison(part);

        renderFrame(*world, 0.02);  // same sun, same view: nothing to draw
        world->camera->view = glm::lookAt(turn.to.eye, turn.to.target, Vec3(0.0f, 0.0f, 1.0f));
        renderFrame(*world, 0.02);
        const std::vector<unsigned char> grown = screen();
        const TexelRect current = world->shadowContent.current;
        EXPECT_TRUE(current.contains(first));
        EXPECT_FALSE(first.contains(current)) << "the turned view reads texels the first did not";
        const std::vector<float> grownDepth = mapDepth(current);

        shadowPass(*world);
        renderFrame(*world, 0.02);
        EXPECT_TRUE(screen() == grown) << "a pixel read a texel the frames did not draw";
        EXPECT_TRUE(mapDepth(current) == grownDepth) << "a texel the frames made current is not a full redraw's";
    }
}

// A sun looking straight down with a parallel projection 200 x 150 units wide
// onto an 8192 x 6144 map: 40.96 texels per unit, so each answer can be worked
// out by hand.
TEST(TexelsReadThrough, TheViewCutDownToTheBoxAsTheSunSeesIt)
{
    const Mat4 sun = glm::ortho(-100.0f, 100.0f, -75.0f, 75.0f, 1.0f, 300.0f) *
                     glm::lookAt(Vec3(0.0f, 0.0f, 200.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
    const Mat4 lookingDown = perspectiveDegrees(60.0f, 4.0f / 3.0f, 0.1f, 400.0f) *
                             glm::lookAt(Vec3(0.0f, 0.0f, 50.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
    const Mat4 lookingUp = perspectiveDegrees(60.0f, 4.0f / 3.0f, 0.1f, 400.0f) *
                           glm::lookAt(Vec3(0.0f, 0.0f, 50.0f), Vec3(0.0f, 0.0f, 100.0f), Vec3(0.0f, 1.0f, 0.0f));
    const auto texelX = [](float x) { return (x / 100.0f * 0.5f + 0.5f) * 8192.0f; };
    const auto texelY = [](float y) { return (y / 75.0f * 0.5f + 0.5f) * 6144.0f; };
    // The view 50 units above the floor reaches 28.87 units up and down, 38.49 to the sides.
    const float halfHeight = 50.0f * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * 4.0f / 3.0f;
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Mat4 camera;
        WorldBox box;
        bool wholeMap;
        bool empty;
        Vec2 low, high;  // the box's or the view's footprint on the map, in texels
    } cases[] = {
        {"box wholly in view", lookingDown, {Vec3(-10, -5, 0), Vec3(10, 5, 0.1f)}, false, false,
         {texelX(-10), texelY(-5)}, {texelX(10), texelY(5)}},
        {"view wholly on the box", lookingDown, {Vec3(-90, -70, 0), Vec3(90, 70, 0)}, false, false,
         {texelX(-halfWidth), texelY(-halfHeight)}, {texelX(halfWidth), texelY(halfHeight)}},
        {"box beside the view", lookingDown, {Vec3(60, -5, 0), Vec3(70, 5, 1)}, false, true, {}, {}},
        {"view turned away", lookingUp, {Vec3(-10, -5, 0), Vec3(10, 5, 0.1f)}, false, true, {}, {}},
        {"box without a bound", lookingDown, {Vec3(-infinity), Vec3(infinity)}, true, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TexelRect rect = texelsReadThrough(c.camera, c.box, sun, 8192, 6144);
        if (c.wholeMap) {
            EXPECT_TRUE(rect.contains({0, 0, 8192, 6144}));
            continue;
        }
        EXPECT_EQ(rect.empty(), c.empty);
        if (c.empty)
            continue;
        // The four taps reach 1.5 texels beyond a pixel's own; more than four is waste.
        EXPECT_LE(rect.x0, c.low.x - 1.5f);
        EXPECT_LE(rect.y0, c.low.y - 1.5f);
        EXPECT_GE(rect.x1, c.high.x + 1.5f);
        EXPECT_GE(rect.y1, c.high.y + 1.5f);
        EXPECT_GT(rect.x0, c.low.x - 5.0f);
        EXPECT_GT(rect.y0, c.low.y - 5.0f);
        EXPECT_LT(rect.x1, c.high.x + 5.0f);
        EXPECT_LT(rect.y1, c.high.y + 5.0f);
    }
}

}  // namespace

// What a turned view adds to the map: the parts of the grown rectangle outside
// the one already drawn, each texel in exactly one part.
TEST(PartsOutside, CoverTheGrownRectangleLessTheDrawnOneOnce)
{
    const TexelRect outer{10, 20, 110, 220};
    const struct {
        const char* name;
        TexelRect inner;
        size_t parts;
    } cases[] = {
        {"nothing drawn yet", TexelRect{}, 1},
        {"all of it drawn", outer, 0},
        {"drawn in the middle", TexelRect{40, 60, 80, 100}, 4},
        {"drawn in the lower left corner", TexelRect{10, 20, 50, 70}, 2},
        {"drawn along the bottom", TexelRect{10, 20, 110, 30}, 1},
        {"drawn along the right edge", TexelRect{109, 20, 110, 220}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TexelRect> parts = partsOutside(outer, c.inner);
        EXPECT_EQ(parts.size(), c.parts);
        for (int y = outer.y0; y < outer.y1; ++y)
            for (int x = outer.x0; x < outer.x1; ++x) {
                const TexelRect texel{x, y, x + 1, y + 1};
                int covering = c.inner.contains(texel) && !c.inner.empty() ? 1 : 0;
                for (const TexelRect& part : parts) {
                    ASSERT_FALSE(part.empty());
                    ASSERT_TRUE(outer.contains(part));
                    covering += part.contains(texel) ? 1 : 0;
                }
                ASSERT_EQ(covering, 1) << "texel " << x << ", " << y;
            }
    }
}
