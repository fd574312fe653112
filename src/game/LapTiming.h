#pragma once
#include <string>
#include "Math.h"

class World;

// The finish line of LevelLayout.h, crossed toward decreasing x.
bool crossesFinishLine(const Vec3& previous, const Vec3& current);
// Where between previous (0) and current (1) the snail met the line's plane;
// 1 when the two do not lie on either side of it.
double crossingFraction(const Vec3& previous, const Vec3& current);
// Starts, ends and times laps in game time and updates the three lap texts.
// previous is the snail one tick before world.gameTime, current at it.
void lapStep(World& world, const Vec3& previous, const Vec3& current);
// "mm:ss:hh", minutes unbounded; hundredths truncated.
std::string formatTime(double seconds);
// "Runde:" with a space before counts below 10.
std::string lapText(int lapCount);
