#pragma once
#include <optional>
#include <string>
#include "game/CommandLine.h"

// A replay or a record knows the track it was driven on by its fingerprint.
// Played without --strecke, it goes to that track; with a --strecke that is
// not its own, the player learns which one it is and how to choose it.
// Returns false with the message for the player; a file that cannot be read,
// or a run of no track here, is left to the replay's own checks.
bool chooseTrackOfRun(CommandLineOptions& options, std::string& message);
