/*
 * Reduces convex outlines in texel space to integer rectangles that can be redrawn. convexHull
 * orders projected points into an outline; readRows bounds the outlines together, slices that
 * bound into horizontal bands and asks spanBetween how wide each band must be.
 * largestRectangleInside then works on such bands, relying on their order from low to high y.
 */
#include "render/ReadRows.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Twice the signed area of triangle o, a, b: positive for a counter-clockwise turn, zero when the
// points are collinear. For (0,0), (1,0), (1,1) it gives 1 * 1 - 0 * 1 = 1.
float turn(const Vec2& o, const Vec2& a, const Vec2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int clampedTexel(float value, int side)
{
    // Clamped while still a float, because converting a value outside int's range is undefined.
    // side itself is allowed, as it serves as an exclusive end.
    return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(side)));
}

TexelRect boundsOf(const ReadOutline& outline, float reach, int width, int height)
{
    if (outline.corners.empty())
        return {};
    Vec2 low(std::numeric_limits<float>::max());
    Vec2 high(std::numeric_limits<float>::lowest());
    for (const Vec2& corner : outline.corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return {clampedTexel(std::floor(low.x - reach), width), clampedTexel(std::floor(low.y - reach), height),
            clampedTexel(std::ceil(high.x + reach), width), clampedTexel(std::ceil(high.y + reach), height)};
}

// How far left and right a convex outline reaches between the lines y = bottom
// and y = top: its corners between them and where its edges cross them.
bool spanBetween(const std::vector<Vec2>& corners, float bottom, float top, float& left, float& right)
{
    // left and right are written only once something is found, so on false they keep the caller's
    // values.
    bool found = false;
    const auto take = [&](float x) {
        left = found ? std::min(left, x) : x;
        right = found ? std::max(right, x) : x;
        found = true;
    };
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2& a = corners[i];
        const Vec2& b = corners[(i + 1) % corners.size()];
        if (a.y >= bottom && a.y <= top)
            take(a.x);
        for (float line : {bottom, top})
            if ((a.y < line && b.y > line) || (a.y > line && b.y < line))
                take(a.x + (b.x - a.x) * ((line - a.y) / (b.y - a.y)));
    }
    return found;
}

}  // namespace

std::vector<Vec2> convexHull(std::vector<Vec2> points)
{
    // Both chains need the points in x order; breaking ties by y also puts equal points side by
    // side, as std::unique requires.
    std::sort(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return points;
    // Lower chain left to right, then the upper one back.
    std::vector<Vec2> hull(2 * points.size());
    size_t count = 0;
    for (const Vec2& p : points) {
        // Popping on zero as well drops the middle one of three collinear points.
        while (count >= 2 && turn(hull[count - 2], hull[count - 1], p) <= 0.0f)
            --count;
        hull[count++] = p;
    }
    // The upper chain may pop its own points but not the lower chain's last one, from which it
    // starts.
    const size_t lower = count + 1;
    for (size_t i = points.size() - 1; i-- > 0;) {
        while (count >= lower && turn(hull[count - 2], hull[count - 1], points[i]) <= 0.0f)
            --count;
        hull[count++] = points[i];
    }
    hull.resize(count - 1);  // the last point is the first again
    return hull;
}

std::vector<TexelRect> readRows(const std::vector<ReadOutline>& outlines, int rows, float reach, int width,
                                int height)
{
    TexelRect bounds;
    for (const ReadOutline& outline : outlines) {
        if (outline.wholeMap)
            return {TexelRect{0, 0, width, height}};
        bounds.include(boundsOf(outline, reach, width, height));
    }
    if (bounds.empty())
        return {};
    // Rounded up so that the bands reach the top: 10 texel rows in 4 bands give (10 + 3) / 4 = 3,
    // hence heights 3, 3, 3 and 1. A rows value below 1 counts as 1.
    const int band = (bounds.y1 - bounds.y0 + std::max(rows, 1) - 1) / std::max(rows, 1);
    std::vector<TexelRect> result;
    for (int y0 = bounds.y0; y0 < bounds.y1; y0 += band) {
        const int y1 = std::min(y0 + band, bounds.y1);
        // A texel's row is read from up to the filter's reach above and below it.
        const float bottom = static_cast<float>(y0) - reach;
        const float top = static_cast<float>(y1) + reach;
        bool found = false;
        float left = 0.0f;
        float right = 0.0f;
        for (const ReadOutline& outline : outlines) {
            float l = 0.0f;
            float r = 0.0f;
            if (!spanBetween(outline.corners, bottom, top, l, r))
                continue;
            left = found ? std::min(left, l) : l;
            right = found ? std::max(right, r) : r;
            found = true;
        }
        const TexelRect row{clampedTexel(std::floor(left - reach), width), y0,
                            clampedTexel(std::ceil(right + reach), width), y1};
        // A band that no outline touches is skipped, which can leave a gap in y between
        // neighbouring results.
        if (found && !row.empty())
            result.push_back(row);
    }
    return result;
}

TexelRect largestRectangleInside(const std::vector<TexelRect>& rows)
{
    TexelRect best;
    long long bestArea = 0;
    for (size_t first = 0; first < rows.size(); ++first) {
        int x0 = rows[first].x0;
        int x1 = rows[first].x1;
        // Extends the run one band at a time, keeping the columns common to all of it. Bands
        // [0,10) x [0,4) and [2,8) x [4,8) score 40 alone and 6 * 8 = 48 together, so {2, 0, 8, 8}
        // wins.
        for (size_t last = first; last < rows.size(); ++last) {
            // A gap in y ends the run, since a rectangle across it would claim texels that no band
            // holds.
            if (last > first && rows[last].y0 != rows[last - 1].y1)
                break;
            x0 = std::max(x0, rows[last].x0);
            x1 = std::min(x1, rows[last].x1);
            if (x0 >= x1)
                break;
            const long long area = static_cast<long long>(x1 - x0) * (rows[last].y1 - rows[first].y0);
            if (area > bestArea) {
                bestArea = area;
                best = {x0, rows[first].y0, x1, rows[last].y1};
            }
        }
    }
    return best;
}
