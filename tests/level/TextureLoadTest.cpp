// Every texture of the level loads with the game's loader, the right way up.
#include <gtest/gtest.h>

#include "gl/Texture.h"
#include "level/LevelData.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"

using namespace level;

namespace {

// Adds nothing to the base fixture, which supplies the GL context for loading textures; it only
// gives these tests their suite name.
class LevelTextures : public GlContextTest {};

}  // namespace

TEST_F(LevelTextures, EveryTextureLoadsWithItsHeaderSizeAndFormat)
{
    CaptureStreams quiet;
    for (const auto& [name, path] : dataFiles(sourceDir())) {
        // Searching backwards from position 0 can match only at the start, so this skips the files
        // of the other data folders.
        if (name.rfind("Textures/", 0) != 0)
            continue;
        std::string header = readBytes(path).substr(0, 18);
        // TGA stores sizes low byte first: bytes 0x00 and 0x02 give 0 | 2 << 8 = 512. Without the
        // casts a byte from 0x80 up could turn negative and spoil the result.
        int width = static_cast<unsigned char>(header[12]) | static_cast<unsigned char>(header[13]) << 8;
        int height = static_cast<unsigned char>(header[14]) | static_cast<unsigned char>(header[15]) << 8;
        int bits = static_cast<unsigned char>(header[16]);
        // A loader error thrown as a string fails the test for this file, and the loop goes on to
        // the next.
        try {
            Texture texture(path.string());
            EXPECT_EQ(texture.image.width, width) << name;
            EXPECT_EQ(texture.image.height, height) << name;
            GLenum expected = bits == 8 ? GL_LUMINANCE : (bits == 24 ? GL_RGB : GL_RGBA);
            EXPECT_EQ(texture.image.format, expected) << name;
        } catch (const std::string& error) {
            ADD_FAILURE() << error;
        }
    }
}

TEST_F(LevelTextures, FontGlyphsSitInRowsFromTheTop)
{
    CaptureStreams quiet;
    Texture font((sourceDir() / "Textures/font.tga").string());
    // The count below reads alpha as the fourth of four bytes, so any other format must stop the
    // test here.
    ASSERT_EQ(font.image.format, static_cast<GLenum>(GL_RGBA));
    const Image& image = font.image;
    // Opaque texels within the cell of a code; GL rows run bottom-up, so
    // row 0 of the grid is at the top, at texture v near 1.
    auto inkInCell = [&](int code) {
        int cell = image.width / 16, row = code / 16, column = code % 16;
        int count = 0;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                // In a 256 x 256 image cells are 16 wide. 'A' is 65, so row 4, column 1, and its
                // top-left texel is px = 16, py = 255 - 64 = 191.
                int px = column * cell + x, py = image.height - 1 - (row * cell + y);
                count += image.pixels[(size_t(py) * image.width + px) * 4 + 3] > 128;
            }
        return count;
    };
    EXPECT_EQ(inkInCell(' '), 0);
    for (int code : {int('A'), int('Z'), int('0'), int(':'), int('-'), 0xE4 /* ä */, 0xDF /* ß */})
        EXPECT_GT(inkInCell(code), 20) << "no glyph for code " << code;
    EXPECT_GT(inkInCell('|'), inkInCell('.')) << "a bar is taller than a dot";
}
