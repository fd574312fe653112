#pragma once
#include <GL/glew.h>
#include <string>
#include <vector>
#include "gl/RenderOptions.h"

// A decoded image as OpenGL wants it: power-of-two sides, rows bottom-up.
struct Image {
    int width = 0;
    int height = 0;
    GLenum format = 0;        // GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB or GL_RGBA
    int bytesPerPixel = 0;
    std::vector<unsigned char> pixels;
};

// The format GL keeps an image in: its own, but grey (with its alpha) when the
// colour channels agree in every pixel, as in the font. Sampled, a grey texel
// gives the same colour; stored, it takes 1 or 2 bytes instead of 4.
GLint storedFormat(const Image& image);

// A texture file made ready for GL: the image, the format GL keeps it in and
// the smaller mip levels, each half the one before, down to 1 x 1.
struct DecodedTexture {
    Image image;
    GLint storedFormat = 0;
    std::vector<Image> mipLevels;
};

// Reads and decodes path with no GL call, so any thread may. False when the
// file cannot be read or is not a sound TGA no side of which exceeds largestSide.
bool decodeTextureFile(const std::string& path, int largestSide, DecodedTexture& out);

// The largest texture side this driver takes, capped by ours; ours alone when
// no context answers.
int largestTextureSideHere();

// One 2D texture on unit 1, read from a TGA file. Wrong bind/unbind sequences
// print a line instead of touching GL. The filters follow the render options
// given at every bind.
class Texture {
public:
    // Throws the string "Fehler: Textur <path> konnte nicht geladen werden."
    explicit Texture(const std::string& path);
    // From a file decoded elsewhere (see TexturePrefetch).
    Texture(const std::string& path, DecodedTexture decoded);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void upload();
    void bind(const RenderOptions& options = startRenderOptions);
    void unbind();

    std::string name;
    Image image;  // its pixels are freed once uploaded, as are the mip levels
    GLint format = 0;  // as GL keeps it
    std::vector<Image> mipLevels;
    GLuint textureId = 0;
    int textureUnit = 0;
    bool loaded = false;
    bool created = false;
    bool uploaded = false;
    bool bound = false;
};
