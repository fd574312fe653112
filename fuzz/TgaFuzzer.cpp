#include <cstdlib>
#include "gl/TgaImage.h"

namespace {

bool isPowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// What the upload relies on: a power-of-two picture of the file's pixel size,
// at least as large as the file's picture, with exactly the bytes GL will read.
bool fitsUpload(const Image& image, const TgaHeader& header)
{
    static const GLenum formats[] = {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    if (image.bytesPerPixel != header.bytesPerPixel() || image.bytesPerPixel < 1 || image.bytesPerPixel > 4)
        return false;
    return isPowerOfTwo(image.width) && isPowerOfTwo(image.height) && image.width >= header.width &&
           image.height >= header.height && image.width <= largestTextureSide &&
           image.height <= largestTextureSide && image.format == formats[image.bytesPerPixel - 1] &&
           image.pixels.size() == static_cast<size_t>(image.width) * image.height * image.bytesPerPixel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A picture already there: a refused file must leave it as it was (a
    // default image would not tell "untouched" from "cleared").
    Image image;
    image.width = image.height = 2;
    image.bytesPerPixel = 1;
    image.format = GL_LUMINANCE;
    image.pixels = {1, 2, 3, 4};
    const Image before = image;
    const bool decoded = decodeTga(data, size, largestTextureSide, image);
    const bool sound = tgaIsSound(data, size, largestTextureSide);
    if (!decoded) {
        if (image.width != before.width || image.height != before.height ||
            image.bytesPerPixel != before.bytesPerPixel || image.format != before.format || image.pixels != before.pixels)
            abort();
        return 0;
    }
    TgaHeader header;
    if (!sound || !parseTgaHeader(data, size, header) || !fitsUpload(image, header))
        abort();
    return 0;
}
