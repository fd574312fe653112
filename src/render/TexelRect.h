#pragma once

// A rectangle of shadow-map texels, [x0, x1) x [y0, y1).
struct TexelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void include(const TexelRect& other);
    bool overlaps(const TexelRect& other) const;
    bool contains(const TexelRect& other) const;
};
