/*
 * Turns rows of the HUD text table into text on screen. Both ways of showing a text first cut it
 * to its row's limit and then place it, because the place depends on the length actually shown.
 * One writes to texts the world holds, the other to a text made here and kept by the caller.
 */
#include "game/HudTexts.h"
#include <algorithm>
#include "drawables/Text.h"
#include "game/World.h"

// The name must match exactly, colon included: "text4:" finds the top left corner, "text4" falls
// through to the bottom right.
ScreenAnchor screenAnchorFor(const std::string& name)
{
    for (const HudTextEntry& text : hudTexts)
        if (name == text.name)
            return text.anchor;
    return ScreenAnchor::BottomRight;
}

std::string fittedHudText(HudTextIndex index, const std::string& text)
{
    const size_t longest = size_t(hudTexts[index].longest);
    if (text.size() <= longest)
        return text;
    // With a limit of 10, an 11-character text keeps 9 characters and gets the '.' as its tenth.
    return text.substr(0, longest - 1) + ".";
}

Vec2 hudTextPlace(HudTextIndex index, const std::string& text)
{
    const HudTextEntry& entry = hudTexts[index];
    const float advance = Text::glyphAdvance * entry.size;
    Vec2 place(entry.x, entry.y);
    if (index == ObjectCountText)
        place = Vec2(objectCountX, objectCountY);
    if (index == MessageText && !text.empty()) {
        // Centred as the message always was: by half the glyph advance at half size per character.
        place.x = -float(text.size() * Text::glyphAdvance * 0.25f);
    } else if (entry.align == HudAlign::Centred) {
        // At the chooser's advance of 0.07, 20 characters are 1.4 wide and start at -0.7.
        place.x = entry.x - float(text.size()) * advance / 2.0f;
    }
    const float width = float(text.size()) * advance;
    place.x = std::min(place.x, designAspect - width);
    return place;
}

void showHudText(World& world, HudTextIndex index, const std::string& text)
{
    const std::string shown = fittedHudText(index, text);
    const Vec2 place = hudTextPlace(index, shown);
    world.text(index).setText(place.x, place.y, shown);
}

std::unique_ptr<Text> makeHudText(World& world, HudTextIndex index)
{
    const HudTextEntry& entry = hudTexts[index];
    auto text = std::make_unique<Text>(entry.x, entry.y, entry.name, entry.initial);
    text->screenAnchor = entry.anchor;
    text->finish(world, world.programs[World::HudProgram].get());
    text->size = Vec3(entry.size);
    text->rebuildModelMatrix();
    return text;
}

void showHudText(Text& shown, HudTextIndex index, const std::string& text, int row)
{
    const std::string fitted = fittedHudText(index, text);
    Vec2 place = hudTextPlace(index, fitted);
    // y grows upwards, so row 2 of the track rows lands at 0.32 - 2 * 0.16 = 0.
    place.y -= float(row) * chooserRowStep;
    shown.setText(place.x, place.y, fitted);
}
