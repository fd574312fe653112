#pragma once
#include <string>

class World;

// Process-wide state of the shell.
extern World* gWorld;
extern bool gRunning;
extern double gLastTime;
extern double gFrameTime;
extern int gMouseX, gMouseY;
extern int gMouseDeltaX, gMouseDeltaY;

#include <optional>
#include "boardclient/LeaderboardLink.h"

struct CommandLineOptions;

// Opens the window, loads GL, builds gWorld. Returns true when start-up failed.
// The options choose the swap interval; a verifying run keeps its window hidden.
bool initGame();
// With leaderboard settings the game keeps a line to the leaderboard.
bool initGame(const CommandLineOptions& options, const std::optional<LinkSettings>& leaderboard = std::nullopt);
void drawFrame();
void stepFrame();
// A fresh race on the level of scenePath in place of the one in play, freed
// first (see TrackSwitch.h). False, with the reason on standard error, when the
// new level cannot be built: the game then ends.
bool switchTrack(const std::string& scenePath);
// Closes the window and releases the world.
void shutdownGame();
