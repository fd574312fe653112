#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Math.h"
#include "game/TrackChooser.h"
#include "game/TrackChooserRows.h"
#include "replay/RankedLap.h"

class Text;
class World;

// Tab's track chooser in the running game: it opens over the paused race,
// takes every key while open (Escape and Q quit nothing, the driving keys
// drive nothing), hides the other HUD texts and draws its own lines. Opening
// it asks the leaderboard for the tracks' top laps. Enter leaves the chosen
// track (and board lap) for the main loop to switch to.

// A HUD text as it stood when the chooser hid it.
struct HiddenText {
    Text* text;
    Vec3 position;
    std::string shown;
};

// The chooser of one run, kept by the game shell across its tracks: its lines
// belong to the world they were made in, the rest to the run.
struct ChooserScreen {
    ChooserScreen();
    ~ChooserScreen();
    ChooserScreen(const ChooserScreen&) = delete;
    ChooserScreen& operator=(const ChooserScreen&) = delete;

    bool allowed = true;  // off for a replay or a recording: their file holds one run on one track
    std::optional<TrackChooser> chooser;
    std::vector<std::unique_ptr<Text>> lines;
    std::vector<HiddenText> hidden;
    std::optional<std::string> chosenTrack;
    std::optional<RankedLap> chosenBoardLap;
    bool escapeHeldFromChooser = false;
    bool qHeldFromChooser = false;
    KnownFingerprints fingerprints;  // every track's, once read

    bool open() const { return chooser.has_value(); }
};

// A key press or release from the key callback, before the option keys; true
// when the chooser took it (Tab opens it; while open it takes every key).
bool trackChooserKey(ChooserScreen& screen, World& world, int key, int action);

// Whether the quit keys, as polled this frame, quit: never while the chooser
// is open, nor while a press it took (the Escape that closed it, a Q) is still
// held or waits unpolled in GLFW's sticky state.
bool quitKeysQuit(ChooserScreen& screen, bool escapeDown, bool qDown);

// After the frame update: the HUD texts the update wrote give way to the chooser.
void keepHudClearForChooser(const ChooserScreen& screen, World& world);
// Over the finished frame, before the swap.
void drawTrackChooser(const ChooserScreen& screen, World& world);

// The track Enter chose, once; the chooser is closed by then.
std::optional<std::string> takeChosenTrack(ChooserScreen& screen);
// The board lap Enter chose to race on that track, once (after the switch).
std::optional<RankedLap> takeChosenBoardLap(ChooserScreen& screen);

// The leaderboard's top laps have come (world.boardLaps): the open chooser shows them.
void showBoardLapsInChooser(ChooserScreen& screen, World& world);
// Closes the chooser and frees its texts, which belong to the world they were made in.
void forgetTrackChooser(ChooserScreen& screen);
