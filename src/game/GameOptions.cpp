/*
 * Holds the game's options object; the reset leaves the restart latch and heap switch alone.
 */
#include "game/GameOptions.h"

GameOptions gOptions;

void resetRenderOptions() { gOptions.render = RenderOptions(); }
