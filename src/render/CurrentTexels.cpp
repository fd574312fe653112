/*
 * Keeps one span of columns per texel row and works out what must be drawn when that coverage
 * grows. Growing merges the wanted rectangles into one span per row, widens the stored span to
 * cover it, and collects the added pieces on the left and right, which are then joined into
 * rectangles.
 */
#include "render/CurrentTexels.h"
#include <algorithm>

namespace {

using Span = CurrentTexels::Span;

bool spanEmpty(const Span& span) { return span.x0 >= span.x1; }

bool sameSpan(const Span& a, const Span& b)
{
    // Empty spans match whatever their ends: growing can leave [10, 10) next to an untouched [0,
    // 0).
    return (spanEmpty(a) && spanEmpty(b)) || (a.x0 == b.x0 && a.x1 == b.x1);
}

// Rectangles from one span per row, neighbouring rows with the same span joined.
void addJoined(const std::vector<Span>& spans, std::vector<TexelRect>& rects)
{
    const int height = static_cast<int>(spans.size());
    for (int y = 0; y < height;) {
        int end = y + 1;
        while (end < height && sameSpan(spans[end], spans[y]))
            ++end;
        if (!spanEmpty(spans[y]))
            rects.push_back({spans[y].x0, y, spans[y].x1, end});
        y = end;
    }
}

}  // namespace

void CurrentTexels::set(const std::vector<TexelRect>& rects)
{
    // With no rows left, grow sees every span as empty and takes over the wanted ones as they are.
    rows.clear();
    grow(rects);
}

std::vector<TexelRect> CurrentTexels::grow(const std::vector<TexelRect>& wanted)
{
    int height = static_cast<int>(rows.size());
    for (const TexelRect& rect : wanted)
        if (!rect.empty())
            height = std::max(height, rect.y1);
    // The height starts from the current row count, so growing never drops rows.
    rows.resize(static_cast<size_t>(std::max(height, 0)));
    std::vector<Span> want(rows.size());
    for (const TexelRect& rect : wanted) {
        if (rect.empty())
            continue;
        for (int y = std::max(rect.y0, 0); y < rect.y1; ++y) {
            Span& span = want[y];
            span = spanEmpty(span) ? Span{rect.x0, rect.x1}
                                   : Span{std::min(span.x0, rect.x0), std::max(span.x1, rect.x1)};
        }
    }
    std::vector<Span> left(rows.size());
    std::vector<Span> right(rows.size());
    for (size_t y = 0; y < rows.size(); ++y) {
        const Span old = rows[y];
        // Rows that want nothing or are already covered add no part to draw.
        if (spanEmpty(want[y]) || (!spanEmpty(old) && old.x0 <= want[y].x0 && want[y].x1 <= old.x1))
            continue;
        if (spanEmpty(old)) {
            left[y] = want[y];
            rows[y] = want[y];
            continue;
        }
        // Old [10, 20) and wanted [25, 30) grow to [10, 30): left is the empty [10, 10), right is
        // [20, 30), so the gap is drawn too.
        const Span grown{std::min(old.x0, want[y].x0), std::max(old.x1, want[y].x1)};
        left[y] = {grown.x0, old.x0};
        right[y] = {old.x1, grown.x1};
        rows[y] = grown;
    }
    std::vector<TexelRect> parts;
    addJoined(left, parts);
    addJoined(right, parts);
    return parts;
}

bool CurrentTexels::empty() const
{
    return std::all_of(rows.begin(), rows.end(), spanEmpty);
}

bool CurrentTexels::contains(const TexelRect& rect) const
{
    if (rect.empty())
        return true;
    // Rows outside the list hold nothing; this also keeps the indexing below in range.
    if (rect.y0 < 0 || rect.y1 > static_cast<int>(rows.size()))
        return false;
    for (int y = rect.y0; y < rect.y1; ++y)
        if (rows[y].x0 > rect.x0 || rows[y].x1 < rect.x1 || spanEmpty(rows[y]))
            return false;
    return true;
}

TexelRect CurrentTexels::bounds() const
{
    TexelRect all;
    for (const TexelRect& rect : rects())
        all.include(rect);
    return all;
}

std::vector<TexelRect> CurrentTexels::rects() const
{
    std::vector<TexelRect> result;
    addJoined(rows, result);
    return result;
}
