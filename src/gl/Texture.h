#pragma once
#include <GL/glew.h>
#include <string>
#include <vector>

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

// One 2D texture on unit 1, read from a TGA file. Wrong bind/unbind sequences
// print a line instead of touching GL. The filters follow the render options
// at every bind.
class Texture {
public:
    // Throws the string "Fehler: Textur <path> konnte nicht geladen werden."
    explicit Texture(const std::string& path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void upload();
    void bind();
    void unbind();

    std::string name;
    Image image;  // its pixels are freed once uploaded
    GLuint textureId = 0;
    int textureUnit = 0;
    bool loaded = false;
    bool created = false;
    bool uploaded = false;
    bool bound = false;
};
