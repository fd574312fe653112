#pragma once
#include <optional>
#include <string>
#include "rescue/TrackLine.h"

// The centre line lives beside the scene: "Scene/track1.scene" has
// "Scene/track1.centre".
std::string trackLinePathFor(const std::string& scenePath);

// What reading the centre line gave: the line, or the console line that says
// why the game plays without rescues.
struct TrackLineRead {
    std::optional<TrackLine> line;
    std::string problem;
    bool missing = false;  // no file at all, rather than a damaged one
};

// Reads a centre-line file: CR LF lines of at most 99 characters, "#"
// comments, "w HALFWIDTH" and one "p X Y Z" per point in driving order.
// Never throws; a missing, cut or damaged file gives a problem instead.
TrackLineRead readTrackLine(const std::string& path);
