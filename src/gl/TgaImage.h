#pragma once
#include <cstddef>
#include "gl/Texture.h"

// Longest image side the game loads, whatever the driver would allow.
constexpr int largestTextureSide = 8192;

// What the 18-byte header of a TGA file says.
struct TgaHeader {
    int idLength = 0;
    int colorMapType = 0;
    int imageType = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;

    bool runLengthEncoded() const { return imageType == 10 || imageType == 11; }
    int bytesPerPixel() const { return bitsPerPixel / 8; }
};

// False when the file is shorter than the header.
bool parseTgaHeader(const unsigned char* data, std::size_t size, TgaHeader& out);

// Whether the file is a grey or true-colour TGA (raw or RLE) with sides from 1 to
// maxSide and all its pixel data present. The image decoder would otherwise
// hand back uninitialised pixels or try to allocate gigabytes.
bool tgaIsSound(const unsigned char* data, std::size_t size, int maxSide);

// Decodes a TGA file held in memory as OpenGL wants it: sides enlarged to the
// next powers of two, rows bottom-up. No GL calls. False for any unsound file.
bool decodeTga(const unsigned char* data, std::size_t size, int maxSide, Image& out);
