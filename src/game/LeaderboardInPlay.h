#pragma once
#include "boardclient/LeaderboardLink.h"

class World;

// Opens the line to the leaderboard for the world's level (after
// startRecords; a GL context must exist): the world record's ghost and text,
// and every new record copied into the outbox and sent.
void startLeaderboard(World& world, LinkSettings settings);

// The world record's ghost (in its own tint) and its "Welt" text, still
// empty; startLeaderboard makes them first.
void makeWorldRecordDrawables(World& world);

// Once a frame: prints what the link has to say, takes the leaderboard's best
// laps for the track list and the world record for its ghost. Never waits
// for the network.
void takeLeaderboardNews(World& world);
