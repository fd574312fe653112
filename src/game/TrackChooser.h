#pragma once
#include <optional>
#include <string>
#include <vector>
#include "replay/RankedLap.h"
#include "replay/WorldBest.h"

// The track chooser's rules without a picture: which row is chosen, what a
// key does to it and which texts it shows where. Tab opens it over the paused
// race; the drawing and the switch itself live at the edge (TrackChooserScreen).

// One row: a track with its own record and, when a leaderboard knows it, the world's.
struct ChooserRow {
    std::string name;                   // as the track's facts call it
    std::string scenePath;              // what Enter loads
    std::optional<double> ownSeconds;   // the record file's lap; none without one (or without records)
    std::optional<WorldBest> worldBest; // none unless the leaderboard's map holds the track's fingerprint
    uint64_t fingerprint = 0;           // the track's level, as the leaderboard knows it
    std::vector<RankedLap> boardLaps;    // the board's top laps, once the leaderboard has sent them
};

struct TrackChooser {
    std::vector<ChooserRow> rows;
    int chosen = 0;      // the row Enter drives to
    int chosenLap = -1;  // the chosen row's board lap Enter races as the ghost; -1: none
};

// What a key press in the open chooser asks for.
enum class ChooserAction {
    None,   // nothing, or only the chosen row moved; every other key is swallowed
    Close,  // Tab or Escape: back to the paused race
    Drive,  // Enter: a fresh race on the chosen row's track (against the chosen board lap)
};

// The chooser on the rows, with the row of currentScenePath chosen (the first
// when none matches).
TrackChooser openTrackChooser(std::vector<ChooserRow> rows, const std::string& currentScenePath);

// Up and Down move the choice (wrapping round at either end), Right and Left
// go through the chosen track's board laps (Left from the first: none), Enter
// or the keypad's Enter drive, Tab or Escape close. key is a GLFW key code.
ChooserAction chooserKey(TrackChooser& chooser, int key);

// One line of the chooser in HUD coordinates (x from -4/3 to 4/3, y from -1
// to 1, the text's left end and the middle of its line), Latin-1.
struct ChooserLine {
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
};

// The chooser's lines: a title, the keys, the column heads, at most
// chooserVisibleRows track rows (scrolled so that the chosen one shows,
// marked with '>'), and below them the chosen track's board laps when the
// leaderboard has sent some (chooserVisibleLaps at a time, the chosen one
// marked), else its world record and holder when there is one. They keep to the middle of a 4:3 screen, clear of the gauges
// in the lower right corner; every other HUD text gives way while it is open.
inline constexpr int chooserVisibleRows = 4;
inline constexpr int chooserVisibleLaps = 2;
std::vector<ChooserLine> chooserLines(const TrackChooser& chooser);

// The longest line the chooser writes, in characters; what fits across a 4:3 screen.
inline constexpr int chooserLineLimit = 31;
