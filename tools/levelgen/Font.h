#pragma once
#include "Image.h"
#include "Mesh.h"

// The bitmap font: Latin-1 glyphs 32..255 in a 16 x 16 grid, glyph k in row
// k / 16 (row 0 at the top) and column k % 16; white letters with a dark rim
// on transparent.
// Each 64 x 64 cell spans one character advance across and the font's full
// height down, so the glyphs are stored squeezed vertically; the character
// quad restores their shape.
namespace font {

constexpr double advance = 0.14;  // model units per character (the game's step)
double quadHeight();              // model units, follows the font's proportions

Image texture(const Typeface& mono);
Mesh charMesh();

}  // namespace font
