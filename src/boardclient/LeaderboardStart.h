#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "boardclient/LeaderboardLink.h"

// What the player asked for on the command line.
struct LeaderboardChoice {
    std::string url;         // --bestenliste; empty: KRIECHRENNEN_BESTENLISTE, or no leaderboard
    std::string playerName;  // --name; empty: the name kept in the player file
    bool useRecordFiles = true;  // --no-records: no outbox either
};

// The leaderboard's settings before the level is known, or why the game
// cannot start.
struct LeaderboardStart {
    std::optional<LinkSettings> settings;  // none: the game never touches the network
    std::string error;                     // German; the game ends with 1
    std::vector<std::string> warnings;     // German lines for standard error (a damaged player file)
};

// Reads the address (option first, then the environment variable), sets or
// reads the player's name and key, and finds the outbox. A new --name is
// saved even without a leaderboard, for the next game that has one. lookup
// reads an environment variable.
LeaderboardStart prepareLeaderboard(const LeaderboardChoice& choice,
                                    const std::function<const char*(const char*)>& lookup);
LeaderboardStart prepareLeaderboard(const LeaderboardChoice& choice);
