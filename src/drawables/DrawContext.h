#pragma once
#include <cstdint>
#include <memory>
#include "Math.h"
#include "gl/RenderOptions.h"
#include "gl/TextureCache.h"
#include "scene/Camera.h"
#include "scene/Light.h"

struct GlyphBuffers;

// What a drawable reads of the scene it is drawn in: the camera, the lights
// and the ambient colour, the window's aspect for the HUD, and what the
// drawables share (the texture cache, the texts' glyph buffers), and the
// render options their texture binds follow. The game's
// World is one, so the drawables need nothing above this folder.
struct DrawContext {
    Camera* camera = nullptr;
    float aspect = 4.0f / 3.0f;
    Light* lights = nullptr;
    int32_t sunIndex = -1;
    Vec4 ambientColor{0.0f};
    TextureCache textures;  // what the drawables load, shared between them
    std::weak_ptr<GlyphBuffers> glyphBuffers;  // the texts' glyphs, made by the first text
    const RenderOptions* options = &startRenderOptions;  // the texture binds' filters; the game hands its own
};
