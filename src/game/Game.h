#pragma once

class World;

// Process-wide state of the shell.
extern World* gWorld;
extern bool gRunning;
extern double gLastTime;
extern double gFrameTime;
extern int gMouseX, gMouseY;
extern int gMouseDeltaX, gMouseDeltaY;

// Opens the window, loads GL, builds gWorld. Returns true when start-up failed.
bool initGame();
void drawFrame();
void stepFrame();
// Closes the window and releases the world.
void shutdownGame();
