#pragma once
#include <optional>
#include <string>
#include "base/TimeText.h"
#include "race/TickReport.h"

class World;

// What a tick's report shows: "Bestzeit" when a lap beat this run's best, and
// at a gate its split against ghostSplit, the split the ghost's lap had there
// (or the split itself without one), in the status message.
void showLapReport(World& world, const TickReport& report, const std::optional<double>& ghostSplit);
// "Zeit" and "Runde" while a lap runs.
void showRunningLap(World& world);
// Both after one tick, the split against the ghost shown now.
void showLaps(World& world, const TickReport& report);
// The lap texts of a race back at its start.
void showRestartTexts(World& world);
// Those, and the camera behind the snail as the level placed it.
void showRestart(World& world);
// "Runde:" with a space before counts below 10.
std::string lapText(int lapCount);
// A split against the ghost's split at the same gate, "-00:00:21" ahead,
// "+00:01:04" behind; the split itself when there is none to compare with.
std::string splitText(double split, const double* ghostSplit);
