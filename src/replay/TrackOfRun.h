#pragma once
#include <ostream>
#include <string>

// A replay or a record knows the track it was driven on by its fingerprint.
// Played on another track of this folder without a track named on the command
// line, it goes to its own: scenePath becomes that track's, and a line on out
// says so. With a track named that is not its own, it returns false with the
// message that names its track and the --strecke that selects it. A file that
// cannot be read, or a run of no track here, is left to the replay's own
// checks. The game's --verify and --replay and the verifier share this.
bool chooseTrackOfRun(const std::string& runPath, bool trackNamed, std::string& scenePath, std::ostream& out,
                      std::string& message);
