// A material may leave out the diffuse map ("td1"): the object then shows the
// material's colour, lit like any other, instead of sampling no texture (black).
#include <functional>
#include "drawables/DrawableFixture.h"
#include "drawables/Hud.h"
#include "drawables/PhongShaded.h"
#include "drawables/Skybox.h"

namespace {

// Three different, non-zero channels: swapped channels, plain white or the black of an unsampled
// texture would each miss the expected colour.
const Vec4 ochre(0.8f, 0.4f, 0.2f, 1.0f);

class UntexturedTest : public DrawableTest {
protected:
    void setUpWithContext() override
    {
        DrawableTest::setUpWithContext();
        CaptureStreams quiet;
        shadowMap = std::make_unique<ShadowMapTarget>(1.0f);
        shadowMap->bindFramebuffer();
        glClear(GL_DEPTH_BUFFER_BIT);  // nothing casts a shadow
        shadowMap->unbindFramebuffer();
        writeTexture("white.tga", {2, 2, 3}, white);
        // Ambient light only, at full strength: the pixel is the base colour.
        world.ambientColor = Vec4(1.0f);
    }

    void TearDown() override
    {
        // Comes ahead of the base teardown, because the member itself would be destroyed only
        // after it.
        shadowMap.reset();
        DrawableTest::TearDown();
    }

public:
    // Public because the lambdas in the test call it through an UntexturedTest reference. The test
    // body belongs to a derived class, and C++ does not let that reach protected members through a
    // reference to the base.
    template <typename Drawable>
    std::unique_ptr<Drawable> finished(const std::string& material, ShaderProgram* program)
    {
        writeMesh("quad", quadObj(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f));
        auto object = std::make_unique<Drawable>();
        object->name = "quad";
        object->materialName = material;
        object->size = Vec3(1.0f);
        finishQuietly(*object, world, program);
        return object;
    }

protected:
    std::unique_ptr<ShadowMapTarget> shadowMap;
};

TEST_F(UntexturedTest, EachKindDrawsTheMaterialColourWithOrWithoutADiffuseMap)
{
    // One row per drawable class, so a single loop serves them all. The std::function hides the
    // class behind a GraficObject pointer.
    const struct {
        const char* kind;
        const char* program;
        bool textureTimesColour;  // the sky shows its texture as it is
        std::function<std::unique_ptr<GraficObject>(UntexturedTest&, const std::string&, ShaderProgram*)> make;
    } kinds[] = {
        {"lit mesh", "phong", true,
         [](UntexturedTest& t, const std::string& m, ShaderProgram* p) { return t.finished<PhongShaded>(m, p); }},
        {"HUD piece", "hud", true,
         [](UntexturedTest& t, const std::string& m, ShaderProgram* p) { return t.finished<Hud>(m, p); }},
        {"sky", "skybox", false,
         [](UntexturedTest& t, const std::string& m, ShaderProgram* p) { return t.finished<Skybox>(m, p); }},
    };
    for (const auto& kind : kinds) {
        // Lives outside the inner loop, so the program outlasts the objects that point to it.
        auto program = shippedProgram(kind.program);
        ASSERT_NE(program->getProgramId(), 0u) << kind.program;
        for (const char* map : {"", "white.tga"}) {
            SCOPED_TRACE(std::string(kind.kind) + (*map ? " with a white diffuse map" : " without a diffuse map"));
            // The same material is rewritten each round, so the object has to be made afterwards.
            // The 1 in the first attribute lets the ambient light through in full.
            writeMaterial("paint", ochre, Vec4(1.0f, 0.0f, 0.0f, 1.0f), map);
            auto object = kind.make(*this, "paint", program.get());
            EXPECT_EQ(object->texture != nullptr, *map != '\0');

            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            shadowMap->bindTexture();
            object->render();
            shadowMap->unbindTexture();
            expectCleanGlState();
            // White is expected only from the sky with a map. For the other kinds white times
            // ochre is ochre, so the map makes no difference to the colour.
            const Vec4 expected = *map && !kind.textureTimesColour ? Vec4(1.0f) : ochre;
            const Vec4 centre = pixelAt(512, 384);
            EXPECT_NEAR(centre.r, expected.r, 0.02f);
            EXPECT_NEAR(centre.g, expected.g, 0.02f);
            EXPECT_NEAR(centre.b, expected.b, 0.02f);
        }
    }
}

}  // namespace
