#pragma once
#include <string>
#include "base/TimeText.h"
#include "race/TickReport.h"

class World;

// The lap texts after a tick: "Zeit" and "Runde" while a lap runs, "Bestzeit"
// when a lap beat this run's best, and at a gate its split against the lap
// the ghost drives (or the split itself without one) in the status message.
void showLaps(World& world, const TickReport& report);
// The lap texts and the camera of a race back at its start.
void showRestart(World& world);
// "Runde:" with a space before counts below 10.
std::string lapText(int lapCount);
// A split against the ghost's split at the same gate, "-00:00:21" ahead,
// "+00:01:04" behind; the split itself when there is none to compare with.
std::string splitText(double split, const double* ghostSplit);
