#pragma once
#include <iosfwd>
#include <string>
#include <vector>
#include "scene/TrackList.h"

// One line per track for --strecken: "Inselrunde (track1): 00:37:28", the
// time of its record, or "--:--:--" without one. A track that cannot be
// loaded says so on its line.
void printTrackRecords(const std::vector<TrackEntry>& tracks, std::ostream& out);

// The time of the record in the file at path, or "--:--:--" when there is none
// or it cannot be used. Never throws.
std::string recordTimeText(const std::string& path);
