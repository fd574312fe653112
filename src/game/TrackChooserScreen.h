#pragma once
#include <optional>
#include <string>
#include "replay/RankedLap.h"

class World;

// Tab's track chooser in the running game: it opens over the paused race,
// takes every key while open (Escape and Q quit nothing, the driving keys
// drive nothing), hides the other HUD texts and draws its own lines. Opening
// it asks the leaderboard for the tracks' top laps. Enter leaves the chosen
// track (and board lap) for the main loop to switch to.

// Off for a replay or a recording: their file holds one run on one track.
void allowTrackChooser(bool allowed);
bool trackChooserOpen();

// A key press or release from the key callback, before the option keys; true
// when the chooser took it (Tab opens it; while open it takes every key).
bool trackChooserKey(World& world, int key, int action);

// Whether the quit keys, as polled this frame, quit: never while the chooser
// is open, nor while a press it took (the Escape that closed it, a Q) is still
// held or waits unpolled in GLFW's sticky state.
bool quitKeysQuit(bool escapeDown, bool qDown);

// After the frame update: the HUD texts the update wrote give way to the chooser.
void keepHudClearForChooser(World& world);
// Over the finished frame, before the swap.
void drawTrackChooser(World& world);

// The track Enter chose, once; the chooser is closed by then.
std::optional<std::string> takeChosenTrack();
// The board lap Enter chose to race on that track, once (after the switch).
std::optional<RankedLap> takeChosenBoardLap();

// The leaderboard's top laps have come (world.boardLaps): the open chooser shows them.
void showBoardLapsInChooser(World& world);
// Closes the chooser and frees its texts, which belong to the world they were made in.
void forgetTrackChooser();
