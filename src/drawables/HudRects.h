#pragma once
#include <vector>
#include "Math.h"

class ShaderProgram;

// Flat, see-through rectangles in the HUD's screen space (x from -aspect to
// aspect, y from -1 to 1 after the layout): the dimmed panel behind a menu and
// the bar behind its chosen row. Drawn with the "hud" program untextured, in
// the order given, blended over what is there; no depth test of their own.
struct HudRect {
    Vec2 low;
    Vec2 high;
    Vec4 colour;  // alpha: how much of the rectangle's colour covers the picture
};

// layout maps the rectangles' coordinates as a HUD piece's corner layout does
// (hudLayout); the identity for rectangles given in the window's own aspect.
void drawHudRects(const ShaderProgram& hud, const std::vector<HudRect>& rects, const Mat4& layout, float aspect);
