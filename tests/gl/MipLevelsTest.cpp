/*
 * Checks how the game shrinks textures into mipmap levels, in two steps. Small images with results
 * worked out by hand pin down the rounding of a single halving, without any GL context. Then
 * random textures go through the game's loading and upload, and the resulting chain is read back
 * and compared byte for byte with the one the GL driver generates from the same pixels.
 */
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "gl/MipLevels.h"
#include "gl/Texture.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TgaFile.h"

namespace {

// The pixels are taken as given, row after row without padding; nothing checks that there are
// width * height * channels of them.
Image image(int width, int height, GLenum format, int channels, std::vector<unsigned char> pixels)
{
    Image result;
    result.width = width;
    result.height = height;
    result.format = format;
    result.bytesPerPixel = channels;
    result.pixels = std::move(pixels);
    return result;
}

}  // namespace

TEST(HalfSizeLevel, AveragesAcrossThenDownRoundingHalfUp)
{
    struct Case {
        const char* what;
        Image level;
        int width, height;
        std::vector<unsigned char> expected;
    };
    // In the colour case red goes 10, 20 to 15 and 30, 40 to 35, then 15, 35 to 25; blue goes 255
    // and 0 to 128, since (255 + 0 + 1) / 2 rounds the half up. A side of one texel has no
    // neighbour to average with and is left out of the halving.
    const Case cases[] = {
        // (0+1+1)/2 = 1 across, then (1+0+1)/2 = 1 down; the plain mean of the
        // four, 0.25, would round to 0.
        {"rounding order", image(2, 2, GL_LUMINANCE, 1, {0, 1, 0, 0}), 1, 1, {1}},
        {"each channel alone", image(2, 2, GL_RGB, 3, {10, 0, 255, 20, 0, 255, 30, 100, 0, 40, 100, 0}), 1, 1,
         {25, 50, 128}},
        {"luminance with alpha", image(2, 2, GL_LUMINANCE_ALPHA, 2, {0, 255, 255, 255, 255, 0, 0, 0}), 1, 1,
         {128, 128}},
        {"a row stays one texel high", image(4, 1, GL_LUMINANCE, 1, {0, 2, 9, 10}), 2, 1, {1, 10}},
        {"a column stays one texel wide", image(1, 4, GL_LUMINANCE, 1, {0, 2, 9, 10}), 1, 2, {1, 10}},
        {"rows of a wide level", image(4, 2, GL_LUMINANCE, 1, {0, 0, 8, 8, 4, 4, 0, 0}), 2, 1, {2, 4}},
        {"one texel stays itself", image(1, 1, GL_RGBA, 4, {1, 2, 3, 4}), 1, 1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image half = halfSizeLevel(c.level);
        EXPECT_EQ(half.width, c.width);
        EXPECT_EQ(half.height, c.height);
        EXPECT_EQ(half.format, c.level.format);
        EXPECT_EQ(half.bytesPerPixel, c.level.bytesPerPixel);
        EXPECT_EQ(half.pixels, c.expected);
    }
}

namespace {

class MipLevelsOnTheDriver : public GlContextTest {
protected:
    // Every level of the bound texture, smallest last, in the given format.
    std::vector<std::vector<unsigned char>> levels(GLuint texture, GLenum format, int channels, int width, int height)
    {
        std::vector<std::vector<unsigned char>> result;
        glBindTexture(GL_TEXTURE_2D, texture);
        // Small RGB levels have rows that are no multiple of four bytes: two texels take 6. The
        // default alignment of 4 would pad them to 8 and write past the end of the buffer sized
        // below.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int level = 0;; ++level) {
            // The shorter side reaches one texel first and must stay there: 32 x 8 becomes 2 x 1
            // at level 4, where 8 >> 4 alone would be 0.
            const int w = std::max(width >> level, 1);
            const int h = std::max(height >> level, 1);
            result.emplace_back(static_cast<size_t>(w) * h * channels);
            glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, result.back().data());
            if (w == 1 && h == 1)
                break;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        return result;
    }

    TempDir dir;
};

}  // namespace

// The levels the game makes must be the ones the driver made before, bit for
// bit, so that no distant texel of the picture changes.
TEST_F(MipLevelsOnTheDriver, EveryLevelEqualsTheDriversOwnMipmapGeneration)
{
    struct Case {
        int channels;
        GLenum format;
        int width, height;
    };
    const Case cases[] = {
        {1, GL_LUMINANCE, 64, 64},
        {2, GL_LUMINANCE_ALPHA, 32, 8},
        {3, GL_RGB, 64, 32},
        {4, GL_RGBA, 16, 64},
    };
    // The fixed seed gives the same texels on every run, so a failure can be repeated.
    std::mt19937 noise(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        std::vector<Rgba> texels(static_cast<size_t>(c.width) * c.height);
        for (Rgba& texel : texels)
            texel = Rgba{uint8_t(noise()), uint8_t(noise()), uint8_t(noise()), uint8_t(noise())};
        const auto pixel = [&](int x, int y) { return texels[static_cast<size_t>(y) * c.width + x]; };
        const std::string path = dir.write("t" + std::to_string(c.channels) + ".tga",
                                           tgaFile({c.width, c.height, c.channels}, pixel));
        std::unique_ptr<Texture> ours;
        {
            // Silences only the loading; the capture ends with this block, before anything is
            // compared.
            CaptureStreams quiet;
            ours = std::make_unique<Texture>(path);
        }
        // Copied before the upload, so the driver gets the very pixels the texture was loaded
        // with. Differences in reading the file cannot show up as differences in the levels.
        const Image original = ours->image;
        ours->upload();

        GLuint driver = 0;
        glGenTextures(1, &driver);
        glBindTexture(GL_TEXTURE_2D, driver);
        // Must be set before glTexImage2D, because specifying level 0 is what makes the driver
        // build the rest of the chain.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(c.format), c.width, c.height, 0, c.format,
                     GL_UNSIGNED_BYTE, original.pixels.data());
        // Back to GL's default, so the next case's upload does not depend on the alignment set
        // here.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

        const auto expected = levels(driver, c.format, c.channels, c.width, c.height);
        const auto actual = levels(ours->textureId, c.format, c.channels, c.width, c.height);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t level = 0; level < expected.size(); ++level)
            EXPECT_EQ(actual[level], expected[level]) << "level " << level;
        glDeleteTextures(1, &driver);
        // GL keeps an error until it is asked for, so one check covers the raw calls above,
        // including the reading of the levels.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}
