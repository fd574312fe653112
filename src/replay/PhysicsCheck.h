#pragma once
#include <cstdint>
#include <memory>

struct RaceLevel;

// The state hash after a short seeded drive on level (ten seconds of game
// time, a few milliseconds to drive). Two builds that give the same hash
// drive alike; the leaderboard publishes its own (GET /api/v1/physik), and
// the game sends no lap to a leaderboard whose hash differs from its own.
uint64_t physicsCheckHash(std::shared_ptr<const RaceLevel> level);
