#pragma once
#include <vector>
#include "render/TexelRect.h"

// Which texels of the sun's map are up to date: in each row of texels one span
// [x0, x1). A redraw in bands of different widths leaves a shape that one
// rectangle could only hold by claiming texels that were never drawn, or by
// giving up the ones outside it and drawing them again next frame.
struct CurrentTexels {
    struct Span {
        int x0 = 0;
        int x1 = 0;
    };
    std::vector<Span> rows;  // indexed by the texel row; rows past the end hold nothing

    // Exactly the texels of rects (which do not share a row of texels).
    void set(const std::vector<TexelRect>& rects);
    // Makes the texels of wanted current and returns what that takes drawing:
    // per row, the parts of the span that grows to cover the old one and the
    // wanted texels (a gap between them included) outside the old span, as
    // rectangles of neighbouring rows with the same parts.
    std::vector<TexelRect> grow(const std::vector<TexelRect>& wanted);

    bool empty() const;
    bool contains(const TexelRect& rect) const;
    TexelRect bounds() const;
    // The current texels as rectangles of neighbouring rows with the same span.
    std::vector<TexelRect> rects() const;
};
