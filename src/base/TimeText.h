#pragma once
#include <string>

// "mm:ss:hh", minutes unbounded; hundredths truncated: how the game writes
// every lap time, on screen, on the console and on the leaderboard.
std::string formatTime(double seconds);
