// A frame patches the sun's depth map where something moved instead of
// redrawing all of it; the patched map (all of it) and the picture must be the
// ones a full redraw gives. A new sun or polygon offset redraws only what the
// view reads: there the texels the frame made current must be a full redraw's.
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <vector>
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "game/FakeInput.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/Update.h"
#include "game/World.h"
#include "gl/ShadowMapTarget.h"
#include "render/FramePasses.h"
#include "game/RenderFrame.h"
#include "render/ShadowMapContent.h"
#include "support/CaptureStreams.h"
#include "support/FixtureLevel.h"
#include "support/GlContext.h"

namespace {

constexpr double frameSeconds = 1.0 / 60.0;

// Where two depth maps differ: how many texels, and the rectangle around them.
struct Difference {
    size_t texels = 0;
    TexelRect bounds;
};

// The fixture level with the snail away from the origin (where the HUD
// pieces sit in world terms), a small static caster hanging over the snail's
// side, and a turned, stretched object elsewhere.
class ShadowMapUpdateTest : public GlContextTest {
protected:
    void setUpWithContext() override
    {
        FixtureLevel level;
        // Enough triangles that a small patch draws only some runs of the floor.
        level.floorCells = 32;
        level.objects[level.indexOf("player")].position = "20 10 1";
        level.objects.push_back({"leaf", "plain", "20 11 3.5"});
        level.objects.push_back({"crate", "plain", "-15 -10 2", "0 0 40", "2 3 1"});
        level.write(dir);
        ScopedChdir inLevel(dir.path);
        CaptureStreams quiet;
        world = std::make_unique<World>("Scene/track1.scene", 4.0f / 3.0f);
        update();  // the first update restarts the race and settles the snail
    }

    void TearDown() override
    {
        world.reset();
        GlContextTest::TearDown();
    }

    GraficObject& drawable(const char* name)
    {
        for (auto& d : world->drawables)
            if (d->name == name)
                return *d;
        ADD_FAILURE() << "no drawable " << name;
        return *world->drawables.front();
    }
    ShadowMapTarget& map() { return *world->shadowTarget; }

    void update(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            keys.now += frameSeconds;
            updateWorld(*world, Vec3(0.0f), Vec3(0.0f), frameSeconds);
        }
    }

    Vec2 texelOf(const Vec3& point)
    {
        const Light& sun = *world->sunLight;
        const Vec4 clip = sun.lightProjectionMatrix * sun.lightMatrix * Vec4(point, 1.0f);
        return {(clip.x / clip.w * 0.5f + 0.5f) * map().mapWidth(), (clip.y / clip.w * 0.5f + 0.5f) * map().mapHeight()};
    }

    // The whole map: 8192 x 6144 depth values.
    std::vector<float> mapDepth(const TexelRect& r)
    {
        std::vector<float> depth(static_cast<size_t>(r.x1 - r.x0) * (r.y1 - r.y0));
        glBindFramebuffer(GL_FRAMEBUFFER, map().framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return depth;
    }
    std::vector<float> mapDepth() { return mapDepth({0, 0, map().mapWidth(), map().mapHeight()}); }

    void fillMapDepth(const TexelRect& r, float depth)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, map().framebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glClearDepth(depth);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // a and b hold the texels of `within` (the whole map by default).
    Difference difference(const std::vector<float>& a, const std::vector<float>& b, TexelRect within = {})
    {
        if (within.empty())
            within = {0, 0, map().mapWidth(), map().mapHeight()};
        Difference d;
        const int width = within.x1 - within.x0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] == b[i])
                continue;
            ++d.texels;
            const int x = within.x0 + static_cast<int>(i % width), y = within.y0 + static_cast<int>(i / width);
            d.bounds.include({x, y, x + 1, y + 1});
        }
        return d;
    }
    bool wholeMapCurrent()
    {
        const TexelRect& c = world->shadowContent.current;
        return c.x0 == 0 && c.y0 == 0 && c.x1 == map().mapWidth() && c.y1 == map().mapHeight();
    }

    std::vector<unsigned char> screen()
    {
        std::vector<unsigned char> pixels(1024 * 768 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void redrawWholeMap() { shadowPass(*world); }

    TempDir dir;
    FakeInput keys;
    std::unique_ptr<World> world;
};

::testing::AssertionResult sameMap(const Difference& d)
{
    if (d.texels == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << d.texels << " texels differ, within [" << d.bounds.x0 << ", "
                                         << d.bounds.x1 << ") x [" << d.bounds.y0 << ", " << d.bounds.y1 << ")";
}

void drive(World& world, FakeInput& keys, int frames, std::initializer_list<int> held)
{
    for (int key : held)
        keys.hold(key);
    for (int i = 0; i < frames; ++i) {
        keys.now += frameSeconds;
        updateWorld(world, Vec3(0.0f), Vec3(0.0f), frameSeconds);
    }
    for (int key : held)
        keys.release(key);
}

// Puts the chassis 10 units below the island, as a snail that went over the edge.
void dropBelowTheIsland(World& w)
{
    btRigidBody* body = w.vehicle->getRaycastVehicle()->getRigidBody();
    btTransform transform = body->getCenterOfMassTransform();
    transform.getOrigin().setY(-10.0f);  // physics y is scene z
    body->setCenterOfMassTransform(transform);
}

void moveObject(World& w, const char* name, const Vec3& by)
{
    for (auto& d : w.drawables)
        if (d->name == name)
            d->modelMatrix = glm::translate(Mat4(1.0f), by) * d->modelMatrix;
}

// What the frame after a change redraws of the map.
enum class Redraw {
    patch,      // the texels left and entered by what moved
    viewReads,  // what this frame's view can read; the rest is out of date
};

struct Change {
    const char* name;
    std::function<void(World&, FakeInput&)> prepare;  // before the map is drawn in full
    std::function<void(World&, FakeInput&)> apply;    // between that and the patched frame
    bool mapChanges;
    Redraw redraw;
};

const auto nothing = [](World&, FakeInput&) {};

const Change changes[] = {
    {"nothing", nothing, nothing, false, Redraw::patch},
    {"player moves", nothing,
     [](World& w, FakeInput&) {
         GraficObject& p = w.drawable(w.playerIndex);
         p.modelMatrix = glm::translate(Mat4(1.0f), Vec3(3.0f, 2.0f, 0.0f)) * p.modelMatrix;
     },
     true, Redraw::patch},
    {"player turns", nothing,
     [](World& w, FakeInput&) {
         GraficObject& p = w.drawable(w.playerIndex);
         p.modelMatrix = glm::rotate(p.modelMatrix, glm::radians(90.0f), Vec3(0.0f, 0.0f, 1.0f));
     },
     true, Redraw::patch},
    {"turned, stretched object moves", nothing,
     [](World& w, FakeInput&) { moveObject(w, "crate", Vec3(1.5f, -0.5f, 0.0f)); }, true, Redraw::patch},
    {"driving with the turbo (frame update)", nothing,
     [](World& w, FakeInput& k) {
         drive(w, k, 6, {GLFW_KEY_UP, GLFW_KEY_LEFT_CONTROL});
         drive(w, k, 1, {GLFW_KEY_UP});  // the turbo off again: a blurred picture depends on the one before
     },
     true, Redraw::patch},
    {"snail deformation at speed", [](World& w, FakeInput& k) { drive(w, k, 90, {GLFW_KEY_UP}); },
     [](World& w, FakeInput& k) {
         gOptions.render.snailDeform = true;
         drive(w, k, 1, {GLFW_KEY_UP});
         gOptions.render.snailDeform = false;
     },
     true, Redraw::patch},
    {"restart (R)", [](World& w, FakeInput& k) { drive(w, k, 60, {GLFW_KEY_UP}); },
     [](World& w, FakeInput& k) {
         w.restartPending = true;
         drive(w, k, 1, {});
     },
     true, Redraw::patch},
    {"fall", [](World& w, FakeInput& k) { drive(w, k, 30, {GLFW_KEY_UP}); },
     [](World& w, FakeInput& k) {
         dropBelowTheIsland(w);
         drive(w, k, 1, {});
     },
     true, Redraw::patch},
    {"restart after a fall", [](World& w, FakeInput& k) { drive(w, k, 30, {GLFW_KEY_UP}); },
     [](World& w, FakeInput& k) {
         dropBelowTheIsland(w);
         drive(w, k, 3, {});  // drop, restart, and the frame that draws the restart
     },
     true, Redraw::patch},
    {"sun turns", nothing,
     [](World& w, FakeInput&) {
         w.sunLight->moveView(Vec3(0.0f), glm::angleAxis(glm::radians(2.0f), Vec3(1.0f, 0.0f, 0.0f)));
     },
     true, Redraw::viewReads},
    {"polygon offset changes", nothing, [](World& w, FakeInput&) { w.polygonOffsetFactor += 1.0f; }, true,
     Redraw::viewReads},
    // Nothing on a stale map is current: its frame clears all of it, then draws what the view reads.
    {"map marked stale", nothing, [](World& w, FakeInput&) { w.shadowContent.valid = false; }, true,
     Redraw::viewReads},
};

TEST_F(ShadowMapUpdateTest, PatchedMapAndPictureEqualAFullRedraw)
{
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.prepare(*world, keys);
        redrawWholeMap();
        renderFrame(*world, 0.02);
        const std::vector<float> before = mapDepth();

        change.apply(*world, keys);
        renderFrame(*world, 0.02);
        const std::vector<float> patchedDepth = mapDepth();
        const std::vector<unsigned char> patchedPicture = screen();
        // A change the map does not show would make the comparison below empty.
        EXPECT_EQ(difference(before, patchedDepth).texels > 0, change.mapChanges);
        // Only the texels the frame made current need to be a full redraw's.
        const TexelRect current = world->shadowContent.current;
        EXPECT_EQ(wholeMapCurrent(), change.redraw != Redraw::viewReads);
        const std::vector<float> patchedCurrent = mapDepth(current);

        redrawWholeMap();
        renderFrame(*world, 0.02);
        if (change.redraw == Redraw::viewReads)
            EXPECT_TRUE(sameMap(difference(mapDepth(current), patchedCurrent, current)));
        else
            EXPECT_TRUE(sameMap(difference(mapDepth(), patchedDepth)));
        EXPECT_TRUE(screen() == patchedPicture);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The leaf beside the snail must be in the patch the snail's move makes, or
// its shadow would vanish from the map there.
TEST_F(ShadowMapUpdateTest, TheStaticCasterBesideTheSnailIsInsideThePatch)
{
    const ShadowMapTarget& target = map();
    const Mat4 sunViewProjection = world->sunLight->lightProjectionMatrix * world->sunLight->lightMatrix;
    GraficObject& player = world->drawable(world->playerIndex);
    const TexelRect snail = lightSpaceRect(player, player.modelMatrix, sunViewProjection, target.mapWidth(),
                                           target.mapHeight());
    GraficObject& leaf = drawable("leaf");
    const TexelRect leafRect = lightSpaceRect(leaf, leaf.modelMatrix, sunViewProjection, target.mapWidth(),
                                              target.mapHeight());
    EXPECT_TRUE(snail.overlaps(leafRect)) << "the leaf lies outside the snail's patch: the table proves nothing";
}

// A frame update turns the speed needle and shrinks the turbo gauge every
// frame; those pieces draw nothing into the map, so the map between their
// screen-space spot near the origin and the snail stays as it was.
TEST_F(ShadowMapUpdateTest, TheHudPiecesDoNotWidenThePatch)
{
    drive(*world, keys, 30, {GLFW_KEY_UP});
    redrawWholeMap();
    renderFrame(*world, 0.02);

    const Vec3 snail = world->drawable(world->playerIndex).worldCenter();
    const Vec2 between = texelOf(0.5f * Vec3(snail.x, snail.y, 0.0f));
    const TexelRect probe{int(between.x) - 4, int(between.y) - 4, int(between.x) + 4, int(between.y) + 4};
    fillMapDepth(probe, 0.25f);

    const Mat4 needle = world->drawable(world->needleIndex).modelMatrix;
    const Mat4 gauge = world->drawable(world->turboGaugeIndex).modelMatrix;
    drive(*world, keys, 1, {GLFW_KEY_UP, GLFW_KEY_LEFT_CONTROL});
    ASSERT_NE(world->drawable(world->needleIndex).modelMatrix, needle);
    ASSERT_NE(world->drawable(world->turboGaugeIndex).modelMatrix, gauge);
    renderFrame(*world, 0.02);

    for (float depth : mapDepth(probe))
        ASSERT_EQ(depth, 0.25f) << "the patch reached the texels between the origin and the snail";
}

// Depth written by hand into a corner far from the snail stays whatever
// changes: a frame draws only what its view reads, and the fixture's camera
// does not read that corner. A map marked stale holds nothing current, so
// its frame clears all of it at once (the fast clear) before drawing.
TEST_F(ShadowMapUpdateTest, ACornerNoViewReadsIsNeverRedrawn)
{
    const TexelRect corner{0, 0, 8, 8};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.prepare(*world, keys);
        redrawWholeMap();
        renderFrame(*world, 0.02);
        fillMapDepth(corner, 0.25f);
        change.apply(*world, keys);
        const bool stale = !world->shadowContent.valid;
        renderFrame(*world, 0.02);

        for (float depth : mapDepth(corner))
            ASSERT_EQ(depth, stale ? 1.0f : 0.25f);
    }
}

TEST(LightSpaceRect, FallsBackToTheWholeMapWithoutATightBound)
{
    const ShadowFrustum sun;  // the island's sun
    const Mat4 sunViewProjection = perspectiveDegrees(sun.fieldOfViewDegrees, 4.0f / 3.0f, sun.nearPlane, sun.farPlane) *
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
