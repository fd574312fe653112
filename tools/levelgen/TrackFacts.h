#pragma once
#include <vector>

#include "Format.h"
#include "Gates.h"
#include "TrackDesign.h"

// The facts the game takes from a track's .strecke file: its name, the
// finish line, the checkpoint gates, the sun's shadow frustum and the snail
// model's heading offset. Throws on a name the game would refuse.
TextFile trackFactsFile(const TrackDesign& design, const Gate& finish, const std::vector<Gate>& gates);
