#pragma once
#include <string>
#include <vector>
#include "Math.h"

// Where the HUD goes when the window is not 4:3. The HUD is laid out for a
// 4:3 screen (x from -4/3 to 4/3, y from -1 to 1); on another shape every
// piece keeps its distance to the corner it belongs to, and a window narrower
// than 4:3 shrinks the whole HUD so that it still fits across.

constexpr float designAspect = 4.0f / 3.0f;

enum class ScreenAnchor { TopLeft, TopRight, BottomLeft, BottomRight, Centre };

// Maps the piece's 4:3 HUD coordinates to those of a screen of this aspect:
// a uniform scale and a shift, so shapes stay undistorted. The identity at 4:3
// and for a meaningless aspect (zero or less).
Mat4 hudLayout(ScreenAnchor anchor, float aspect);

// Width over height; 0 for a minimised window, which has nothing to draw into.
float framebufferAspect(int width, int height);

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The monitor that shows most of the window (its index), the first one when the
// window lies on none; -1 without monitors.
int monitorUnder(const ScreenRect& window, const std::vector<ScreenRect>& monitors);
