#pragma once
#include "game/TickInput.h"

class World;

// Where each tick's input comes from: the player by default, a replay when
// one is played. Tests install their own timelines.
class TickSource {
public:
    virtual ~TickSource() = default;
    // Fills the input of the tick about to run on world. Returns false when
    // there is no more input: the game ends.
    virtual bool next(const World& world, TickInput& in) = 0;
};

// The current source; never null.
TickSource& tickSource();
// Installs a source (null restores the player). The caller keeps ownership.
void setTickSource(TickSource* source);

// The player at the keyboard, read through the input seam.
TickInput samplePlayerInput();

// Set by the R key; the next sampled tick takes (and clears) it, so a short
// press between two ticks is not lost and a held key restarts only once.
extern bool restartKeyPressed;
