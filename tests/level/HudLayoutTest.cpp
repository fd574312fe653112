// Where the HUD lands on windows of every shape: each text with its longest
// content and each gauge stays on screen, and no text covers another or a
// gauge. Texts are measured by the ink of their glyphs in the font (letter and
// dark rim), gauges by their meshes as the level places them.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/TrackChooser.h"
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
        // Printable ASCII and the umlauts and sharp s of the German texts.
        for (int code = 32; code < 127; ++code)
            anyGlyph.add(ink[code]);
        for (unsigned char code : std::string("\xc4\xd6\xdc\xe4\xf6\xfc\xdf"))
            anyGlyph.add(ink[code]);
    }

    // The ink of a line of text at the HUD's 4:3 coordinates, as the game places it.
    Box textAt(HudTextIndex index, const std::string& text, float y) const
    {
        const float size = hudTexts[index].size;
        const Vec2 place(hudTextPlace(index, text).x, y);
        Box line;
        for (size_t k = 0; k < text.size(); ++k) {
            const Vec2 at = place + Vec2(float(k) * Text::glyphAdvance * size, 0.0f);
            line.add(ink[static_cast<unsigned char>(text[k])].moved(at, size));
        }
        return line;
    }
    Box textAt(HudTextIndex index, const std::string& text) const
    {
        return textAt(index, text, hudTextPlace(index, text).y);
    }

    // The most a line of n characters of the table's row can cover: every
    // character the font can draw may stand in every place.
    Box widestAt(HudTextIndex index, int n, float y) const
    {
        const std::string probe(size_t(n), 'x');
        const float size = hudTexts[index].size;
        const Vec2 place(hudTextPlace(index, probe).x, y);
        Box line;
        for (int k = 0; k < n; ++k)
            line.add(anyGlyph.moved(place + Vec2(float(k) * Text::glyphAdvance * size, 0.0f), size));
        return line;
    }

private:
    std::array<Box, 256> ink;
    Box anyGlyph;  // the union of the ink of every character the HUD writes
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

// What each row of the table shows at its longest. A row of fixed wording
// (a time, a count) is measured by that text's own ink; a row that shows
// names (a track's, a player's) or one of many messages, by as many
// characters as it shows, any of them in every place.
const struct {
    HudTextIndex index;
    const char* longest;  // null: any characters
} rowContents[] = {
    {TimeText, "Zeit: 100:00:00"},
    {LapText, "Runde:1000"},
    {BestLapText, "Bestzeit: 100:00:00"},
    {FpsText, "FPS: 99999"},
    {MessageText, nullptr},
    {ObjectCountText, "Obj. Count: 9999"},
    {RecordText, "Rekord: 100:00:00"},
    {WorldText, "Welt: 100:00:00"},
    {WorldHolderText, nullptr},
    {ChooserTitle, "Streckenwahl (Tab: zur\xfc" "ck)"},
    {ChooserKeys, "Hoch/Runter w\xe4hlen, Enter: los"},
    {ChooserHead, " Strecke       Rekord    Welt"},
    {ChooserRows, nullptr},
    {ChooserWorldTime, "Weltrekord: 100:00:00"},
    {ChooserWorldHolder, nullptr},
};

// Each row of the table at its widest, the chooser's track rows once per row shown.
std::vector<Piece> widestTexts(const FontInk& font, HudScreen screen)
{
    std::vector<Piece> texts;
    for (const auto& content : rowContents) {
        const HudTextEntry& entry = hudTexts[content.index];
        if (entry.screen != screen)
            continue;
        if (content.longest) {
            // The row shows this text whole; what it is measured by is its widest.
            EXPECT_EQ(fittedHudText(entry.index, content.longest), content.longest) << entry.name;
        }
        const int lines = entry.index == ChooserRows ? chooserVisibleRows : 1;
        for (int row = 0; row < lines; ++row) {
            // The object count stands at the FPS text's place only while it is empty.
            const float y = entry.index == ObjectCountText ? objectCountY : entry.y - float(row) * chooserRowStep;
            const Box box = content.longest ? font.textAt(entry.index, content.longest, y)
                                            : font.widestAt(entry.index, entry.longest, y);
            texts.push_back({std::string(entry.name) + (row ? " " + std::to_string(row) : ""), box, entry.anchor});
        }
    }
    EXPECT_EQ(std::size(rowContents), std::size(hudTexts)) << "a row of the table without its contents";
    return texts;
}

const struct {
    const char* shape;
    float aspect;
} windows[] = {{"4:3", 4.0f / 3.0f}, {"16:9", 16.0f / 9.0f}, {"21:9", 21.0f / 9.0f}, {"1:1", 1.0f},
               {"tall 9:16", 9.0f / 16.0f}};

std::vector<Piece> laidOut(const std::vector<Piece>& pieces, float aspect)
{
    std::vector<Piece> shown;
    for (const Piece& piece : pieces)
        shown.push_back({piece.what, piece.box.laidOut(hudLayout(piece.anchor, aspect)), piece.anchor});
    return shown;
}

void expectApart(const std::vector<Piece>& texts, const std::vector<Piece>& others, bool sameList)
{
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = sameList ? i + 1 : 0; j < others.size(); ++j)
            EXPECT_FALSE(texts[i].box.overlaps(others[j].box))
                << "\"" << texts[i].what << "\" " << texts[i].box << " covers \"" << others[j].what << "\" "
                << others[j].box;
}

// The middle of the screen, where the road runs ahead of the snail and the
// snail stands on it: across the whole width, from below the snail to above
// its antennae. Only the status message has its place there.
constexpr float roadBandLow = -0.45f;
constexpr float roadBandHigh = 0.3f;

TEST(HudLayout, RaceTextsStayOnScreenApartAndOffTheRoadOnEveryWindowShape)
{
    const FontInk font;
    const std::vector<Piece> texts = widestTexts(font, HudScreen::Race);
    const std::vector<Piece> gaugePieces = gauges();
    ASSERT_EQ(gaugePieces.size(), 4u);
    for (const auto& window : windows) {
        SCOPED_TRACE(window.shape);
        const std::vector<Piece> shownTexts = laidOut(texts, window.aspect);
        const std::vector<Piece> shownGauges = laidOut(gaugePieces, window.aspect);
        for (const Piece& piece : shownTexts)
            EXPECT_TRUE(piece.box.inside(window.aspect)) << piece.what << " leaves the screen: " << piece.box;
        for (const Piece& piece : shownGauges)
            EXPECT_TRUE(piece.box.inside(window.aspect)) << piece.what << " leaves the screen: " << piece.box;
        // Texts against each other and against the gauges; the gauges are one instrument and lie on each other.
        expectApart(shownTexts, shownTexts, true);
        expectApart(shownTexts, shownGauges, false);
        const Box band{{-window.aspect, roadBandLow}, {window.aspect, roadBandHigh}};
        for (const Piece& piece : shownTexts) {
            if (piece.what == hudTexts[MessageText].name)
                continue;
            EXPECT_FALSE(piece.box.overlaps(band)) << piece.what << " " << piece.box << " lies across the road";
        }
    }
}

// What the rows' widest extents are taken from: the texts the game writes
// fit their rows, so nothing is cut that a player should read whole.
TEST(HudLayout, TheLongestTextsTheGameWritesFitTheirRows)
{
    const struct {
        HudTextIndex index;
        const char* text;
    } longest[] = {
        {TimeText, "Zeit: 100:00:00"},
        {LapText, "Runde:1000"},
        {BestLapText, "Bestzeit: 100:00:00"},
        {FpsText, "FPS: 9999"},
        {ObjectCountText, "Obj. Count: 9999"},
        {RecordText, "Rekord: 100:00:00"},
        {WorldText, "Welt: 100:00:00"},
        {WorldHolderText, "von Fuenfzehn Zeich"},  // a name as long as the row shows it
        {MessageText, "TexQuali: Near. Neighbor"},
        {MessageText, "Gamepad angeschlossen"},
        {MessageText, "Snail Deform Anim OFF"},
        {MessageText, "Kuestenbogen"},
        {ChooserTitle, "Streckenwahl (Tab: zur\xfc" "ck)"},
        {ChooserKeys, "Hoch/Runter w\xe4hlen, Enter: los"},
        {ChooserWorldTime, "Weltrekord: 100:00:00"},
    };
    for (const auto& t : longest)
        EXPECT_EQ(fittedHudText(t.index, t.text), t.text) << hudTexts[t.index].name;
    // A longer one is cut, and says so.
    EXPECT_EQ(fittedHudText(WorldHolderText, "von Zwanzig Zeichen lang"), "von Zwanzig Zeiche.");
    EXPECT_EQ(fittedHudText(MessageText, "Grosse-Alpenstrasse-Rundkurs"), "Grosse-Alpenstrasse-Run.");
}

// A chooser with a world record on every track and the longest names and
// times: its lines, what they are drawn on, and the gauges that stay beside it.
TrackChooser fullChooser(int chosen)
{
    std::vector<ChooserRow> rows;
    for (const char* name : {"Zwanzig-Zeichen-Name", "Kuestenbogen", "Waldpfad", "Inselrunde", "Passstrasse"})
        rows.push_back({name, "", 5999.99, WorldBest{5999.99, "Zwanzig-Zeichen-Name"}, 0, {}, Medal::None});
    return TrackChooser{rows, chosen};
}

TEST(HudLayout, TheChooserDrawsOnItsPanelWithTheChosenRowMarkedItsColumnsApart)
{
    const FontInk font;
    const std::vector<Piece> widest = widestTexts(font, HudScreen::Chooser);
    const std::vector<Piece> gaugePieces = gauges();
    for (int chosen = 0; chosen < 5; ++chosen) {
        SCOPED_TRACE("chosen row " + std::to_string(chosen));
        const TrackChooser chooser = fullChooser(chosen);
        const ChooserBackdrop backdrop = chooserBackdrop(chooser);
        std::vector<Piece> lines, panel;
        for (const ChooserLine& line : chooserLines(chooser))
            lines.push_back({line.text, font.textAt(line.index, line.text, line.y), hudTexts[line.index].anchor});
        for (const HudRect& rect : backdrop.panel)
            panel.push_back({"panel", {rect.low, rect.high}, hudTexts[ChooserRows].anchor});
        ASSERT_EQ(lines.size(), 3u + chooserVisibleRows + 2);
        for (const Piece& line : lines) {
            // On the panel: inside one of its parts.
            EXPECT_TRUE(std::any_of(panel.begin(), panel.end(), [&](const Piece& part) {
                return part.box.low.x <= line.box.low.x && line.box.high.x <= part.box.high.x &&
                       part.box.low.y <= line.box.low.y && line.box.high.y <= part.box.high.y;
            })) << "\"" << line.what << "\" " << line.box << " off the panel";
        }
        // The panel's parts lie beside each other, not on each other (that would show darker).
        expectApart(panel, panel, true);
        // The bar lies on the chosen row and on no other line.
        const Box bar{backdrop.chosenRow.low, backdrop.chosenRow.high};
        for (const Piece& line : lines) {
            const bool isChosen = line.what[0] == '>';
            const bool covered = bar.low.y <= line.box.low.y && line.box.high.y <= bar.high.y &&
                                 bar.low.x <= line.box.low.x && line.box.high.x <= bar.high.x;
            if (isChosen)
                EXPECT_TRUE(covered) << "the bar " << bar << " misses \"" << line.what << "\" " << line.box;
            else
                EXPECT_FALSE(bar.overlaps(line.box)) << "the bar " << bar << " lies on \"" << line.what << "\"";
        }
        EXPECT_GT(backdrop.chosenRow.colour.a, 0.0f);
        for (const auto& window : windows) {
            SCOPED_TRACE(window.shape);
            const std::vector<Piece> shownLines = laidOut(widest, window.aspect);
            const std::vector<Piece> shownPanel = laidOut(panel, window.aspect);
            const std::vector<Piece> shownGauges = laidOut(gaugePieces, window.aspect);
            for (const Piece& piece : shownPanel)
                EXPECT_TRUE(piece.box.inside(window.aspect)) << piece.what << " leaves the screen: " << piece.box;
            expectApart(shownLines, shownLines, true);
            // The gauges stay in sight beside the panel.
            expectApart(shownPanel, shownGauges, false);
        }
    }
    // Columns: between the name, the own record and the world's, two characters at the least.
    const std::vector<ChooserLine> lines = chooserLines(fullChooser(1));
    for (const ChooserLine& line : lines) {
        if (line.index != ChooserRows && line.index != ChooserHead)
            continue;
        SCOPED_TRACE(line.text);
        const size_t own = line.text.find(line.index == ChooserHead ? "Rekord" : "99:59:99");
        const size_t world = line.text.find(line.index == ChooserHead ? "Welt" : "99:59:99", own + 1);
        ASSERT_NE(own, std::string::npos);
        ASSERT_NE(world, std::string::npos);
        EXPECT_EQ(line.text.substr(own - 2, 2), "  ");
        EXPECT_EQ(line.text.substr(world - 2, 2), "  ");
    }
}

}  // namespace

namespace {

// The texts keep the places they always had; only a line that would run past
// the right edge gives way, the message stays centred as before, and the
// chooser's centred lines are centred by their own width.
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
        {WorldText, "Welt: 00:37:28", {-1.2f, -0.56f}},
        {WorldHolderText, "von Anna", {-1.2f, -0.71f}},
        {ChooserTitle, "Zwanzig Zeichen lang", {-10 * chooserAdvance, hudTexts[ChooserTitle].y}},
        {ChooserRows, ">Inselrunde", {chooserTableLeft, hudTexts[ChooserRows].y}},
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
