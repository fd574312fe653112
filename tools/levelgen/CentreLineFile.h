#pragma once
#include "Format.h"
#include "Track.h"

// The track's centre line as the game reads it for rescues: one "p x y z"
// line per track sample in driving order (scene coordinates, z the road
// surface), and "w" the half width of what counts as road (kerbs included).
TextFile centreLineFile(const Track& track, const std::string& title);
