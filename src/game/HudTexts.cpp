/*
 * Looks up a HUD text's corner and start in hudTexts and writes texts there; showHudText works the
 * place out anew on each call, because it depends on the text's length.
 */
#include "game/HudTexts.h"
#include <algorithm>
#include "drawables/Text.h"
#include "game/World.h"

ScreenAnchor screenAnchorFor(const std::string& name)
{
    for (const HudTextEntry& text : hudTexts)
        if (name == text.name)
            return text.anchor;
    return ScreenAnchor::BottomRight;
}

Vec2 hudTextPlace(HudTextIndex index, const std::string& text)
{
    const HudTextEntry& entry = hudTexts[index];
    Vec2 place(entry.x, entry.y);
    if (index == ObjectCountText)
        place = Vec2(objectCountX, objectCountY);
    // Ten characters start 2.5 glyph advances left of the middle; an empty message keeps the
    // table's x.
    if (index == MessageText && !text.empty()) {
        // Centred as the message always was: by half the glyph advance at half size per character.
        place.x = -float(text.size() * Text::glyphAdvance * 0.25f);
    }
    const float width = float(text.size()) * Text::glyphAdvance * Text::drawnSize;
    // The minimum only moves a text left: one that fits keeps its x.
    place.x = std::min(place.x, designAspect - width);
    return place;
}

void showHudText(World& world, HudTextIndex index, const std::string& text)
{
    const Vec2 place = hudTextPlace(index, text);
    world.text(index).setText(place.x, place.y, text);
}
