/*
 * Checks the matrices a light builds from its placement and frustum, and the text it prints. A
 * test sets the public fields, calls computeMatrices with an aspect ratio and then sends known
 * points through the results. That call has to come first, because the matrix accessors throw
 * before it. moveView afterwards changes the view matrix but not the stored position.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include "scene/Light.h"
#include "scene/ThrownText.h"
#include "support/CaptureStreams.h"

namespace {

// Compares each component with a tolerance of 1e-4, since rotations in float do not come out
// exact.
bool near(const Vec3& a, const Vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Divides by w, which the projection needs to give normalised coordinates; for the view matrix w
// stays 1 and the division changes nothing.
Vec3 transformed(const Mat4& m, const Vec3& p)
{
    Vec4 q = m * Vec4(p, 1.0f);
    return Vec3(q) / q.w;
}

TEST(Light, AccessorsRefuseUntilTheMatricesAreComputed)
{
    Light light;
    EXPECT_EQ(thrownText([&] { light.getLightMatrix(); }),
              cString("Can't return LightMatrix, its not initialized"));
    EXPECT_EQ(thrownText([&] { light.getLightProjectionMatrix(); }),
              cString("Can't return LightProjectionMatrix, its not initialized"));
    light.computeMatrices(4.0f / 3.0f);
    EXPECT_EQ(thrownText([&] { light.getLightMatrix(); }), "nothing");
    EXPECT_EQ(thrownText([&] { light.getLightProjectionMatrix(); }), "nothing");
}

TEST(Light, ComputeMatricesBuildsTheViewFromTheNegatedPlacement)
{
    // The origin, a pure shift, and a shift with turns about all three axes. The last one fails if
    // the shift and the turns are applied in the wrong order.
    const struct {
        Vec3 position, rotation;
    } cases[] = {{{0, 0, 0}, {0, 0, 0}}, {{10, -20, 130}, {0, 0, 0}}, {{3, 4, 5}, {30, -45, 170}}};
    for (const auto& c : cases) {
        Light light;
        light.position = c.position;
        light.rotation = c.rotation;
        light.computeMatrices(1.5f);
        EXPECT_TRUE(light.matricesReady);
        EXPECT_EQ(light.aspect, 1.5f);
        EXPECT_EQ(light.startPosition, c.position);
        EXPECT_TRUE(near(light.worldPosition(), c.position));
        // The light sits at the origin of its own view.
        EXPECT_TRUE(near(transformed(light.lightMatrix, c.position), Vec3(0.0f)));
    }
}

// R = Rx(-rx) * Ry(-ry) * Rz(-rz): the z turn applies first, the x turn last.
TEST(Light, RotationsApplyInTheOrderZYX)
{
    Light light;
    light.rotation = Vec3(90, 90, 0);
    light.computeMatrices(1.0f);
    // Ry(-90) takes +x to +z, then Rx(-90) takes +z to +y.
    EXPECT_TRUE(near(transformed(light.lightMatrix, Vec3(1, 0, 0)), Vec3(0, 1, 0)));
}

TEST(Light, ProjectionCoversTheSunFrustum)
{
    Light light;
    // Vertical field of view in degrees, near distance, far distance. The light looks along -z, so
    // the two planes lie at z = -50 and z = -300 and map to -1 and 1.
    light.frustum = {60.0f, 50.0f, 300.0f};
    light.computeMatrices(2.0f);
    EXPECT_NEAR(transformed(light.lightProjectionMatrix, Vec3(0, 0, -50.0f)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(transformed(light.lightProjectionMatrix, Vec3(0, 0, -300.0f)).z, 1.0f, 1e-5f);
    // The top edge at distance d lies at d * tan(half the vertical field of view).
    const float top = 100.0f * std::tan(glm::radians(60.0f / 2.0f));
    // 100 * tan(30 degrees) is about 57.7, the upper edge at distance 100.
    EXPECT_NEAR(transformed(light.lightProjectionMatrix, Vec3(0, top, -100)).y, 1.0f, 1e-5f);
    // With an aspect of 2 the side edge lies twice as far out, at about 115.5.
    EXPECT_NEAR(transformed(light.lightProjectionMatrix, Vec3(2.0f * top, 0, -100)).x, 1.0f, 1e-5f);
}

TEST(Light, MoveViewTranslatesBeforeAndRotatesAfter)
{
    Light light;
    light.position = Vec3(1, 2, 3);
    light.rotation = Vec3(10, 20, 30);
    light.computeMatrices(1.0f);
    const Mat4 before = light.lightMatrix;

    // No offset and the identity turn, whose w comes first in the constructor. The matrix must
    // stay exactly equal, without a tolerance.
    light.moveView(Vec3(0.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(light.lightMatrix, before);

    // A quarter turn about z, then an offset: p -> before * Rz(90) * p + offset.
    light.moveView(Vec3(5, 0, 0), glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    // The quarter turn takes (1, 0, 0) to (0, 1, 0) before the old view applies; the offset is
    // added last, in view axes.
    const Vec3 expected = transformed(before, Vec3(0, 1, 0)) + Vec3(5, 0, 0);
    EXPECT_TRUE(near(transformed(light.lightMatrix, Vec3(1, 0, 0)), expected));
    EXPECT_EQ(light.position, Vec3(1, 2, 3));
}

TEST(Light, PrintLightUsesStreamFormatting)
{
    Light light;
    light.position = Vec3(1, 2.5f, 0);
    // Streams print six significant digits by default: 1/3 becomes 0.333333 and 1234567 becomes
    // 1.23457e+06. Whole numbers appear without a decimal point, which a fixed format would not
    // give.
    light.rotation = Vec3(-90, 1.0f / 3.0f, 1234567.0f);
    light.size = Vec3(0.5f, 100, 1e-7f);
    CaptureStreams captured;
    light.printLight();
    EXPECT_EQ(captured.stdoutText(),
              "Ligth: ---\n"
              "Position: 1, 2.5, 0\n"
              "Rotation: -90, 0.333333, 1.23457e+06\n"
              "Size: 0.5, 100, 1e-07\n");
}

}  // namespace
