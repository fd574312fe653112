#pragma once
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include "Math.h"
#include "window/ScreenLayout.h"

class Text;
class World;

// Every text on the HUD, in one table: the six the world appends after the
// scene objects (by their place in that block), the record and world-record
// texts the records make, and the lines of the track chooser. Each row says
// where the text starts, the corner it keeps on a window that is not 4:3, how
// many characters it shows at most (a longer text is cut to that, so its row
// is also its widest extent) and at which size it is drawn. The layout test
// checks the rules on windows of 4:3, 16:9 and 21:9 from this table alone: no
// text covers another or a gauge, none but the status message covers the
// middle of the screen, where the road runs.
enum HudTextIndex : int32_t {
    TimeText,
    LapText,
    BestLapText,
    FpsText,
    MessageText,
    ObjectCountText,
    RecordText,
    WorldText,
    WorldHolderText,
    ChooserTitle,
    ChooserKeys,
    ChooserHead,
    ChooserRows,
    ChooserWorldTime,
    ChooserWorldHolder,
};

// The race's texts, or the chooser's, which hide the race's while it is open.
enum class HudScreen { Race, Chooser };

// How a text's x is read: its left end, or the middle of the line.
enum class HudAlign { Left, Centred };

struct HudTextEntry {
    HudTextIndex index;
    const char* name;  // three end with a colon; the window layout finds a text's corner by it
    float x, y;        // screen space: x from -4/3 to 4/3, y from -1 to 1; y the middle of the line
    const char* initial;
    ScreenAnchor anchor;  // the corner it keeps its distance to when the window is not 4:3
    int longest;          // characters at most
    float size;           // of the "char" mesh
    HudScreen screen;
    HudAlign align;
};

// The world's own texts: the first six rows.
inline constexpr int32_t hudTextCount = 6;

// The chooser's lines are smaller than the race's, so that its columns stand
// apart and still fit across a 4:3 screen.
inline constexpr float chooserTextSize = 0.5f;
inline constexpr float chooserAdvance = 0.14f * chooserTextSize;  // the font's advance at that size
inline constexpr int chooserLineLimit = 33;
// The table's left end: the table is centred.
inline constexpr float chooserTableLeft = -chooserLineLimit * chooserAdvance / 2.0f;
// The track rows, from ChooserRows' line down.
inline constexpr int chooserVisibleRows = 4;
inline constexpr float chooserRowStep = 0.16f;

inline constexpr HudTextEntry hudTexts[] = {
    {TimeText, "text1", 0.1f, 0.9f, "Zeit: 00:00:00", ScreenAnchor::TopRight, 15, 0.6f, HudScreen::Race,
     HudAlign::Left},
    {LapText, "text2", 0.6f, 0.6f, "Runde: 0", ScreenAnchor::TopRight, 10, 0.6f, HudScreen::Race, HudAlign::Left},
    {BestLapText, "text3", -0.23f, 0.75f, "Bestzeit: --:--:--", ScreenAnchor::TopRight, 19, 0.6f, HudScreen::Race,
     HudAlign::Left},
    {FpsText, "text4:", -1.2f, 0.9f, "", ScreenAnchor::TopLeft, 10, 0.6f, HudScreen::Race, HudAlign::Left},
    // The status message: the option keys, the ghost's G, "Rettung!", "Pause",
    // the track's name at the start, the gaps at the gates and the line.
    {MessageText, "text5:", 0.0f, 0.0f, "", ScreenAnchor::Centre, 24, 0.6f, HudScreen::Race, HudAlign::Centred},
    {ObjectCountText, "text6:", -1.2f, 0.9f, "", ScreenAnchor::TopLeft, 16, 0.6f, HudScreen::Race, HudAlign::Left},
    // Lower left, clear of the gauges on the right: the world record, its
    // holder and the own record, one under the other.
    {RecordText, "rekord", -1.2f, -0.88f, "", ScreenAnchor::BottomLeft, 17, 0.6f, HudScreen::Race, HudAlign::Left},
    {WorldText, "welt", -1.2f, -0.56f, "", ScreenAnchor::BottomLeft, 15, 0.6f, HudScreen::Race, HudAlign::Left},
    {WorldHolderText, "welt_von", -1.2f, -0.71f, "", ScreenAnchor::BottomLeft, 19, 0.6f, HudScreen::Race,
     HudAlign::Left},
    // The chooser, on its panel in the middle; the chosen track's world record
    // below the panel, left of the gauges.
    {ChooserTitle, "wahl_titel", 0.0f, 0.84f, "", ScreenAnchor::Centre, 30, chooserTextSize, HudScreen::Chooser,
     HudAlign::Centred},
    {ChooserKeys, "wahl_tasten", 0.0f, 0.68f, "", ScreenAnchor::Centre, 30, chooserTextSize, HudScreen::Chooser,
     HudAlign::Centred},
    {ChooserHead, "wahl_kopf", chooserTableLeft, 0.48f, "", ScreenAnchor::Centre, chooserLineLimit, chooserTextSize,
     HudScreen::Chooser, HudAlign::Left},
    {ChooserRows, "wahl_zeile", chooserTableLeft, 0.32f, "", ScreenAnchor::Centre, chooserLineLimit, chooserTextSize,
     HudScreen::Chooser, HudAlign::Left},
    {ChooserWorldTime, "wahl_welt", chooserTableLeft, -0.40f, "", ScreenAnchor::Centre, 21, chooserTextSize,
     HudScreen::Chooser, HudAlign::Left},
    {ChooserWorldHolder, "wahl_welt_von", chooserTableLeft, -0.56f, "", ScreenAnchor::Centre, 21, chooserTextSize,
     HudScreen::Chooser, HudAlign::Left},
};

// The object count starts empty with the FPS text's place and moves below it
// the first time the renderer writes it.
inline constexpr float objectCountX = -1.2f;
inline constexpr float objectCountY = 0.4f;

constexpr bool hudTextsInIndexOrder()
{
    for (int32_t k = 0; k < int32_t(std::size(hudTexts)); ++k)
        if (hudTexts[k].index != k)
            return false;
    return true;
}
static_assert(hudTextsInIndexOrder(), "the HUD text table lists the texts by index");
static_assert(std::size(hudTexts) > size_t(hudTextCount), "the world's texts come first");

// text cut to the longest its row shows, its last character a '.' when anything was cut.
std::string fittedHudText(HudTextIndex index, const std::string& text);

// The corner a HUD piece belongs to, by its name: each HUD text as its row in
// the text table says (the lap texts top right, the FPS and object-count texts
// top left, the status message in the centre, the record bottom left), the
// gauges (and any other HUD piece) bottom right.
ScreenAnchor screenAnchorFor(const std::string& name);

// Where a text showing `text` starts (its left end, the middle of its line):
// its place in the table; a centred one by its width, the status message as
// it always was; the object count, once written, below the FPS text. A text
// that would run past the right edge (the lap count from lap 10 on) moves left
// just enough to end there.
Vec2 hudTextPlace(HudTextIndex index, const std::string& text);

// Sets one of the world's texts at its place.
void showHudText(World& world, HudTextIndex index, const std::string& text);

// Makes the text of a row that the world does not own (the record's, the
// chooser's lines), at its place, size and corner; finished with the HUD program.
std::unique_ptr<Text> makeHudText(World& world, HudTextIndex index);
// Sets such a text, fitted and placed as its row says; row counts lines down
// from the row's place (the chooser's track rows).
void showHudText(Text& shown, HudTextIndex index, const std::string& text, int row = 0);
