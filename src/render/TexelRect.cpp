/*
 * Half-open texel rectangles are joined and compared here, with an empty one adding nothing to a
 * union, overlapping nothing and fitting inside any other.
 */
#include "render/TexelRect.h"
#include <algorithm>

void TexelRect::include(const TexelRect& other)
{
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
    // Strict comparisons, so [0, 4) and [4, 8) touch without overlapping.
    return !empty() && !other.empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
}

bool TexelRect::contains(const TexelRect& other) const
{
    return other.empty() || (x0 <= other.x0 && y0 <= other.y0 && other.x1 <= x1 && other.y1 <= y1);
}
