#pragma once
#include <string>
#include "Math.h"

class World;

// The finish line of LevelLayout.h, crossed toward decreasing x.
bool crossesFinishLine(const Vec3& previous, const Vec3& current);
// Starts, ends and times laps and updates the three lap texts.
void lapStep(World& world, const Vec3& previous, const Vec3& current);
// "mm:ss:hh", minutes unbounded; hundredths truncated.
std::string formatTime(double seconds);
// "Runde:" with a space before counts below 10.
std::string lapText(int lapCount);
