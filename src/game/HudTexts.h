#pragma once
#include <cstdint>
#include <iterator>
#include <string>
#include "Math.h"
#include "window/ScreenLayout.h"

class World;

// The HUD texts: the six the world appends after the scene objects, by their
// place in that block, and the record and world-record texts, which the
// records make and draw.
enum HudTextIndex : int32_t { TimeText, LapText, BestLapText, FpsText, MessageText, ObjectCountText, RecordText,
                            WorldText };

struct HudTextEntry {
    HudTextIndex index;
    const char* name;  // three end with a colon; the window layout finds a text's corner by it
    float x, y;        // screen space: x from -4/3 to 4/3, y from -1 to 1
    const char* initial;
    ScreenAnchor anchor;  // the corner it keeps its distance to when the window is not 4:3
};

// The world's own texts: the first six rows.
inline constexpr int32_t hudTextCount = 6;

inline constexpr HudTextEntry hudTexts[] = {
    {TimeText, "text1", 0.1f, 0.9f, "Zeit: 00:00:00", ScreenAnchor::TopRight},
    {LapText, "text2", 0.6f, 0.6f, "Runde: 0", ScreenAnchor::TopRight},
    {BestLapText, "text3", -0.23f, 0.75f, "Bestzeit: --:--:--", ScreenAnchor::TopRight},
    {FpsText, "text4:", -1.2f, 0.9f, "", ScreenAnchor::TopLeft},
    {MessageText, "text5:", 0.0f, 0.0f, "", ScreenAnchor::Centre},
    {ObjectCountText, "text6:", -1.2f, 0.9f, "", ScreenAnchor::TopLeft},
    // Lower left: clear of the lap texts above and the gauges on the right.
    {RecordText, "rekord", -1.2f, -0.88f, "", ScreenAnchor::BottomLeft},
    // Left, between the object count and the status message: the row free
    // across the screen (30 characters at 4:3; a long name is cut to fit).
    {WorldText, "welt", -1.2f, 0.2f, "", ScreenAnchor::TopLeft},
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

// The corner a HUD piece belongs to, by its name: each HUD text as its row in
// the text table says (the lap texts top right, the FPS and object-count texts
// top left, the status message in the centre, the record bottom left), the
// gauges (and any other HUD piece) bottom right.
ScreenAnchor screenAnchorFor(const std::string& name);

// Where a text showing `text` starts (its left end, the middle of its line):
// its place in the table; the status message centred; the object count, once
// written, below the FPS text. A text that would run past the right edge (the lap count from
// lap 10 on) moves left just enough to end there.
Vec2 hudTextPlace(HudTextIndex index, const std::string& text);

// Sets one of the world's texts at its place.
void showHudText(World& world, HudTextIndex index, const std::string& text);
