#include <algorithm>
#include <cstdlib>
#include "drawables/DrawableFixture.h"
#include "drawables/Skybox.h"
#include "support/BuildPaths.h"

namespace {

// The blur as first written: every tap through a loop bounded by the uniform,
// filtered depth and colour reads. The shipped pass is tuned for speed and must
// still show this picture.
const char* const straightforwardBlur = R"(#version 130
uniform sampler2D colorTexture;
uniform sampler2D depthTexture;
uniform mat4 inverseViewProj;
uniform mat4 previousViewProj;
uniform vec2 timeDiff;
uniform int samples;
in vec2 texCoord;

vec2 blurVector()
{
    float dt = timeDiff.x;
    if (dt <= 0.0)
        return vec2(0.0);
    float depth = texture(depthTexture, texCoord).r;
    vec4 world = inverseViewProj * vec4(vec3(texCoord, depth) * 2.0 - 1.0, 1.0);
    world /= world.w;
    vec4 previous = previousViewProj * world;
    if (previous.w <= 0.0)
        return vec2(0.0);
    vec2 previousCoord = previous.xy / previous.w * 0.5 + 0.5;
    vec2 streak = (texCoord - previousCoord) / dt * min(dt, 1.0 / 30.0) * 0.5;
    float streakLength = length(streak);
    if (streakLength > 0.04)
        streak *= 0.04 / streakLength;
    return streak;
}

void main()
{
    vec2 streak = blurVector();
    int count = clamp(samples, 1, 32);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < count; ++i) {
        float t = count > 1 ? float(i) / float(count - 1) - 0.5 : 0.0;
        sum += texture(colorTexture, texCoord + streak * t).rgb;
    }
    gl_FragColor = vec4(sum / float(count), 1.0);
}
)";

// Coloured squares of 2 x 2 texels, 32 x 32 texels in all: edges everywhere
// for the taps to find.
Rgba checker(int x, int y)
{
    const bool dark = ((x / 2) + (y / 2)) % 2 == 0;
    return {uint8_t(dark ? 40 : 8 * x), uint8_t(dark ? 200 - 6 * y : 60), uint8_t(dark ? 90 : 250 - 7 * x), 255};
}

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

    // Adds a checkered wall behind the stripe, filling the view.
    void addWall()
    {
        writeTexture("checker.tga", {32, 32, 3}, checker);
        writeMaterial("wall", Vec4(1.0f), Vec4(1.0f), "checker.tga");
        writeMesh("wall", quadObj(-8.0f, -6.0f, 8.0f, 6.0f, -4.0f));
        wall.name = wall.materialName = "wall";
        finishQuietly(wall, world, skyProgram.get());
        withWall = true;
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
        if (withWall)
            wall.render();
        stripe.render();
        world.blurTarget->unbindFramebuffer();
        glDrawBuffer(GL_BACK);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world.motionBlurPass(dt);
        expectCleanGlState();
    }

    // The whole window, one byte per channel.
    static std::vector<unsigned char> window()
    {
        std::vector<unsigned char> pixels(1024 * 768 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void setColourWrap(GLint wrap)
    {
        glBindTexture(GL_TEXTURE_2D, world.blurTarget->colorTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    static int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        int largest = 0;
        for (size_t i = 0; i < a.size(); ++i)
            largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
        return largest;
    }

    std::unique_ptr<ShaderProgram> skyProgram;
    Skybox stripe;
    Skybox wall;
    bool withWall = false;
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

TEST_F(MotionBlurShaderTest, TheShippedPassShowsTheStraightforwardBlur)
{
    dir.write("reference/motionBlur.frag", straightforwardBlur);
    dir.write("reference/motionBlur.vert", readWholeFile(std::string(sourceFolder()) + "/Shader/motionBlur.vert"));
    std::unique_ptr<ShaderProgram> reference = std::make_unique<ShaderProgram>((dir.path / "reference/motionBlur").string());
    ASSERT_TRUE(reference->isLoaded());
    addWall();
    drawBlurred(Vec3(0.0f, 0.0f, 5.0f), 1.0 / 60.0);
    const std::vector<unsigned char> sharp = window();

    const struct {
        const char* name;
        Vec3 previousEye;
        double dt;
    } cases[] = {
        {"a short sideways streak", Vec3(0.02f, 0.0f, 5.0f), 1.0 / 60.0},
        {"a long sideways streak", Vec3(0.5f, 0.0f, 5.0f), 1.0 / 60.0},
        {"the longest streak, clamped", Vec3(20.0f, 0.0f, 5.0f), 0.5},
        {"driving forward: streaks grow from the centre", Vec3(0.0f, 0.0f, 5.6f), 1.0 / 60.0},
        {"diagonal and backward", Vec3(-0.3f, 0.2f, 4.7f), 1.0 / 30.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::swap(world.programs[World::MotionBlur], reference);
        setColourWrap(GL_MIRRORED_REPEAT);  // the first blur left the edges to the texture
        drawBlurred(c.previousEye, c.dt);
        const std::vector<unsigned char> expected = window();
        setColourWrap(GL_CLAMP_TO_EDGE);
        std::swap(world.programs[World::MotionBlur], reference);
        drawBlurred(c.previousEye, c.dt);
        const std::vector<unsigned char> shipped = window();

        EXPECT_GT(largestDifference(expected, sharp), 25) << "the case blurs too little to prove anything";
        // The blur tests' tolerance, 0.01 of full scale.
        EXPECT_LE(largestDifference(shipped, expected), 2);
    }
}
