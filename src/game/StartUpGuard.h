#pragma once

#include <functional>
#include <iosfwd>

// Runs the game's start-up inside the one exception handler. What the level's readers and
// loaders throw (see asLoadError) goes to standard error as it is; anything else (out of
// memory, a library's own exception) is "Unbekannter Fehler". Returns the exit code:
// 0 when `initGame` succeeded (returned false, the game's "no error"), 1 on any failure.
int guardedStartUp(const std::function<bool()>& initGame, std::ostream& out, std::ostream& err);
