#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "replay/RankedLap.h"
#include "replay/WorldBest.h"

// What the leaderboard's JSON answers say, read without trusting them: a
// missing field, a wrong type, a name that is no name or a time that is no lap
// time makes the entry (or the answer) count as absent. Names stay UTF-8 here.

// POST /api/v1/runden answered 200 or 201.
struct SubmissionAnswer {
    int64_t rank = 0;
    double seconds = 0.0;
};
std::optional<SubmissionAnswer> readSubmissionAnswer(const std::string& body);

// The German reason of a refusal ({"fehler": "..."}), or the body's start when
// there is none.
std::string refusalReason(const std::string& body);

// One level's best lap on the board, from GET /api/v1/strecken.
struct BoardBest {
    uint64_t fingerprint = 0;
    double seconds = 0.0;
    std::string holder;  // UTF-8, a valid player name
    int64_t id = 0;      // the lap's record file: GET /api/v1/runden/{id}
};

// Every level's best lap; levels with an empty board are left out. nullopt
// when the answer is not a list of levels at all.
std::optional<std::vector<BoardBest>> readBoardBests(const std::string& body);

// A level's top laps from GET /api/v1/strecken/{fingerprint}/bestenliste, in
// the board's order, holders in the font's Latin-1; an entry that is no lap
// is left out. nullopt when the answer is not a board at all.
std::optional<std::vector<RankedLap>> readBoardLaps(const std::string& body);

// The leaderboard's physics check hash of the level with this fingerprint,
// from GET /api/v1/physik; nullopt when it lists none for it (or the answer
// is no list).
std::optional<uint64_t> readPhysicsHash(const std::string& body, uint64_t fingerprint);

// The same as the game shows them: holder names in the font's Latin-1.
WorldBests worldBestsFrom(const std::vector<BoardBest>& bests);
