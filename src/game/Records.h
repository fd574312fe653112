#pragma once
#include <string>
#include "race/TickReport.h"

class World;

// Sets up records for the world's level: the ghost and the "Rekord" text (a
// GL context must exist), and, unless useRecordFiles is false, the record
// file from the records folder. The ghost starts on when a record exists.
void startRecords(World& world, const std::string& scenePath, bool useRecordFiles);

// After each tick: captures the snail's pose; at a finish shows the gap to the
// lap the ghost drove and keeps this run's best for the ghost; a new record
// waits for saveRecords after the frame's ticks.
void recordTick(World& world, const TickReport& report);

// After the frame's ticks: writes a new record and shows its time.
void saveRecordsAfterTicks(World& world);

// Before drawing: puts the ghost where the record lap was at the player's
// (drawn) lap time; before the first crossing it waits on the line.
void placeGhost(World& world);

// Key G: the ghost on or off, with its status message.
void toggleGhost(World& world);

// The ghost into the bound framebuffer (scene depth in place), and the text.
void drawGhost(World& world);
void drawRecordText(World& world);
