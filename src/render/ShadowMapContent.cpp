/*
 * Does the rectangle arithmetic for partial shadow-map redraws and finds which texels an object or
 * box can touch. Both lightSpaceRect overloads build eight corners in the object's own coordinates
 * and pass them to texelsAround, which projects them, adds a margin and clamps to the map. Where
 * no finite bound can be had, the result is the whole map, so the error is towards drawing too
 * much.
 */
#include "render/ShadowMapContent.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include "drawables/GraficObject.h"

void TexelRect::include(const TexelRect& other)
{
    // An empty rectangle's coordinates must not count: merging the default {0, 0, 0, 0} into {5,
    // 5, 8, 8} would otherwise stretch it to the origin.
    if (other.empty())
        return;
    if (empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

bool TexelRect::overlaps(const TexelRect& other) const
{
    // The ends are exclusive, so rectangles that merely touch, such as columns [0,4) and [4,8), do
    // not overlap.
    return !empty() && !other.empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
}

bool TexelRect::contains(const TexelRect& other) const
{
    return other.empty() || (x0 <= other.x0 && y0 <= other.y0 && other.x1 <= x1 && other.y1 <= y1);
}

std::vector<TexelRect> partsOutside(const TexelRect& outer, const TexelRect& inner)
{
    if (inner.empty())
        return outer.empty() ? std::vector<TexelRect>{} : std::vector<TexelRect>{outer};
    // The strips below and above take outer's full width and the side ones just inner's rows, so
    // no texel is listed twice. Outer {0, 0, 10, 10} around inner {2, 3, 6, 7} gives areas 30, 30,
    // 8 and 16, which is 100 - 16.
    std::vector<TexelRect> parts;
    for (const TexelRect& part : {TexelRect{outer.x0, outer.y0, outer.x1, inner.y0},
                                  TexelRect{outer.x0, inner.y1, outer.x1, outer.y1},
                                  TexelRect{outer.x0, inner.y0, inner.x0, inner.y1},
                                  TexelRect{inner.x1, inner.y0, outer.x1, inner.y1}})
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

namespace {

// The texels around eight points seen through toClip; the whole map when one
// lies behind the light or comes out of it not finite.
TexelRect texelsAround(const std::array<Vec3, 8>& points, const Mat4& toClip, int width, int height)
{
    const TexelRect wholeMap{0, 0, width, height};
    Vec2 low(std::numeric_limits<float>::max());
    Vec2 high(std::numeric_limits<float>::lowest());
    for (const Vec3& point : points) {
        const Vec4 clip = toClip * Vec4(point, 1.0f);
        // Written as a negation so that a NaN w also ends here; dividing by a negative w would
        // mirror the point.
        if (!(clip.w > 0.0f))
            return wholeMap;
        const Vec2 ndc = Vec2(clip) / clip.w;
        if (!std::isfinite(ndc.x) || !std::isfinite(ndc.y))
            return wholeMap;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }

    // Two texels of margin absorb the difference between this product and the
    // vertex shader's.
    constexpr float margin = 2.0f;
    // Maps -1..1 to 0..side: 0.5 on a side of 8 becomes 0.75 * 8 = 6.
    const auto texel = [](float ndc, int side) { return (ndc * 0.5f + 0.5f) * static_cast<float>(side); };
    const auto clamped = [](float value, int side) {
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(side)));
    };
    // Rounding outwards keeps partly covered texels. Points wholly beyond one side of the map,
    // margin included, clamp to equal ends and so give an empty rectangle.
    return {clamped(std::floor(texel(low.x, width) - margin), width),
            clamped(std::floor(texel(low.y, height) - margin), height),
            clamped(std::ceil(texel(high.x, width) + margin), width),
            clamped(std::ceil(texel(high.y, height) + margin), height)};
}

}  // namespace

TexelRect lightSpaceRect(const GraficObject& object, const Mat4& model, const Mat4& lightViewProjection, int width,
                         int height)
{
    const float r = object.boundRadius;
    if (!std::isfinite(r))
        return {0, 0, width, height};
    std::array<Vec3, 8> corners;
    // Bits 0, 1 and 2 of corner choose the sign on x, y and z: corner 5 is (+r, -r, +r). The cube
    // encloses the sphere, so its projected corners bound the sphere's projection too.
    for (int corner = 0; corner < 8; ++corner)
        corners[corner] = object.boundCenter + Vec3((corner & 1) ? r : -r, (corner & 2) ? r : -r, (corner & 4) ? r : -r);
    return texelsAround(corners, lightViewProjection * model, width, height);
}

TexelRect lightSpaceRect(const WorldBox& box, const Mat4& model, const Mat4& lightViewProjection, int width, int height)
{
    // Without this return, the corners of an empty box would still project to some rectangle.
    if (box.empty())
        return {};
    std::array<Vec3, 8> corners;
    for (int corner = 0; corner < 8; ++corner)
        corners[corner] = Vec3((corner & 1) ? box.high.x : box.low.x, (corner & 2) ? box.high.y : box.low.y,
                               (corner & 4) ? box.high.z : box.low.z);
    return texelsAround(corners, lightViewProjection * model, width, height);
}
