// A moving sun redraws, every frame, the rows of texels the view's outline on
// the map crosses, each only as wide as the outline (and the shadow filter's
// reach) within it. Worked out by hand for a right triangle with corners
// (100, 100), (200, 100) and (100, 200), whose long side is x + y = 300.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "render/ReadRows.h"

namespace {

std::string text(const TexelRect& r)
{
    return "[" + std::to_string(r.x0) + ", " + std::to_string(r.x1) + ") x [" + std::to_string(r.y0) + ", " +
           std::to_string(r.y1) + ")";
}

std::vector<std::string> texts(const std::vector<TexelRect>& rects)
{
    std::vector<std::string> result;
    for (const TexelRect& r : rects)
        result.push_back(text(r));
    return result;
}

const ReadOutline triangle{false, {{100, 100}, {200, 100}, {100, 200}}};

}  // namespace

TEST(ReadRows, EachRowAsWideAsTheOutlineReachesWithinItAndTheFilterAroundIt)
{
    const ReadOutline flatBox{false, {{400, 100}, {450, 100}, {450, 120}, {400, 120}}};
    const ReadOutline atTheEdge{false, {{-20, 10}, {30, 10}, {30, 40}}};
    const struct {
        const char* name;
        std::vector<ReadOutline> outlines;
        int rows;
        std::vector<TexelRect> expected;
    } cases[] = {
        // The bounds are [97, 203) both ways: four bands of 27 rows, the last 25.
        // A band's width comes from the outline between 3 rows below and above
        // it: the long side at y = 127 lies at x = 173, widened by 3 to 176.
        {"triangle in four rows", {triangle}, 4,
         {{97, 97, 203, 124}, {97, 124, 182, 151}, {97, 151, 155, 178}, {97, 178, 128, 203}}},
        {"one row is the rectangle around it", {triangle}, 1, {{97, 97, 203, 203}}},
        // Beside the triangle's lower rows a flat box: the band holding it spans both.
        {"two outlines side by side", {triangle, flatBox}, 2, {{97, 97, 453, 150}, {97, 150, 156, 203}}},
        {"cut off at the map's edge", {atTheEdge}, 2, {{0, 7, 33, 25}, {0, 25, 33, 43}}},
        {"nothing read", {ReadOutline{}}, 4, {}},
        {"no tight outline", {triangle, ReadOutline{true, {}}}, 4, {{0, 0, 1000, 800}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(readRows(c.outlines, c.rows, 3.0f, 1000, 800)), texts(c.expected));
    }
}

TEST(ReadRows, WhatARedrawOfTheRowsLeavesCurrentLiesInsideThem)
{
    const struct {
        const char* name;
        std::vector<TexelRect> rows;
        TexelRect expected;
    } cases[] = {
        // Three rows together, 58 x 81, beat any row alone or all four (31 x 106).
        {"triangle in four rows",
         {{97, 97, 203, 124}, {97, 124, 182, 151}, {97, 151, 155, 178}, {97, 178, 128, 203}},
         {97, 97, 155, 178}},
        {"rows not stacked are not joined", {{0, 0, 10, 10}, {0, 20, 10, 31}}, {0, 20, 10, 31}},
        {"rows side by side without overlap", {{0, 0, 10, 10}, {20, 10, 25, 20}}, {0, 0, 10, 10}},
        {"no rows", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(largestRectangleInside(c.rows)), text(c.expected));
    }
}

TEST(ConvexHull, KeepsTheOutlineCounterClockwiseWithoutInnerOrRepeatedPoints)
{
    const std::vector<Vec2> hull =
        convexHull({{10, 10}, {0, 0}, {5, 5}, {10, 0}, {0, 10}, {10, 10}, {5, 0}});
    EXPECT_EQ(hull, (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(convexHull({{3, 4}, {3, 4}}), (std::vector<Vec2>{{3, 4}}));
}
