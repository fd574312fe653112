#include "game/HudTexts.h"
#include "drawables/Text.h"
#include "game/World.h"

void showHudText(World& world, HudTextIndex index, const std::string& text)
{
    const HudTextSpec& spec = hudTexts[index];
    world.text(index).setText(spec.x, spec.y, text);
}
