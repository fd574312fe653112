#pragma once
#include <optional>
#include <string>
#include "boardclient/LeaderboardLink.h"
#include "game/RecordsInPlay.h"
#include "race/TickReport.h"
#include "replay/RecordKeeper.h"

class World;

// Sets up records for the world's level: the ghost and the "Rekord" text (a
// GL context must exist), and, unless useRecordFiles is false, the record
// file from the records folder. The ghost starts on when a record exists.
void startRecords(World& world, const std::string& scenePath, bool useRecordFiles);

// After the frame's ticks, for a lap a tick kept (keepRecordTick): the gap to
// the lap the ghost drove (the world record's while its ghost is shown) in the
// status message, and the ghost out for the first lap worth racing.
void showKeptLap(World& world, const KeptLap& lap);

// After the frame's ticks: writes a new record and shows its time.
void saveRecordsAfterTicks(World& world);

// Before drawing: puts the ghost where the record lap was at the player's
// (drawn) lap time; before the first crossing it waits on the line.
void placeGhost(World& world);

// Key G, with its status message: with only the own record the ghost on or
// off ("Geist ON" / "Geist OFF"); otherwise every ghost there is in turn, the
// own record's, the world record's and a chosen lap's, then none ("Geist:
// Rekord", "Geist: Welt", the chosen lap's label, "Geist OFF") and round again.
void toggleGhost(World& world);

// The lap the splits at the gates compare with: the world record's or the
// chosen lap's while its ghost is shown, otherwise the own ghost's lap (null
// without one).
const LapRecord* comparedGhostLap(const World& world);
// Its split at gate (counted from 1), when it has one.
std::optional<double> comparedGhostSplit(const World& world, int gate);

// The world record, driven and proved here: its ghost and its "Welt" text.
// The ghost comes out by itself when there is no own record and the player
// has not pressed G.
void showWorldRecord(World& world, WorldRecord record);

// A lap to race on the world's level (--geist, a lap off the board), proved
// already: kept for the rest of the game, its ghost out at once, its label
// the status message.
void raceChosenGhost(World& world, ChosenGhost chosen);

// A fresh world (a start, a switch back to a track) brings out the lap chosen
// for its level, when there is one; a GL context must exist.
void bringOutChosenGhost(World& world);

// The world record's two lines at the lower left: "Welt: MM:SS:HH" and
// "von NAME", the name cut to what fits left of the gauges.
struct WorldRecordLines {
    std::string time;
    std::string holder;
};
WorldRecordLines worldRecordLines(double seconds, const std::string& holder);

// The ghost into the bound framebuffer (scene depth in place), and the text.
void drawGhost(World& world);
void drawRecordText(World& world);
