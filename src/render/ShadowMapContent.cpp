#include "render/ShadowMapContent.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include "drawables/GraficObject.h"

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
    const auto texel = [](float ndc, int side) { return (ndc * 0.5f + 0.5f) * static_cast<float>(side); };
    const auto clamped = [](float value, int side) {
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(side)));
    };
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
    for (int corner = 0; corner < 8; ++corner)
        corners[corner] = object.boundCenter + Vec3((corner & 1) ? r : -r, (corner & 2) ? r : -r, (corner & 4) ? r : -r);
    return texelsAround(corners, lightViewProjection * model, width, height);
}

TexelRect lightSpaceRect(const WorldBox& box, const Mat4& model, const Mat4& lightViewProjection, int width, int height)
{
    if (box.empty())
        return {};
    std::array<Vec3, 8> corners;
    for (int corner = 0; corner < 8; ++corner)
        corners[corner] = Vec3((corner & 1) ? box.high.x : box.low.x, (corner & 2) ? box.high.y : box.low.y,
                               (corner & 4) ? box.high.z : box.low.z);
    return texelsAround(corners, lightViewProjection * model, width, height);
}
