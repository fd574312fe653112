#pragma once
#include <GL/glew.h>
#include <array>

// The 256 vertex buffers of the font's glyphs, made from the "char" mesh and
// material that every text draws: the same for every text, so the texts share
// one set (about 4 MB less for seven texts). Deletes them with the last text.
struct GlyphBuffers {
    explicit GlyphBuffers(const std::array<GLuint, 256>& made) : ids(made) {}
    ~GlyphBuffers() { glDeleteBuffers(static_cast<GLsizei>(ids.size()), ids.data()); }
    GlyphBuffers(const GlyphBuffers&) = delete;
    GlyphBuffers& operator=(const GlyphBuffers&) = delete;

    std::array<GLuint, 256> ids;
};
