#pragma once
#include "race/TickSource.h"

// The current source; never null.
TickSource& tickSource();
// Installs a source (null restores the player). The caller keeps ownership.
void setTickSource(TickSource* source);

// The player at the keyboard, read through the input seam.
TickInput samplePlayerInput();

// Set by the R key; the next sampled tick takes (and clears) it, so a short
// press between two ticks is not lost and a held key restarts only once.
extern bool restartKeyPressed;
