/*
 * Builds TGA files in memory, runs them through decodeTga and checks either the decoded Image or
 * the refusal. The tgaFile helper encodes a picture given as a function of x and y, and the layout
 * test compares the decoded bytes with that same function through pixelFromTop and asStored. The
 * refusal tests work the other way: they damage a sound file or write a header by hand, then
 * expect false and, in the table of cases, an empty pixel buffer.
 */
#include <gtest/gtest.h>
#include <string>
#include "gl/TgaImage.h"
#include "support/TgaFile.h"

namespace {

// The length travels with the bytes, so zero bytes in the header or the pixels do not end the file
// early.
bool decode(const std::string& file, Image& out, int maxSide = largestTextureSide)
{
    return decodeTga(reinterpret_cast<const unsigned char*>(file.data()), file.size(), maxSide, out);
}

// Every pixel of a small picture differs, so a swapped row or channel shows.
Rgba distinct(int x, int y)
{
    // In the 4 x 2 picture red runs 10, 50, 90, 130 and green is 20 or 80; the largest value of
    // any channel is 200, so no cast wraps.
    return {static_cast<uint8_t>(10 + 40 * x), static_cast<uint8_t>(20 + 60 * y),
            static_cast<uint8_t>(200 - 30 * x), static_cast<uint8_t>(100 + 10 * x + 50 * y)};
}

// Pixel (x, y) of the decoded image, y counted from the picture's top.
Rgba pixelFromTop(const Image& image, int x, int y)
{
    // Rows are stored bottom first, so y is flipped: in a 4 x 2 RGB image pixel (1, 0) starts at
    // byte (1 * 4 + 1) * 3 = 15.
    const size_t at = (static_cast<size_t>(image.height - 1 - y) * image.width + x) * image.bytesPerPixel;
    Rgba c{0, 0, 0, 255};
    switch (image.bytesPerPixel) {
    case 1: c[0] = image.pixels[at]; break;
    case 2: c[0] = image.pixels[at]; c[3] = image.pixels[at + 1]; break;
    default:
        for (int i = 0; i < image.bytesPerPixel; ++i)
            c[i] = image.pixels[at + i];
    }
    return c;
}

// Reduces a source colour to what a layout can hold. One or two channels keep red as the grey
// value and lose green and blue; one or three channels have no alpha, so it reads as opaque. The
// fill values must match those pixelFromTop starts from, or equal pixels would compare as
// different.
Rgba asStored(Rgba c, int channels)
{
    if (channels <= 2)
        c[1] = c[2] = 0;
    if (channels % 2 == 1)
        c[3] = 255;
    return c;
}

}  // namespace

TEST(TgaImage, DecodesEveryAcceptedLayoutBottomRowFirst)
{
    const GLenum formats[] = {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    for (int channels = 1; channels <= 4; ++channels) {
        for (bool runLength : {false, true}) {
            for (bool topLeft : {false, true}) {
                SCOPED_TRACE("channels " + std::to_string(channels) + (runLength ? " RLE" : " raw") +
                             (topLeft ? " top-left" : " bottom-left"));
                TgaLayout layout{4, 2, channels, runLength, topLeft, "id"};
                Image image;
                ASSERT_TRUE(decode(tgaFile(layout, distinct), image));
                EXPECT_EQ(image.width, 4);
                EXPECT_EQ(image.height, 2);
                EXPECT_EQ(image.bytesPerPixel, channels);
                EXPECT_EQ(image.format, formats[channels - 1]);
                // An ASSERT, because pixelFromTop indexes the buffer unchecked and would read past
                // a short one.
                ASSERT_EQ(image.pixels.size(), 8u * channels);
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 4; ++x)
                        EXPECT_EQ(pixelFromTop(image, x, y), asStored(distinct(x, y), channels))
                            << "at " << x << ", " << y;
            }
        }
    }
}

TEST(TgaImage, EnlargesSidesToPowersOfTwo)
{
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // 100 x 60 grows to 128 x 64, a side that is a power of two already (64 or 1) stays, and 5000
    // goes up to 8192.
    const Case cases[] = {{100, 60, 128, 64}, {64, 64, 64, 64}, {1, 3, 1, 4}, {5000, 1, 8192, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Image image;
        ASSERT_TRUE(decode(tgaFile({c.width, c.height, 3}, [](int, int) { return Rgba{200, 100, 50, 255}; }), image));
        EXPECT_EQ(image.width, c.expectedWidth);
        EXPECT_EQ(image.height, c.expectedHeight);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(c.expectedWidth) * c.expectedHeight * 3);
        // A plain colour stays that colour everywhere after the resampling.
        for (size_t i : {size_t{0}, image.pixels.size() / 2 / 3 * 3, image.pixels.size() - 3}) {
            // The middle index is rounded down to a multiple of 3 so that it lands on a red byte:
            // 128 * 64 * 3 = 24576 bytes give 12288. The tolerance of 1 leaves room for rounding
            // in the resampling.
            EXPECT_NEAR(image.pixels[i], 200, 1);
            EXPECT_NEAR(image.pixels[i + 1], 100, 1);
            EXPECT_NEAR(image.pixels[i + 2], 50, 1);
        }
    }
}

TEST(TgaImage, RefusesFilesItCannotTrust)
{
    auto plain = [](int, int) { return Rgba{1, 2, 3, 4}; };
    const std::string good = tgaFile({4, 4, 3}, plain);
    const std::string goodRle = tgaFile({4, 4, 4, true}, distinct);
    // Takes the file by value, so the sound original stays intact and calls can be nested to
    // change two bytes.
    auto with = [](std::string file, size_t at, unsigned char value) {
        return file.replace(at, 1, 1, static_cast<char>(value));
    };
    // 18-byte header alone claiming 23169 x 23169 RGB (about 1.5 GB once decoded).
    std::string huge(18, '\0');
    huge[2] = 2;
    // Width and height are 16-bit, low byte first: 23169 is 0x5A81, so 0x81 goes before 0x5A.
    huge[12] = huge[14] = static_cast<char>(23169 & 0xFF);
    huge[13] = huge[15] = static_cast<char>(23169 >> 8);
    huge[16] = 24;

    struct Case {
        const char* what;
        std::string file;
        int maxSide;
    };
    const Case cases[] = {
        {"empty file", "", largestTextureSide},
        {"shorter than a header", good.substr(0, 17), largestTextureSide},
        {"raw pixels cut short by one byte", good.substr(0, good.size() - 1), largestTextureSide},
        {"id field eats into the pixels", with(good, 0, 10), largestTextureSide},
        {"RLE packets cut short", goodRle.substr(0, goodRle.size() - 1), largestTextureSide},
        {"colour-mapped image", with(good, 2, 1), largestTextureSide},
        {"colour map on a true-colour image", with(good, 1, 1), largestTextureSide},
        {"unknown image type", with(good, 2, 4), largestTextureSide},
        {"8 bits on a colour image", with(good, 16, 8), largestTextureSide},
        {"24 bits on a grey image", with(with(good, 2, 3), 16, 24), largestTextureSide},
        {"16-bit colour", with(good, 16, 16), largestTextureSide},
        {"zero width", with(with(good, 12, 0), 13, 0), largestTextureSide},
        {"zero height", with(with(good, 14, 0), 15, 0), largestTextureSide},
        {"huge header without pixels", huge, largestTextureSide},
        {"side above the driver's limit", good, 2},
        {"PNG signature", std::string("\x89PNG\r\n\x1a\n", 8) + good.substr(8), largestTextureSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        EXPECT_FALSE(decode(c.file, image, c.maxSide));
        EXPECT_TRUE(image.pixels.empty());
    }
    // Without these two checks the cases above could pass merely because the fixtures were broken
    // from the start.
    Image image;
    EXPECT_TRUE(decode(good, image)) << "the untouched fixtures are sound";
    EXPECT_TRUE(decode(goodRle, image));
}

TEST(TgaImage, RefusesSidesAboveOurOwnLimitEvenWhenTheDriverAllowsThem)
{
    // A complete 8193 x 1 grey picture with its 8193 pixel bytes present, so neither missing data
    // nor the 16384 passed as the driver's limit explains the refusal.
    std::string header(18, '\0');
    header[2] = 3;
    header[12] = static_cast<char>(8193 & 0xFF);
    header[13] = static_cast<char>(8193 >> 8);
    header[14] = 1;
    header[16] = 8;
    std::string file = header + std::string(8193, '\x7f');
    Image image;
    EXPECT_FALSE(decode(file, image, 16384));
}
