/*
 * Checks that a TextureCache gives all users of a path the same Texture, frees it when the last
 * user lets go, and tries a failed read again later. The fixture writes small images to a
 * temporary folder and makes that the working directory, so the relative paths passed to the cache
 * lead there. A final test looks for the same sharing among the texts of a fixture world.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "drawables/Text.h"
#include "gl/Texture.h"
#include "gl/TextureCache.h"
#include "render/FixtureWorldTest.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TgaFile.h"

namespace {

Rgba grey(int, int) { return {128, 128, 128, 255}; }

class TextureCacheTest : public GlContextTest {
protected:
    void setUpWithContext() override
    {
        dir.write("Textures/a.tga", tgaFile({4, 4, 3}, grey));
        dir.write("Textures/b.tga", tgaFile({4, 4, 3}, grey));
        inDir = std::make_unique<ScopedChdir>(dir.path);
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the base class cleans up and before dir is destroyed.
        inDir.reset();
        GlContextTest::TearDown();
    }

    TempDir dir;
    std::unique_ptr<ScopedChdir> inDir;
    TextureCache cache;
};

TEST_F(TextureCacheTest, OneTexturePerFileWithTheLoadLineForEveryUser)
{
    CaptureStreams console;
    const std::shared_ptr<Texture> first = cache.get("Textures/a.tga");
    const std::shared_ptr<Texture> again = cache.get("Textures/a.tga");
    const std::shared_ptr<Texture> other = cache.get("Textures/b.tga");
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), other.get());
    EXPECT_TRUE(first->uploaded);
    EXPECT_NE(first->textureId, other->textureId);
    // Three requests give three lines although only two textures exist: a request served from the
    // cache prints the load line too.
    EXPECT_EQ(console.stdoutText(), "Textur 'Textures/a.tga' geladen\n"
                                    "Textur 'Textures/a.tga' geladen\n"
                                    "Textur 'Textures/b.tga' geladen\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureCacheTest, TheLastUserFreesTheTextureAndAFailedReadKeepsNothing)
{
    CaptureStreams quiet;
    std::shared_ptr<Texture> texture = cache.get("Textures/a.tga");
    // Kept aside because the Texture is gone after the reset. For its GL name to be freed then,
    // the cache must not hold an owning reference itself.
    const GLuint name = texture->textureId;
    texture.reset();
    EXPECT_FALSE(glIsTexture(name)) << "the cache kept a texture nobody uses";
    EXPECT_NE(cache.get("Textures/a.tga"), nullptr) << "read again once needed";

    EXPECT_THROW(cache.get("Textures/late.tga"), std::string);
    dir.write("Textures/late.tga", tgaFile({4, 4, 3}, grey));
    EXPECT_TRUE(cache.get("Textures/late.tga")->uploaded) << "the failed read was remembered";
}

using SharedTexturesInTheWorld = FixtureWorldTest;

// Seven texts used to hold seven copies of the 4 MB font.
TEST_F(SharedTexturesInTheWorld, EveryTextDrawsTheOneFontTexture)
{
    // With a single text the loop below would compare nothing and pass.
    ASSERT_GT(world->textCount, 1);
    const Texture* font = world->text(0).texture.get();
    // Without this check, texts that all lack a texture would count as sharing one.
    ASSERT_NE(font, nullptr);
    for (int k = 1; k < world->textCount; ++k)
        EXPECT_EQ(world->text(k).texture.get(), font) << "text " << k;
}

}  // namespace
