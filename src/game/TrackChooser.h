#pragma once
#include <optional>
#include <string>
#include <vector>
#include "drawables/HudRects.h"
#include "game/HudTexts.h"
#include "replay/RankedLap.h"
#include "scene/Medals.h"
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
    std::vector<RankedLap> boardLaps;   // the board's top laps, once the leaderboard has sent them
    Medal medal = Medal::None;          // the own record's, against the track's author time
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
    HudTextIndex index = ChooserTitle;  // its row in the HUD text table
    float x = 0.0f;
    float y = 0.0f;
    int row = 0;  // lines down from the row's place: the track rows
    std::string text;
};

// The chooser's lines, each placed by its row of the HUD text table: a title,
// the keys, the column heads, at most chooserVisibleRows track rows (scrolled
// so that the chosen one shows, marked with '>'), and below the table the
// medal of the chosen track's record ("Medaille: Gold") when it has one, then
// the track's board laps when the leaderboard has sent some (in the world
// record's place, at most chooserVisibleLaps lines below the medal's, the
// chosen one marked), else its world record and holder when there is one. They keep to the middle
// of a 4:3 screen, clear of the gauges in the lower right corner; every other
// HUD text gives way while it is open.
inline constexpr int chooserVisibleLaps = 3;
std::vector<ChooserLine> chooserLines(const TrackChooser& chooser);

// What the lines are drawn on, in the same coordinates: the dark panel (the
// table's part, and below it, left of the gauges, the world record's), and the
// bar that marks the chosen row on it.
struct ChooserBackdrop {
    std::vector<HudRect> panel;
    HudRect chosenRow;
};
ChooserBackdrop chooserBackdrop(const TrackChooser& chooser);

// The whole window is dimmed behind the panel, so that the chooser stands out
// from the paused race; this much of the picture stays.
inline constexpr float chooserDimmedPicture = 0.55f;
