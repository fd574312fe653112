#include "game/HudTexts.h"
#include "drawables/Text.h"
#include "game/World.h"

void showHudText(World& world, HudTextIndex index, const std::string& text)
{
    const HudTextEntry& entry = hudTexts[index];
    world.text(index).setText(entry.x, entry.y, text);
}
