// Where the HUD lands on windows of every shape: each text with its longest
// content and each gauge stays on screen, and no text covers another or a
// gauge. Texts are measured by the ink of their glyphs in the font (letter and
// dark rim), gauges by their meshes as the level places them.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "gl/TgaImage.h"
#include "level/LoadedLevel.h"
#include "window/ScreenLayout.h"

namespace {

using level::LoadedLevel;

struct Box {
    Vec2 low{1e9f}, high{-1e9f};

    bool empty() const { return low.x > high.x; }
    void add(Vec2 p)
    {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    void add(const Box& b)
    {
        if (!b.empty()) {
            add(b.low);
            add(b.high);
        }
    }
    Box moved(Vec2 by, float scale) const { return {low * scale + by, high * scale + by}; }
    Box laidOut(const Mat4& layout) const
    {
        Box out;
        out.add(Vec2(layout * Vec4(low, 0.0f, 1.0f)));
        out.add(Vec2(layout * Vec4(high, 0.0f, 1.0f)));
        return out;
    }
    bool overlaps(const Box& b) const
    {
        return low.x < b.high.x && b.low.x < high.x && low.y < b.high.y && b.low.y < high.y;
    }
    bool inside(float aspect) const
    {
        return low.x >= -aspect && high.x <= aspect && low.y >= -1.0f && high.y <= 1.0f;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.low.x << ", " << b.low.y << ") - (" << b.high.x << ", " << b.high.y << ")";
}

// The ink of every glyph of the font, in the coordinates of the "char" quad
// (glyph 0's uvs on that quad; the others are its cell moved in the grid).
class FontInk {
public:
    FontInk()
    {
        ScopedChdir inRepo(level::sourceDir());
        const std::string tga = level::readBytes("Textures/font.tga");
        Image font;
        EXPECT_TRUE(decodeTga(reinterpret_cast<const unsigned char*>(tga.data()), tga.size(), largestTextureSide, font));
        EXPECT_EQ(font.bytesPerPixel, 4);
        ObjFile mesh("Objects/char.obj");
        std::vector<Vec3> positions(mesh.vertexCount), normals(mesh.normalCount);
        std::vector<Vec2> uvs(mesh.uvCount);
        std::vector<ObjFace> faces(mesh.faceCount);
        mesh.read(positions, normals, uvs, faces);
        Box quad, cell;
        for (const Vec3& p : positions)
            quad.add(Vec2(p));
        for (const Vec2& uv : uvs)
            cell.add(uv);
        const Vec2 cellSize = cell.high - cell.low;
        // A texel counts as ink from a quarter of full cover: fainter rim texels do not show.
        constexpr int inkAlpha = 64;
        for (int code = 0; code < 256; ++code) {
            const Vec2 glyphLow = cell.low + Vec2(cellSize.x * (code % 16), -cellSize.y * (code / 16));
            const int x0 = int(glyphLow.x * font.width + 0.5f), y0 = int(glyphLow.y * font.height + 0.5f);
            const int w = int(cellSize.x * font.width + 0.5f), h = int(cellSize.y * font.height + 0.5f);
            for (int y = y0; y < y0 + h; ++y)  // rows bottom-up, as GL reads them
                for (int x = x0; x < x0 + w; ++x) {
                    if (font.pixels[(size_t(y) * font.width + x) * 4 + 3] < inkAlpha)
                        continue;
                    for (const Vec2& corner : {Vec2(x - x0, y - y0), Vec2(x - x0 + 1, y - y0 + 1)})
                        ink[code].add(quad.low + (quad.high - quad.low) * corner / Vec2(float(w), float(h)));
                }
        }
    }

    // The ink of a line of text at the HUD's 4:3 coordinates, as the game places it.
    Box textAt(HudTextIndex index, const std::string& text) const
    {
        const Vec2 place = hudTextPlace(index, text);
        Box line;
        for (size_t k = 0; k < text.size(); ++k) {
            const Vec2 at = place + Vec2(float(k) * Text::glyphAdvance * Text::drawnSize, 0.0f);
            line.add(ink[static_cast<unsigned char>(text[k])].moved(at, Text::drawnSize));
        }
        return line;
    }

private:
    std::array<Box, 256> ink;
};

struct Piece {
    std::string what;
    Box box;  // at 4:3
    ScreenAnchor anchor;
};

// Each gauge as far as it ever reaches: the turbo bar full, the needle swept round its pivot.
std::vector<Piece> gauges()
{
    const LoadedLevel level;
    std::vector<Piece> pieces;
    for (const char* name : {"hud_back", "hud_skala", "hud_turbo", "hud_zeiger"}) {
        const GraficObject* piece = level.find(name);
        if (!piece) {
            ADD_FAILURE() << name << " missing";
            continue;
        }
        Box box;
        if (std::string(name) == "hud_zeiger") {
            float reach = 0.0f;
            for (const Vec3& v : piece->vertices)
                reach = std::max(reach, glm::length(Vec2(v) * Vec2(piece->size)));
            box.add(Vec2(piece->position) - reach);
            box.add(Vec2(piece->position) + reach);
        } else {
            for (const auto& triangle : LoadedLevel::worldTriangles(*piece))
                for (const Vec3& p : triangle)
                    box.add(Vec2(p));
        }
        pieces.push_back({name, box, screenAnchorFor(name)});
    }
    return pieces;
}

TEST(HudLayout, TextsAndGaugesStayOnScreenAndApartOnEveryWindowShape)
{
    const FontInk font;
    // Each text with the longest content it shows in a race (two-digit laps,
    // four-digit frame rates); the status message with each of its longest.
    const struct {
        HudTextIndex index;
        const char* text;
    } longest[] = {
        {TimeText, "Zeit: 59:59:99"},
        {LapText, "Runde: 99"},
        {BestLapText, "Bestzeit: --:--:--"},
        {FpsText, "FPS: 9999"},
        {ObjectCountText, "Obj. Count: 999"},
        {RecordText, "Rekord: 59:59:99"},
        {WorldText, "Welt: 59:59:99 WWWWWWWWWWWWWW."},  // the longest name as the row shows it
        {MessageText, "TexQuali: Near. Neighbor"},
        {MessageText, "Gamepad angeschlossen"},
        {MessageText, "Snail Deform Anim OFF"},
        {MessageText, "+00:01:05"},
    };
    std::vector<Piece> texts;
    for (const auto& t : longest)
        texts.push_back({t.text, font.textAt(t.index, t.text), hudTexts[t.index].anchor});
    const size_t textCount = texts.size();
    std::vector<Piece> pieces = texts;
    for (Piece& gauge : gauges())
        pieces.push_back(gauge);
    ASSERT_EQ(pieces.size(), textCount + 4);

    const struct {
        const char* shape;
        float aspect;
    } windows[] = {{"4:3", 4.0f / 3.0f}, {"16:9", 16.0f / 9.0f}, {"21:9", 21.0f / 9.0f}, {"1:1", 1.0f},
                   {"tall 9:16", 9.0f / 16.0f}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.shape);
        std::vector<Piece> shown;
        for (const Piece& piece : pieces)
            shown.push_back({piece.what, piece.box.laidOut(hudLayout(piece.anchor, window.aspect)), piece.anchor});
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].box.inside(window.aspect)) << shown[i].what << " leaves the screen: " << shown[i].box;
            // Texts against everything; gauges are one instrument and lie on each other.
            for (size_t j = i + 1; j < textCount; ++j) {
                const bool sameSlot = shown[i].anchor == ScreenAnchor::Centre && shown[j].anchor == ScreenAnchor::Centre;
                if (!sameSlot) {
                    EXPECT_FALSE(shown[i].box.overlaps(shown[j].box))
                        << "\"" << shown[i].what << "\" " << shown[i].box << " covers \"" << shown[j].what << "\" "
                        << shown[j].box;
                }
            }
            for (size_t j = textCount; i < textCount && j < shown.size(); ++j) {
                EXPECT_FALSE(shown[i].box.overlaps(shown[j].box))
                    << "\"" << shown[i].what << "\" " << shown[i].box << " covers " << shown[j].what << " "
                    << shown[j].box;
            }
        }
    }
}

}  // namespace

namespace {

// The texts keep the places they always had; only a line that would run past
// the right edge gives way, and the message stays centred as before.
TEST(HudLayout, TextsKeepTheirPlaceUnlessTheyWouldRunOffTheRightEdge)
{
    const float glyph = Text::glyphAdvance * Text::drawnSize;
    const struct {
        HudTextIndex index;
        const char* text;
        Vec2 expected;
    } cases[] = {
        {LapText, "Runde: 9", {0.6f, 0.6f}},
        {LapText, "Runde: 10", {designAspect - 9 * glyph, 0.6f}},
        {TimeText, "Zeit: 00:37:28", {0.1f, 0.9f}},
        {BestLapText, "Bestzeit: --:--:--", {-0.23f, 0.75f}},
        {FpsText, "FPS: 60", {-1.2f, 0.9f}},
        {ObjectCountText, "", {objectCountX, objectCountY}},  // switched off, it keeps its place
        {ObjectCountText, "Obj. Count: 31", {objectCountX, objectCountY}},
        {MessageText, "", {0.0f, 0.0f}},
        {MessageText, "Geist OFF", {-9 * Text::glyphAdvance * 0.25f, 0.0f}},
        {RecordText, "Rekord: --:--:--", {-1.2f, -0.88f}},
        {WorldText, "Welt: 00:37:28 Anna", {-1.2f, 0.2f}},
    };
    for (const auto& c : cases) {
        const Vec2 place = hudTextPlace(c.index, c.text);
        EXPECT_FLOAT_EQ(place.x, c.expected.x) << c.text;
        EXPECT_FLOAT_EQ(place.y, c.expected.y) << c.text;
    }
}

}  // namespace

namespace {

// The six texts of the world as the game has always made them: name, first
// string, place and size, and where each keeps its distance on a wider window.
// The layout of the newer texts is built around these.
TEST(HudLayout, TheWorldsSixTextsKeepTheirNamesStringsPlacesAndSize)
{
    const struct {
        HudTextIndex index;
        const char* name;
        const char* initial;
        Vec2 place;
        ScreenAnchor anchor;
    } cases[] = {
        {TimeText, "text1", "Zeit: 00:00:00", {0.1f, 0.9f}, ScreenAnchor::TopRight},
        {LapText, "text2", "Runde: 0", {0.6f, 0.6f}, ScreenAnchor::TopRight},
        {BestLapText, "text3", "Bestzeit: --:--:--", {-0.23f, 0.75f}, ScreenAnchor::TopRight},
        {FpsText, "text4:", "", {-1.2f, 0.9f}, ScreenAnchor::TopLeft},
        {MessageText, "text5:", "", {0.0f, 0.0f}, ScreenAnchor::Centre},
        {ObjectCountText, "text6:", "", {-1.2f, 0.9f}, ScreenAnchor::TopLeft},
    };
    ASSERT_EQ(std::size(cases), size_t(hudTextCount));
    for (const auto& c : cases) {
        const HudTextEntry& entry = hudTexts[c.index];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(entry.name, c.name);
        EXPECT_STREQ(entry.initial, c.initial);
        EXPECT_FLOAT_EQ(entry.x, c.place.x);
        EXPECT_FLOAT_EQ(entry.y, c.place.y);
        EXPECT_EQ(entry.anchor, c.anchor);
    }
    // Written by the renderer, the object count moves below the FPS text.
    EXPECT_FLOAT_EQ(objectCountX, -1.2f);
    EXPECT_FLOAT_EQ(objectCountY, 0.4f);
    // Every one drawn at 0.6 of the "char" mesh, a glyph 0.14 wide before that.
    EXPECT_FLOAT_EQ(Text::drawnSize, 0.6f);
    EXPECT_FLOAT_EQ(Text::glyphAdvance, 0.14f);
}

}  // namespace
