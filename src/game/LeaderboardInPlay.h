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
// laps for the track list, the world record for its ghost and a board lap
// asked for as the ghost to race. Never waits for the network.
void takeLeaderboardNews(World& world);

// The boards of these levels for the track chooser; their top laps arrive
// with the news into world.boardLaps. Nothing without a leaderboard.
void askForBoardLaps(World& world, const std::vector<uint64_t>& fingerprints);

// A lap off this level's board to race: downloaded and proved on the link's
// thread, then raced as the chosen ghost ("Geist: NAME").
void raceBoardLap(World& world, const RankedLap& lap);

// G's message for a lap off the board: "Geist: NAME", cut to what the message shows.
std::string boardGhostLabel(const std::string& holder);
