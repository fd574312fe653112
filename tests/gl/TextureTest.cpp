/*
 * Follows a Texture through its life: reading the TGA file, upload, bind with filter options,
 * unbind and deletion, including the lines printed when calls come in the wrong order. The
 * constructor only reads the file and works without a context; upload creates the GL object, which
 * bind and unbind need. Outcomes are mostly read back from GL rather than from the object. The
 * last tests cover keeping grey colour images in a grey format and the content of their mip
 * levels.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "gl/RenderOptions.h"
#include "gl/MipLevels.h"
#include "gl/TgaImage.h"
#include "gl/Texture.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TgaFile.h"

namespace {

class TextureTest : public GlContextTest {
protected:
    // An uploaded texture from a fresh file; its console lines are swallowed.
    std::unique_ptr<Texture> uploaded(const TgaLayout& layout, const PixelFunction& pixel)
    {
        // Each call overwrites the same t.tga. Earlier textures do not mind, since their pixels
        // were read in the constructor.
        std::string path = dir.write("t.tga", tgaFile(layout, pixel));
        CaptureStreams quiet;
        auto texture = std::make_unique<Texture>(path);
        texture->upload();
        return texture;
    }

    // Reads a property of mip level 0. GL answers only for the bound texture, so this binds it on
    // the active unit and leaves 0 bound afterwards, not what was bound before.
    GLint levelParameter(GLuint texture, GLenum parameter)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    GLint parameter(GLuint texture, GLenum name)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    TempDir dir;
};

Rgba red(int, int)
{
    return {255, 0, 0, 255};
}

}  // namespace

TEST_F(TextureTest, UploadsEachPixelFormatWithItsSize)
{
    struct Case {
        int channels;
        GLenum format;
        GLenum sizeQuery;  // a channel every one of these formats has
    };
    const Case cases[] = {
        {1, GL_LUMINANCE, GL_TEXTURE_LUMINANCE_SIZE},
        {2, GL_LUMINANCE_ALPHA, GL_TEXTURE_ALPHA_SIZE},
        {3, GL_RGB, GL_TEXTURE_GREEN_SIZE},
        {4, GL_RGBA, GL_TEXTURE_ALPHA_SIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        // Red matters here: its channels differ, so the 3 and 4 channel images keep GL_RGB and
        // GL_RGBA. A grey image would be stored in a luminance format and fail the format check.
        auto texture = uploaded({100, 60, c.channels}, red);
        EXPECT_TRUE(texture->uploaded);
        EXPECT_TRUE(texture->image.pixels.empty()) << "the pixel copy stays after the upload";
        EXPECT_FALSE(texture->bound);
        EXPECT_EQ(texture->textureUnit, 1);
        // Sides grow to the next power of two: 100 becomes 128 and 60 becomes 64.
        EXPECT_EQ(levelParameter(texture->textureId, GL_TEXTURE_WIDTH), 128);
        EXPECT_EQ(levelParameter(texture->textureId, GL_TEXTURE_HEIGHT), 64);
        EXPECT_EQ(levelParameter(texture->textureId, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.format));
        // Eight bits for the queried channel, whichever format is used.
        EXPECT_EQ(levelParameter(texture->textureId, c.sizeQuery), 8);
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
    }
}

TEST_F(TextureTest, UploadsNarrowRowsIntactAndBottomRowFirst)
{
    // One RGB pixel per row is 3 bytes, not a whole 4-byte word.
    auto rows = [](int, int y) { return Rgba{static_cast<uint8_t>(50 * y + 10), 0, 0, 255}; };
    auto texture = uploaded({1, 4, 3}, rows);
    std::vector<unsigned char> readBack(12);
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    // At GL's default alignment of 4 each 3-byte row would be padded to 4 bytes, and reading four
    // rows would run past the 12 bytes of readBack.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, readBack.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The image rows hold red 10, 60, 110 and 160 from top to bottom. GL's row 0 is the bottom
    // one, so it must hold 50 * 3 + 10 = 160.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(readBack[row * 3], 50 * (3 - row) + 10) << "texture row " << row;
}

TEST_F(TextureTest, SaysWhenAnImageIsLoaded)
{
    std::string path = dir.write("Textures/a.tga", tgaFile({2, 2, 3}, red));
    // The message quotes the path as it was given, so the test changes folder to be able to pass a
    // short relative one.
    ScopedChdir inDir(dir.path);
    CaptureStreams capture;
    Texture texture("Textures/a.tga");
    EXPECT_TRUE(texture.loaded);
    // Reading the file does not create a GL texture yet; that waits for upload().
    EXPECT_FALSE(texture.created);
    EXPECT_EQ(capture.stdoutText(), "Textur 'Textures/a.tga' geladen\n");
    EXPECT_EQ(capture.stderrText(), "");
}

TEST_F(TextureTest, UnreadableFilesThrowTheLoadMessage)
{
    dir.write("Textures/broken.tga", "not an image at all");
    // 8 x 8 pixels of 3 bytes take 192 bytes uncompressed, so the first 100 bytes of the file hold
    // a full header but not all pixels.
    dir.write("Textures/truncated.tga", tgaFile({8, 8, 3}, red).substr(0, 100));
    std::filesystem::create_directories(dir.path / "Textures/folder.tga");
    ScopedChdir inDir(dir.path);
    for (const char* path :
         {"Textures/missing.tga", "Textures/broken.tga", "Textures/truncated.tga", "Textures/folder.tga"}) {
        SCOPED_TRACE(path);
        CaptureStreams capture;
        try {
            Texture texture(path);
            // Reached only if the constructor returns. An exception of another type is not caught
            // here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "no exception";
        } catch (const std::string& message) {
            EXPECT_EQ(message, std::string("Fehler: Textur ") + path + " konnte nicht geladen werden.");
        }
        // The "geladen" line must not appear for a file that failed.
        EXPECT_EQ(capture.stdoutText(), "");
    }
}

TEST_F(TextureTest, WrongCallOrdersPrintTheirLineAndLeaveGlAlone)
{
    std::string path = dir.write("t.tga", tgaFile({2, 2, 3}, red));
    std::unique_ptr<Texture> notUploaded;
    {
        CaptureStreams quiet;
        notUploaded = std::make_unique<Texture>(path);
    }
    // Writes the same t.tga again, so both textures have the path that the expected messages
    // quote.
    auto texture = uploaded({2, 2, 3}, red);

    struct Case {
        const char* what;
        std::function<void()> calls;
        std::string expected;
    };
    // The order of the cases matters. "bind twice" leaves the texture bound, which lets the first
    // unbind of "unbind twice" pass silently so that only the second prints. The last case clears
    // notUploaded->loaded, so it has to follow the others that use that texture.
    const Case cases[] = {
        {"bind before upload", [&] { notUploaded->bind(); },
         "Bind nicht moeglich. Textur Handle " + path + "nicht gesetzt.\n"},
        {"unbind before upload", [&] { notUploaded->unbind(); },
         "Unbind nicht moeglich. Textur Handle " + path + "nicht gesetzt.\n"},
        {"bind twice", [&] { texture->bind(); texture->bind(); },
         "Bind: Textur " + path + " schon gebunden.\n"},
        {"unbind twice", [&] { texture->unbind(); texture->unbind(); },
         "Unbind: Textur " + path + " nicht gebunden.\n"},
        {"upload without an image", [&] { notUploaded->loaded = false; notUploaded->upload(); },
         "Bild nicht geladen\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureStreams capture;
        c.calls();
        EXPECT_EQ(capture.stdoutText(), c.expected);
        // A refused call must return before reaching GL, which would otherwise record an error for
        // some of these.
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
    }
    EXPECT_FALSE(notUploaded->created);
    EXPECT_FALSE(texture->bound);
    // Starts at -1 so that a query that writes nothing cannot pass for "no texture bound".
    GLint boundNow = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundNow);
    EXPECT_EQ(boundNow, 0);
}

TEST_F(TextureTest, BindUsesUnitOneAndTheCurrentFilterOptions)
{
    auto texture = uploaded({4, 4, 3}, red);
    struct Case {
        bool nearest;
        int32_t mipmap;
        GLint minFilter;
        GLint magFilter;
    };
    // The nearest flag alone decides the magnifying filter, as mip levels play no part there. It
    // sets the minifying filter only in mode 0; modes 1 and 2 choose a mipmap filter whatever the
    // flag says. The row with mode 7 relies on the row before it, whose minifying filter must
    // still be in place.
    const Case cases[] = {
        {false, 0, GL_LINEAR, GL_LINEAR},
        {true, 0, GL_NEAREST, GL_NEAREST},
        {false, 1, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {true, 1, GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST},
        {true, 2, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST},
        {false, 2, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {true, 7, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST},  // unknown mode: min filter as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nearest) + " / " + std::to_string(c.mipmap));
        RenderOptions options;
        options.textureQualityNearest = c.nearest;
        options.mipmapMode = c.mipmap;
        // Starts on unit 0, so bind itself has to switch to unit 1.
        glActiveTexture(GL_TEXTURE0);
        texture->bind(options);
        GLint activeUnit = 0, boundNow = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        // GL reports the binding of the active unit, which is unit 1 at this point.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundNow);
        EXPECT_EQ(activeUnit, GL_TEXTURE1);
        EXPECT_EQ(boundNow, static_cast<GLint>(texture->textureId));
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, c.minFilter);
        EXPECT_EQ(magFilter, c.magFilter);
        // Comes after the filter queries, which need the texture bound, and before the next case,
        // whose bind would otherwise be refused as a repeat.
        texture->unbind();
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundNow);
        EXPECT_EQ(boundNow, 0);
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(TextureTest, DestroyingABoundTextureUnbindsAndDeletesIt)
{
    auto texture = uploaded({2, 2, 3}, red);
    texture->bind();
    // Saved before the reset, since the object that holds it is gone afterwards.
    GLuint id = texture->textureId;
    texture.reset();
    GLint boundNow = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundNow);
    EXPECT_EQ(boundNow, 0);
    EXPECT_FALSE(glIsTexture(id));
}

// Uses plain TEST, so no GL context is set up. Constructor and destructor must both manage without
// GL calls as long as nothing was uploaded.
TEST(TextureWithoutContext, LoadsAndDestroysWithoutTouchingGl)
{
    TempDir dir;
    std::string path = dir.write("t.tga", tgaFile({3, 3, 4}, red));
    CaptureStreams quiet;
    auto texture = std::make_unique<Texture>(path);
    // The side of 3 is widened to 4 while loading, not at upload.
    EXPECT_EQ(texture->image.width, 4);
    texture.reset();
}

TEST(StoredFormat, ColourWhoseChannelsAgreeEverywhereIsKeptGrey)
{
    // Builds an image one row high whose width follows from the data: 12 bytes at 4 per pixel give
    // 3 pixels. The data must hold whole pixels, because the division drops a remainder.
    const auto image = [](GLenum format, int bytes, std::vector<unsigned char> pixels) {
        return Image{int(pixels.size()) / bytes, 1, format, bytes, pixels};
    };
    // Red, green and blue must agree in every pixel for a grey format; a single 5, 5, 6 keeps the
    // whole image in colour. Alpha takes no part in that comparison and only decides between the
    // two luminance formats.
    const struct {
        const char* name;
        Image image;
        GLint stored;
    } cases[] = {
        {"grey with alpha, as the font", image(GL_RGBA, 4, {0, 0, 0, 0, 200, 200, 200, 255, 7, 7, 7, 90}),
         GL_LUMINANCE_ALPHA},
        {"grey without alpha", image(GL_RGB, 3, {9, 9, 9, 250, 250, 250}), GL_LUMINANCE},
        {"one pixel's blue differs", image(GL_RGBA, 4, {5, 5, 5, 255, 5, 5, 6, 255}), GL_RGBA},
        {"one pixel's green differs", image(GL_RGB, 3, {5, 5, 5, 5, 4, 5}), GL_RGB},
        {"already grey", image(GL_LUMINANCE, 1, {1, 2}), GL_LUMINANCE},
        {"grey with alpha already", image(GL_LUMINANCE_ALPHA, 2, {1, 2}), GL_LUMINANCE_ALPHA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storedFormat(c.image), c.stored);
    }
}

// A grey colour image kept grey holds, level by level, the grey and alpha of
// the colour image; sampled, a grey texel gives that grey in all three colour
// channels, so the shaders see the colours unchanged.
TEST_F(TextureTest, AGreyColourImageSamplesAsItsColours)
{
    auto grey = [](int x, int y) {
        // The sum passes 255 for larger x and wraps: at (15, 7) it is 632, stored as 120. That
        // does no harm, as all three channels get the same value.
        const auto v = static_cast<uint8_t>(x * 37 + y * 11);
        return Rgba{v, v, v, static_cast<uint8_t>(255 - x * 5)};
    };
    for (int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        const TgaLayout layout{16, 8, channels};
        auto texture = uploaded(layout, grey);
        EXPECT_EQ(levelParameter(texture->textureId, GL_TEXTURE_INTERNAL_FORMAT),
                  channels == 4 ? GL_LUMINANCE_ALPHA : GL_LUMINANCE);

        const std::string file = tgaFile(layout, grey);
        Image level;
        // Decoded a second time here because the texture drops its own pixels after the upload.
        ASSERT_TRUE(decodeTga(reinterpret_cast<const unsigned char*>(file.data()), file.size(), 64, level));
        const GLenum format = channels == 4 ? GL_LUMINANCE_ALPHA : GL_LUMINANCE;
        glBindTexture(GL_TEXTURE_2D, texture->textureId);
        // The smallest levels have rows of 1 or 2 bytes, which the default alignment of 4 would
        // pad.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Walks the full chain of 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1, so index runs from 0 to
        // 4.
        for (int index = 0;; ++index) {
            std::vector<unsigned char> expected;
            // Steps one pixel at a time and keeps red, plus the alpha three bytes on if there is
            // one. That is the byte layout of the luminance formats read back below.
            for (size_t i = 0; i < level.pixels.size(); i += size_t(channels)) {
                expected.push_back(level.pixels[i]);  // red, as green and blue
                if (channels == 4)
                    expected.push_back(level.pixels[i + 3]);
            }
            std::vector<unsigned char> readBack(expected.size());
            glGetTexImage(GL_TEXTURE_2D, index, format, GL_UNSIGNED_BYTE, readBack.data());
            EXPECT_TRUE(readBack == expected) << "level " << index;
            if (level.width == 1 && level.height == 1)
                break;
            // Each level is halved from the one before it, not from the full image, so rounding
            // builds up along the chain and has to match the uploaded levels.
            level = halfSizeLevel(level);
        }
        // Puts back GL's default for whatever reads pixels next.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}
