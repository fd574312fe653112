/*
 * Checks where HUD pieces land for different window shapes, and which aspect ratio and monitor a
 * window gets. The first test sends points through the matrix from hudLayout and compares them
 * with worked results; the second ties piece names to the anchors such a matrix is built from. The
 * last two cover the aspect ratio taken from a framebuffer's size and the choice of monitor for
 * fullscreen. Each test loops over its own table and shares no state with the others.
 */
#include <gtest/gtest.h>
#include "game/HudTexts.h"
#include "window/ScreenLayout.h"

namespace {

// The w of 1 lets the matrix's translation act on the point. Narrowing to Vec2 drops z and w
// without dividing by w.
Vec2 laidOut(ScreenAnchor anchor, float aspect, Vec2 point)
{
    return Vec2(hudLayout(anchor, aspect) * Vec4(point, 0.0f, 1.0f));
}

TEST(ScreenLayoutTest, HudPiecesKeepTheirPlaceRelativeToTheirCorner)
{
    // Points use a picture that is 2 units high and 2 * aspect wide, so the right edge of 4:3 is
    // at x = 1.3333. Lap time at 1.28: the scale is 1.28 / 1.3333 = 0.96, x becomes 1.28 + (0.1 -
    // 1.3333) * 0.96 = 0.096 and y becomes 1 + (0.9 - 1) * 0.96 = 0.904.
    const struct {
        const char* what;
        ScreenAnchor anchor;
        float aspect;
        Vec2 point, expected;
    } cases[] = {
        {"4:3 changes nothing", ScreenAnchor::BottomRight, 4.0f / 3.0f, {1.02f, -0.66f}, {1.02f, -0.66f}},
        {"4:3 top left", ScreenAnchor::TopLeft, 4.0f / 3.0f, {-1.2f, 0.9f}, {-1.2f, 0.9f}},
        // Wider: moved out with the edge by aspect - 4/3, same size.
        {"16:10, dial", ScreenAnchor::BottomRight, 1.6f, {1.02f, -0.66f}, {1.02f + 0.26667f, -0.66f}},
        {"2:1, FPS text", ScreenAnchor::TopLeft, 2.0f, {-1.2f, 0.9f}, {-1.86667f, 0.9f}},
        {"2:1, lap time", ScreenAnchor::TopRight, 2.0f, {0.1f, 0.9f}, {0.76667f, 0.9f}},
        {"2:1, record text", ScreenAnchor::BottomLeft, 2.0f, {-1.2f, -0.88f}, {-1.86667f, -0.88f}},
        {"2:1, message stays centred", ScreenAnchor::Centre, 2.0f, {-0.5f, 0.0f}, {-0.5f, 0.0f}},
        // Narrower: shrunk by aspect / (4/3) towards its corner, so it still fits across.
        {"1280 x 1000, lap time", ScreenAnchor::TopRight, 1.28f, {0.1f, 0.9f}, {0.096f, 0.904f}},
        {"3:4, dial", ScreenAnchor::BottomRight, 0.75f, {1.02f, -0.66f}, {0.57375f, -0.80875f}},
        {"3:4, record text", ScreenAnchor::BottomLeft, 0.75f, {-1.2f, -0.88f}, {-0.675f, -0.9325f}},
        {"3:4, message", ScreenAnchor::Centre, 0.75f, {0.3f, 0.2f}, {0.16875f, 0.1125f}},
        {"3:4, the corner itself", ScreenAnchor::TopLeft, 0.75f, {-4.0f / 3.0f, 1.0f}, {-0.75f, 1.0f}},
        {"no aspect (minimised)", ScreenAnchor::TopRight, 0.0f, {0.1f, 0.9f}, {0.1f, 0.9f}},
        {"negative aspect", ScreenAnchor::TopRight, -1.0f, {0.1f, 0.9f}, {0.1f, 0.9f}},
    };
    for (const auto& c : cases) {
        // The expectations below don't print the case, so the trace adds its name to a failure.
        SCOPED_TRACE(c.what);
        const Vec2 got = laidOut(c.anchor, c.aspect, c.point);
        // The table rounds to five decimals (0.76667 for 0.1 + 2/3), so the tolerance has to be
        // wider than that rounding.
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
        // Uniform in x and y, and depth untouched: shapes and draw order stay.
        const Mat4 layout = hudLayout(c.anchor, c.aspect);
        EXPECT_FLOAT_EQ(layout[0][0], layout[1][1]);
        EXPECT_EQ(layout[2], Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    }
}

TEST(ScreenLayoutTest, EachHudTextBelongsToItsCornerAndGaugesToTheBottomRight)
{
    // The colon is part of a name: "text4:" goes to the top left, while "text4" gets the same
    // anchor as the gauges.
    const std::pair<const char*, ScreenAnchor> cases[] = {
        {"text1", ScreenAnchor::TopRight},    {"text2", ScreenAnchor::TopRight},
        {"text3", ScreenAnchor::TopRight},    {"text4:", ScreenAnchor::TopLeft},
        {"text5:", ScreenAnchor::Centre},     {"text6:", ScreenAnchor::TopLeft},
        {"rekord", ScreenAnchor::BottomLeft},
        {"hud_skala", ScreenAnchor::BottomRight}, {"hud_back", ScreenAnchor::BottomRight},
        {"hud_turbo", ScreenAnchor::BottomRight}, {"hud_zeiger", ScreenAnchor::BottomRight},
        {"text4", ScreenAnchor::BottomRight},  // names are exact
    };
    for (const auto& [name, anchor] : cases)
        EXPECT_EQ(screenAnchorFor(name), anchor) << name;
}

TEST(ScreenLayoutTest, AFramebufferWithoutPixelsHasNoAspect)
{
    // Sizes without pixels must give 0 rather than a division by zero; the first test shows that
    // hudLayout leaves points in place for that value.
    const struct {
        int width, height;
        float aspect;
    } cases[] = {{1024, 768, 4.0f / 3.0f}, {800, 900, 800.0f / 900.0f}, {1, 1, 1.0f},
                 {0, 768, 0.0f},          {1024, 0, 0.0f},             {0, 0, 0.0f}, {-5, 10, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(framebufferAspect(c.width, c.height), c.aspect) << c.width << " x " << c.height;
}

TEST(ScreenLayoutTest, FullscreenUsesTheMonitorShowingMostOfTheWindow)
{
    // Rectangles are x, y, width, height. The window at x = 1800 ends at 2824, so 120 of its
    // columns are on the first monitor and 904 on the second. At x = 1000 it has 920 on the first
    // and 104 on the second. Without any overlap the answer is index 0, and only an empty list
    // gives -1.
    const std::vector<ScreenRect> sideBySide = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        const char* what;
        ScreenRect window;
        std::vector<ScreenRect> monitors;
        int expected;
    } cases[] = {
        {"inside the first", {100, 100, 1024, 768}, sideBySide, 0},
        {"inside the second", {2000, 100, 1024, 768}, sideBySide, 1},
        {"mostly on the second", {1800, 100, 1024, 768}, sideBySide, 1},
        {"mostly on the first", {1000, 100, 1024, 768}, sideBySide, 0},
        {"off every monitor", {-3000, -3000, 1024, 768}, sideBySide, 0},
        {"monitor left of the origin", {-900, 0, 800, 600}, {{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}}, 1},
        {"no monitor", {0, 0, 1024, 768}, {}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monitorUnder(c.window, c.monitors), c.expected) << c.what;
}

}  // namespace
