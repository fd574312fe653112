#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "race/RaceLevel.h"
#include "scene/Medals.h"

// Medals are measured against a track's author time: the best lap of its
// shipped author run, Autoren/<file>.krr beside the levels ("Scene/track1.scene"
// has "Autoren/track1.krr").
std::string authorRunPathFor(const std::string& scenePath);

// The author run of the level at scenePath driven here, its best lap's time;
// none when the run is missing, unreadable, of another level or rules, or
// ends no lap. Driven once per level in a process; safe from several threads.
std::optional<double> authorTimeOf(const RaceLevel& level, const std::string& scenePath);
// The same with the author run's file named: for a thread that must not
// depend on the working folder.
std::optional<double> authorTimeOfRun(const RaceLevel& level, const std::string& runPath);

// The medal of a lap on the level with this fingerprint at scenePath, the
// level loaded only when its author time is not known yet.
Medal medalOfTrack(uint64_t fingerprint, const std::string& scenePath, double lapSeconds);

// "Medaille: Gold (Autorenzeit MM:SS:HH)", the console's line for a better medal.
std::string medalLine(Medal medal, double authorSeconds);

// "Goldmedaille!", "Silbermedaille!", "Bronzemedaille!", "Autorenmedaille!": the message at the finish.
std::string medalMessage(Medal medal);
