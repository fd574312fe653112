#pragma once

class World;

// Process-wide state of the shell.
extern World* gWorld;
extern bool gRunning;
extern double gLastTime;
extern double gFrameTime;
extern int gMouseX, gMouseY;
extern int gMouseDeltaX, gMouseDeltaY;

#include <optional>
#include "leaderboard/LeaderboardLink.h"

struct CommandLineOptions;

// Opens the window, loads GL, builds gWorld. Returns true when start-up failed.
// The options choose the swap interval; a verifying run keeps its window hidden.
bool initGame();
// With leaderboard settings the game keeps a line to the leaderboard.
bool initGame(const CommandLineOptions& options, const std::optional<LinkSettings>& leaderboard = std::nullopt);
void drawFrame();
void stepFrame();
// Closes the window and releases the world.
void shutdownGame();
