#pragma once
#include <optional>
#include <string>
#include "boardclient/LeaderboardLink.h"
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

// Key G, with its status message: without a world record the ghost on or off
// ("Geist ON" / "Geist OFF"); with one, the own record's ghost, the world
// record's, none ("Geist: Rekord", "Geist: Welt", "Geist OFF") and round again.
void toggleGhost(World& world);


// The world record, driven and proved here: its ghost and its "Welt" text.
// The ghost comes out by itself when there is no own record and the player
// has not pressed G.
void showWorldRecord(World& world, WorldRecord record);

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
