#pragma once
#include <cstdint>
#include <string>

class World;

// The six texts appended after the scene objects, by their place in that block.
enum HudTextIndex : int32_t { TimeText, LapText, BestLapText, FpsText, MessageText, ObjectCountText };

struct HudTextEntry {
    HudTextIndex index;
    const char* name;  // three end with a colon; nothing looks them up by name
    float x, y;        // screen space: x from -4/3 to 4/3, y from -1 to 1
    const char* initial;
};

inline constexpr int32_t hudTextCount = 6;

inline constexpr HudTextEntry hudTexts[hudTextCount] = {
    {TimeText, "text1", 0.1f, 0.9f, "Zeit: 00:00:00"},
    {LapText, "text2", 0.6f, 0.6f, "Runde: 0"},
    {BestLapText, "text3", -0.23f, 0.75f, "Bestzeit: --:--:--"},
    {FpsText, "text4:", -1.2f, 0.9f, ""},
    {MessageText, "text5:", 0.0f, 0.0f, ""},
    {ObjectCountText, "text6:", -1.2f, 0.9f, ""},
};

// The object count starts empty with the FPS text's place and moves below it
// the first time the renderer writes it.
inline constexpr float objectCountX = -1.2f;
inline constexpr float objectCountY = 0.4f;

constexpr bool hudTextsInIndexOrder()
{
    for (int32_t k = 0; k < hudTextCount; ++k)
        if (hudTexts[k].index != k)
            return false;
    return true;
}
static_assert(hudTextsInIndexOrder(), "the HUD text table lists the texts by index");

// Sets a text at its place in the table.
void showHudText(World& world, HudTextIndex index, const std::string& text);
