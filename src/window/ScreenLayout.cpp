/*
 * Fits the HUD to the window's shape and finds the monitor a window is on. The functions share no
 * state: the 0 that framebufferAspect gives for an empty size is a value hudLayout accepts.
 */
#include "window/ScreenLayout.h"
#include <algorithm>

namespace {

// The anchor's point on a screen of the given aspect.
Vec2 anchorPoint(ScreenAnchor anchor, float aspect)
{
    switch (anchor) {
    case ScreenAnchor::TopLeft:
        return Vec2(-aspect, 1.0f);
    case ScreenAnchor::TopRight:
        return Vec2(aspect, 1.0f);
    case ScreenAnchor::BottomLeft:
        return Vec2(-aspect, -1.0f);
    case ScreenAnchor::BottomRight:
        return Vec2(aspect, -1.0f);
    case ScreenAnchor::Centre:
        break;
    }
    return Vec2(0.0f);
}

// Shared length of two spans, 0 when they are apart: 1900 to 2100 against 0 to 1920 gives 20. The
// wide result keeps the area product in monitorUnder from overflowing int.
long long overlap(int start, int length, int otherStart, int otherLength)
{
    return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

}  // namespace

Mat4 hudLayout(ScreenAnchor anchor, float aspect)
{
    // Written as a negation so that NaN also ends here.
    if (!(aspect > 0.0f))
        return Mat4(1.0f);
    // An aspect of 1 gives scale 0.75; 16:9 stays at 1 and only shifts.
    const float scale = std::min(1.0f, aspect / designAspect);
    const Vec2 from = anchorPoint(anchor, designAspect);
    const Vec2 to = anchorPoint(anchor, aspect);
    // p' = to + scale * (p - from)
    const Vec2 shift = to - scale * from;
    Mat4 layout = glm::translate(Mat4(1.0f), Vec3(shift, 0.0f));
    return glm::scale(layout, Vec3(scale, scale, 1.0f));
}

float framebufferAspect(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0.0f;
    return static_cast<float>(width) / static_cast<float>(height);
}

int monitorUnder(const ScreenRect& window, const std::vector<ScreenRect>& monitors)
{
    if (monitors.empty())
        return -1;
    int best = 0;
    long long bestArea = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const ScreenRect& m = monitors[i];
        const long long area =
            overlap(window.x, window.width, m.x, m.width) * overlap(window.y, window.height, m.y, m.height);
        // Strictly greater, so the earlier monitor wins a tie.
        if (area > bestArea) {
            best = static_cast<int>(i);
            bestArea = area;
        }
    }
    return best;
}
