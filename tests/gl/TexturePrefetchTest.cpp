/*
 * Checks that TexturePrefetch hands over the same images and mip levels that a direct
 * decodeTextureFile call gives. A prefetch gets its list of paths up front, and take must then ask
 * for them in that order; a false result leaves the file to the caller. One request out of order
 * ends the handing over for good. No GL context is needed, since nothing is uploaded.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "gl/TexturePrefetch.h"
#include "gl/TgaImage.h"
#include "support/TempDir.h"
#include "support/TgaFile.h"

namespace {

// Makes neighbouring pixels differ, so swapped rows, columns or channels show up. Pixel (4, 1) is
// 160, 30, 28, 175; at the sizes used here no channel leaves the byte range.
Rgba gradient(int x, int y) { return {uint8_t(40 * x), uint8_t(30 * y), uint8_t(7 * x * y), uint8_t(255 - 20 * x)}; }

void expectSameImage(const Image& found, const Image& expected)
{
    EXPECT_EQ(found.width, expected.width);
    EXPECT_EQ(found.height, expected.height);
    EXPECT_EQ(found.format, expected.format);
    EXPECT_EQ(found.pixels, expected.pixels);
}

class TexturePrefetchTest : public ::testing::Test {
protected:
    // Must stay declared before paths: members are initialised in this order, and the initialiser
    // of paths writes its files into dir.
    TempDir dir;
    // Sides and channels that give different stored formats and mip chains.
    const std::vector<std::string> paths = {
        dir.write("wide.tga", tgaFile({5, 2, 3}, gradient)),
        dir.write("broken.tga", "not an image at all"),
        dir.write("grey.tga", tgaFile({4, 4, 4}, [](int, int) { return Rgba{90, 90, 90, 200}; })),
        dir.write("tall.tga", tgaFile({1, 6, 1}, gradient)),
    };
};

TEST_F(TexturePrefetchTest, HandsOverEachFileInOrderAsDecodedHere)
{
    TexturePrefetch prefetch(paths, largestTextureSide);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        DecodedTexture expected;
        const bool decodable = decodeTextureFile(path, largestTextureSide, expected);
        DecodedTexture found;
        // For broken.tga both sides must say false. That must not stop the prefetch, as the files
        // after it are still expected.
        ASSERT_EQ(prefetch.take(path, found), decodable);
        if (!decodable)
            continue;
        expectSameImage(found.image, expected.image);
        EXPECT_EQ(found.storedFormat, expected.storedFormat);
        // Fatal, because the loop indexes both vectors by the expected size.
        ASSERT_EQ(found.mipLevels.size(), expected.mipLevels.size());
        for (size_t level = 0; level < expected.mipLevels.size(); ++level)
            expectSameImage(found.mipLevels[level], expected.mipLevels[level]);
    }
}

TEST(DecodeTextureFile, MakesEveryMipLevelDownToOneTexel)
{
    TempDir dir;
    DecodedTexture decoded;
    ASSERT_TRUE(decodeTextureFile(dir.write("t.tga", tgaFile({5, 2, 3}, gradient)), largestTextureSide, decoded));
    // 8 x 2 once widened to powers of two: 4 x 1, 2 x 1, 1 x 1.
    ASSERT_EQ(decoded.mipLevels.size(), 3u);
    EXPECT_EQ(decoded.mipLevels.front().width, 4);
    EXPECT_EQ(decoded.mipLevels.back().width, 1);
    EXPECT_EQ(decoded.mipLevels.back().height, 1);
    EXPECT_FALSE(decodeTextureFile(dir.path.string() + "/missing.tga", largestTextureSide, decoded));
}

TEST_F(TexturePrefetchTest, AFileAskedForOutOfOrderStopsItAndEveryLaterOneIsTheCallers)
{
    TexturePrefetch prefetch(paths, largestTextureSide);
    DecodedTexture found;
    EXPECT_FALSE(prefetch.take(paths[2], found));
    // paths[0] was the file due first, yet it is refused as well once the order has been broken.
    EXPECT_FALSE(prefetch.take(paths[0], found));
    EXPECT_FALSE(prefetch.take(paths[2], found));
}

TEST_F(TexturePrefetchTest, EndsAtOnceWithFilesNeverTakenAndTakesNothingPastItsList)
{
    {
        // Destroyed without a single take; the destructor must not wait for files nobody will
        // fetch.
        TexturePrefetch untouched(paths, largestTextureSide);
    }
    TexturePrefetch prefetch({paths[0]}, largestTextureSide);
    DecodedTexture found;
    EXPECT_TRUE(prefetch.take(paths[0], found));
    // Each list entry is handed over once, so repeating the only path finds the list used up.
    EXPECT_FALSE(prefetch.take(paths[0], found));
}

}  // namespace
