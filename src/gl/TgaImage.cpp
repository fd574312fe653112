/*
 * Turns the bytes of a TGA file into a texture image in memory, and refuses doubtful files before
 * any pixel buffer is allocated. The header is parsed first, then its type, depth, sides and
 * amount of pixel data are checked, and only then does stb_image see the file. What stb_image
 * reports must agree with the header. The decoded pixels are copied or stretched to power-of-two
 * sides, flipped, and moved to the caller as the last step, so a failed decode leaves the caller's
 * image untouched.
 */
#include "gl/TgaImage.h"
#include <algorithm>
#include <climits>
#include <memory>
#include <stb_image.h>
#include <stb_image_resize.h>

namespace {

constexpr std::size_t headerSize = 18;

// Low byte first: the bytes 0x2C 0x01 give 44 + 256 = 300. Being unsigned, the result lies between
// 0 and 65535.
int readLittle16(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

// Assumes the type was already accepted: whatever is not grey counts as true colour, so 16-bit
// colour is refused here.
bool bitsFitType(const TgaHeader& header)
{
    const bool grey = header.imageType == 3 || header.imageType == 11;
    if (grey)
        return header.bitsPerPixel == 8 || header.bitsPerPixel == 16;  // 16: grey with alpha
    return header.bitsPerPixel == 24 || header.bitsPerPixel == 32;
}

// Walks the packets: each starts with a count byte, then one pixel that
// repeats (high bit set) or that many raw pixels.
bool runLengthDataComplete(const unsigned char* data, std::size_t size, std::size_t position,
                           std::size_t pixelCount, int bytesPerPixel)
{
    std::size_t pixels = 0;
    while (pixels < pixelCount) {
        if (position >= size)
            return false;
        const unsigned char command = data[position++];
        const std::size_t count = (command & 0x7F) + 1u;
        // With 3 bytes per pixel, command 0x83 means 4 pixels from 3 bytes, while 0x03 means 4
        // pixels from 12 bytes.
        const std::size_t packetBytes = (command & 0x80) ? bytesPerPixel : count * bytesPerPixel;
        // position is at most size here, so the subtraction cannot wrap.
        if (size - position < packetBytes)
            return false;
        position += packetBytes;
        pixels += count;
    }
    return true;
}

// Gives 256 for 200 and leaves 256 as it is. decodeTga admits no side above 8192, so the doubling
// cannot overflow.
int nextPowerOfTwo(int side)
{
    int power = 1;
    while (power < side)
        power *= 2;
    return power;
}

GLenum formatFor(int channels)
{
    // Indexed by channels - 1, so channels must be 1 to 4; decodeTga checks that before the call.
    static const GLenum formats[] = {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    return formats[channels - 1];
}

struct StbFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

// The decoder delivers rows top-down whatever the file's origin; GL wants the bottom row first.
void flipRows(std::vector<unsigned char>& pixels, std::size_t rowBytes, int height)
{
    // With an odd height the middle row stays where it is: of 3 rows, 0 and 2 change places.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
                         pixels.begin() + bottom * rowBytes);
}

}  // namespace

bool parseTgaHeader(const unsigned char* data, std::size_t size, TgaHeader& out)
{
    if (data == nullptr || size < headerSize)
        return false;
    out.idLength = data[0];
    out.colorMapType = data[1];
    out.imageType = data[2];
    out.width = readLittle16(data + 12);
    out.height = readLittle16(data + 14);
    out.bitsPerPixel = data[16];
    return true;
}

bool tgaIsSound(const unsigned char* data, std::size_t size, int maxSide)
{
    TgaHeader header;
    if (!parseTgaHeader(data, size, header))
        return false;
    // Raw (2, 3) or RLE (10, 11) grey or true colour, without a colour map.
    static const int acceptedTypes[] = {2, 3, 10, 11};
    if (header.colorMapType != 0 || std::find(std::begin(acceptedTypes), std::end(acceptedTypes),
                                              header.imageType) == std::end(acceptedTypes))
        return false;
    if (!bitsFitType(header))
        return false;
    if (header.width < 1 || header.height < 1 || header.width > maxSide || header.height > maxSide)
        return false;
    // Widened before multiplying, since two 16-bit sides can exceed an int.
    const std::size_t pixelCount = static_cast<std::size_t>(header.width) * header.height;
    const std::size_t dataStart = headerSize + header.idLength;
    if (header.runLengthEncoded())
        return runLengthDataComplete(data, size, dataStart, pixelCount, header.bytesPerPixel());
    return size >= dataStart + pixelCount * header.bytesPerPixel();
}

bool decodeTga(const unsigned char* data, std::size_t size, int maxSide, Image& out)
{
    maxSide = std::min(maxSide, largestTextureSide);
    // stb_image takes the length as an int, so the size is checked before it is narrowed below.
    if (size > static_cast<std::size_t>(INT_MAX) || !tgaIsSound(data, size, maxSide))
        return false;
    TgaHeader header;
    // Cannot fail: tgaIsSound has just parsed the same bytes.
    parseTgaHeader(data, size, header);

    // Ask the decoder what it would make of the file before it allocates anything.
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return false;
    // One channel is one byte here, so 16-bit grey must come back as 2 channels and 32-bit colour
    // as 4.
    if (width != header.width || height != header.height || channels != header.bytesPerPixel())
        return false;

    // The final 0 keeps the file's own channel count. The pointer frees the pixels on every return
    // below.
    std::unique_ptr<unsigned char, StbFree> decoded(stbi_load_from_memory(data, length, &width, &height, &channels, 0));
    if (!decoded || width != header.width || height != header.height || channels < 1 || channels > 4)
        return false;

    Image image;
    image.width = nextPowerOfTwo(width);
    image.height = nextPowerOfTwo(height);
    image.bytesPerPixel = channels;
    image.format = formatFor(channels);
    // A 300 x 200 RGB file becomes 512 x 256, with 1536 bytes per row and 393216 in all.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * channels;
    image.pixels.resize(rowBytes * image.height);
    // Sides that already fit are copied byte for byte; otherwise stb stretches the image, where
    // the zero strides mean rows without padding.
    if (image.width == width && image.height == height) {
        std::copy(decoded.get(), decoded.get() + image.pixels.size(), image.pixels.begin());
    } else if (!stbir_resize_uint8(decoded.get(), width, height, 0, image.pixels.data(), image.width,
                                   image.height, 0, channels)) {
        return false;
    }
    flipRows(image.pixels, rowBytes, image.height);
    out = std::move(image);
    return true;
}
