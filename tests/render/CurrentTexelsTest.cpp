// Which texels of the sun's map are current, row by row of texels, and what a
// view that reads more must draw: each texel of the grown shape once, either
// current already or in one of the parts, and nothing current twice.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "render/CurrentTexels.h"

namespace {

// Ranges print half-open, as the rectangles are meant: x1 and y1 are the first column and row
// outside.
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

// Asks for the 1 x 1 rectangle of the texel. With whole-number edges a texel lies wholly inside a
// rectangle or wholly outside, so no texel is split between two parts.
bool inAny(const std::vector<TexelRect>& rects, int x, int y)
{
    for (const TexelRect& r : rects)
        if (r.contains({x, y, x + 1, y + 1}))
            return true;
    return false;
}

}  // namespace

TEST(CurrentTexels, GrowingDrawsWhatIsWantedAndNotCurrentOnce)
{
    // In "current in the middle" the rows 60 to 99 have 40 to 79 current, which leaves 10 to 39 on
    // the left and 80 to 109 on the right. The right piece comes last although its rows lie below
    // those of the third part.
    const struct {
        const char* name;
        std::vector<TexelRect> current;
        std::vector<TexelRect> wanted;
        std::vector<TexelRect> parts;  // left pieces bottom to top, then right pieces
    } cases[] = {
        {"nothing current yet", {}, {{10, 20, 110, 220}}, {{10, 20, 110, 220}}},
        {"all of it current", {{10, 20, 110, 220}}, {{40, 60, 80, 100}}, {}},
        {"current in the middle", {{40, 60, 80, 100}}, {{10, 20, 110, 220}},
         {{10, 20, 110, 60}, {10, 60, 40, 100}, {10, 100, 110, 220}, {80, 60, 110, 100}}},
        {"bands of their own widths, then a view over all of them", {{0, 0, 50, 10}, {0, 10, 30, 20}},
         {{0, 0, 60, 20}}, {{50, 0, 60, 10}, {30, 10, 60, 20}}},
        {"wanted beside the current span: the gap is drawn too", {{0, 0, 10, 10}}, {{20, 0, 30, 10}},
         {{10, 0, 30, 10}}},
        {"wanted above the rows seen so far", {{0, 0, 10, 10}}, {{0, 30, 10, 40}}, {{0, 30, 10, 40}}},
        {"nothing wanted", {{0, 0, 10, 10}}, {TexelRect{}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentTexels texels;
        texels.set(c.current);
        // grow() changes texels itself, so the state before it has to be copied to tell old texels
        // from newly drawn ones.
        const CurrentTexels before = texels;
        const std::vector<TexelRect> parts = texels.grow(c.wanted);
        EXPECT_EQ(texts(parts), texts(c.parts));
        for (const TexelRect& wanted : c.wanted)
            EXPECT_TRUE(texels.contains(wanted));
        // The range reaches past the largest rectangle above, which ends at x = 110 and y = 220,
        // so texels wrongly made current just outside are found too.
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 120; ++x) {
                const TexelRect texel{x, y, x + 1, y + 1};
                // A sum of 2 means a current texel is drawn again. inAny() counts overlapping
                // parts only once, so those show up in the comparison of the lists above.
                const int covering = (before.contains(texel) ? 1 : 0) + (inAny(parts, x, y) ? 1 : 0);
                ASSERT_EQ(covering, texels.contains(texel) ? 1 : 0) << "texel " << x << ", " << y;
            }
    }
}

TEST(CurrentTexels, HoldsExactlyTheRowsItWasGiven)
{
    CurrentTexels texels;
    EXPECT_TRUE(texels.empty());
    texels.set({{0, 0, 50, 10}, {0, 10, 30, 20}, {5, 20, 30, 25}});
    EXPECT_FALSE(texels.empty());
    // Neither band holds this rectangle alone: its rows are looked up across both.
    EXPECT_TRUE(texels.contains({0, 0, 30, 20}));
    EXPECT_FALSE(texels.contains({0, 0, 31, 20})) << "a texel right of the second band";
    EXPECT_FALSE(texels.contains({0, 0, 10, 26})) << "a row above the bands";
    // The bounds also enclose texels that are not current, such as (40, 15).
    EXPECT_EQ(text(texels.bounds()), text({0, 0, 50, 25}));
    EXPECT_EQ(texts(texels.rects()), texts({{0, 0, 50, 10}, {0, 10, 30, 20}, {5, 20, 30, 25}}));
    // set() replaces the earlier rows instead of adding to them.
    texels.set({});
    EXPECT_TRUE(texels.empty());
    EXPECT_TRUE(texels.contains(TexelRect{}));
}
