#include "gl/Texture.h"
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include "gl/MipLevels.h"
#include "gl/TgaImage.h"

namespace {

// Empty when the file cannot be read (missing, a folder, a read error).
std::vector<unsigned char> readFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    // One read into a buffer of the file's size: the font alone is 4 MB and is
    // loaded once per text, so copying through a growing string shows at start-up.
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
    if (regular && !error && size > 0) {
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
            return {};
        return bytes;
    }
    // Anything else (a folder, a device, an empty file): whatever the stream gives.
    std::ostringstream bytes;
    if (!(bytes << file.rdbuf()))
        return {};
    const std::string text = bytes.str();
    return std::vector<unsigned char>(text.begin(), text.end());
}

GLint magnificationFilter(const RenderOptions& options)
{
    return options.textureQualityNearest ? GL_NEAREST : GL_LINEAR;
}

DecodedTexture decodedOrThrow(const std::string& path)
{
    DecodedTexture decoded;
    if (!decodeTextureFile(path, largestTextureSideHere(), decoded))
        throw std::string("Fehler: Textur " + path + " konnte nicht geladen werden.");
    return decoded;
}

}  // namespace

int largestTextureSideHere()
{
    GLint driverMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverMax);
    return driverMax > 0 ? std::min<int>(driverMax, largestTextureSide) : largestTextureSide;
}

bool decodeTextureFile(const std::string& path, int largestSide, DecodedTexture& out)
{
    const std::vector<unsigned char> bytes = readFileBytes(path);
    if (!decodeTga(bytes.data(), bytes.size(), largestSide, out.image))
        return false;
    out.storedFormat = storedFormat(out.image);
    // Made here, not by the driver: llvmpipe would compile a shader for each
    // pixel format first, a tenth of a second each at start-up.
    out.mipLevels.clear();
    for (;;) {
        const Image& last = out.mipLevels.empty() ? out.image : out.mipLevels.back();
        if (last.width <= 1 && last.height <= 1)
            return true;
        Image half = halfSizeLevel(last);
        out.mipLevels.push_back(std::move(half));
    }
}

GLint storedFormat(const Image& image)
{
    if ((image.format != GL_RGB && image.format != GL_RGBA) || image.bytesPerPixel < 3)
        return static_cast<GLint>(image.format);
    const size_t step = static_cast<size_t>(image.bytesPerPixel);
    for (size_t i = 0; i + 2 < image.pixels.size(); i += step)
        if (image.pixels[i] != image.pixels[i + 1] || image.pixels[i] != image.pixels[i + 2])
            return static_cast<GLint>(image.format);
    return image.format == GL_RGB ? GL_LUMINANCE : GL_LUMINANCE_ALPHA;
}

Texture::Texture(const std::string& path) : Texture(path, decodedOrThrow(path)) {}

Texture::Texture(const std::string& path, DecodedTexture decoded)
    : name(path), image(std::move(decoded.image)), format(decoded.storedFormat),
      mipLevels(std::move(decoded.mipLevels))
{
    std::cout << "Textur '" << name << "' geladen" << std::endl;
    loaded = true;
}

Texture::~Texture()
{
    // Nothing reached GL unless the texture was created; then a context exists.
    if (bound)
        glBindTexture(GL_TEXTURE_2D, 0);
    if (created)
        glDeleteTextures(1, &textureId);
}

void Texture::upload()
{
    if (!loaded) {
        std::cout << "Bild nicht geladen" << std::endl;
        return;
    }
    if (uploaded)
        return;  // the pixels went to GL the first time and are freed
    textureUnit = 1;
    glGenTextures(1, &textureId);
    created = true;
    bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows of 1- to 3-byte pixels need not fill whole 4-byte words.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, image.format, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    GLint index = 1;
    for (const Image& level : mipLevels)
        glTexImage2D(GL_TEXTURE_2D, index++, format, level.width, level.height, 0, level.format, GL_UNSIGNED_BYTE,
                     level.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    unbind();
    uploaded = true;
    // GL keeps its own copy; ours would only double the memory (4 MB for the font).
    std::vector<unsigned char>().swap(image.pixels);
    std::vector<Image>().swap(mipLevels);
}

void Texture::bind(const RenderOptions& options)
{
    if (!created) {
        std::cout << "Bind nicht moeglich. Textur Handle " << name << "nicht gesetzt." << std::endl;
        return;
    }
    if (bound) {
        std::cout << "Bind: Textur " << name << " schon gebunden." << std::endl;
        return;
    }
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter(options));
    // Any other mode leaves the minification filter as it was.
    switch (options.mipmapMode) {
    case 0:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, magnificationFilter(options));
        break;
    case 1:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        break;
    case 2:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        break;
    default:
        break;
    }
    bound = true;
}

void Texture::unbind()
{
    if (!created) {
        std::cout << "Unbind nicht moeglich. Textur Handle " << name << "nicht gesetzt." << std::endl;
        return;
    }
    if (!bound) {
        std::cout << "Unbind: Textur " << name << " nicht gebunden." << std::endl;
        return;
    }
    // On whatever unit is active: the unit is not selected again.
    glBindTexture(GL_TEXTURE_2D, 0);
    bound = false;
}
