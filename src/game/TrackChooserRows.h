#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "game/TrackChooser.h"
#include "scene/TrackList.h"

class World;

// The chooser's rows for the tracks of the game folder as the world in play
// sees them: each track's own record (the one in play from memory, the others
// from their record files; none when the run keeps no records) and the world
// record and top laps when the leaderboard's maps hold the track's fingerprint,
// and the own record's medal against the track's author time. A track
// whose level cannot be read gets no row: it could not be driven.
// A level's fingerprint means reading all its meshes; the files do not change
// while the game runs, so known keeps each track's (by its scene path) for the
// next time the chooser opens.
using KnownFingerprints = std::map<std::string, uint64_t>;
std::vector<ChooserRow> chooserRows(const std::vector<TrackEntry>& tracks, const World& world,
                                    KnownFingerprints& known);
