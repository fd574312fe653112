#pragma once
#include "race/TickSource.h"

// The current source; never null.
TickSource& tickSource();
// Installs a source (null restores the player). The caller keeps ownership.
void setTickSource(TickSource* source);

// The player at the keyboard, read through the input seam, and the restart
// the R key latched since the last tick (GameOptions::restartKeyPressed).
TickInput samplePlayerInput();
