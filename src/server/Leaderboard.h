#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include "server/BoardCache.h"
#include "server/BoardStore.h"
#include "server/HttpAnswer.h"
#include "server/LapVerifier.h"
#include "server/RateLimiter.h"
#include "server/VerificationQueue.h"

// The limits a submission meets before anything expensive happens.
struct SubmissionLimits {
    size_t largestBody = size_t(1) << 20;  // a record of a 15-minute run is about 400 KiB
    int64_t longestRunTicks = 15 * 60 * 60;  // 15 minutes of game time
    int perMinute = 30;                      // per key and per address
    int verificationThreads = 2;
    size_t queueCapacity = 32;
};

// A submission as it came in: the two headers, the body and who sent it.
struct Submission {
    std::string name;  // X-Spieler
    std::string key;   // X-Spieler-Schluessel
    std::string address;
    std::string body;
};

// The server's behaviour behind its routes: submissions, the boards as JSON
// and as pages, the stored files. Holds no state a second server process
// would need: everything lasting is in the store.
class Leaderboard {
public:
    Leaderboard(BoardStore& store, const LapVerifier& verifier, const SubmissionLimits& limits);

    HttpAnswer submit(const Submission& submission);
    HttpAnswer levelsJson();
    // The rules version and each level's physics check hash: a game whose own
    // hash differs drives otherwise and sends nothing.
    HttpAnswer physicsJson() const;
    HttpAnswer boardJson(const std::string& fingerprint, const std::string& count);
    HttpAnswer lapFile(const std::string& id);
    HttpAnswer frontPage();
    HttpAnswer levelPage(const std::string& fingerprint);
    HttpAnswer health();

    // Where the date stamped on a stored lap comes from; tests fix it.
    std::function<std::string()> now;

private:
    const ServedLevel* levelNamed(const std::string& fingerprint) const;
    HttpAnswer makeLevelsJson();
    HttpAnswer makeBoardJson(const ServedLevel& level, int limit);
    HttpAnswer makeFrontPage();
    HttpAnswer makeLevelPage(const ServedLevel& level);
    HttpAnswer verifyAndStore(const Submission& submission, LapRecord record, const std::string& digest);
    std::vector<BoardLap> boardOf(const std::string& level, int limit);
    // A board's answer as sent (JSON or page), made by make when it is not
    // kept; only successful answers are kept.
    template <typename Make>
    HttpAnswer keptAnswer(const std::string& key, Make&& make)
    {
        return answers.get(key, std::forward<Make>(make), [](const HttpAnswer& answer) { return answer.status == 200; });
    }

    BoardStore& store;
    const LapVerifier& verifier;
    SubmissionLimits limits;
    RateLimiter perKeyAndAddress;
    BoardCache<std::pair<std::string, int>, std::vector<BoardLap>> boards;
    // The finished answers of the board routes: a read of a kept board costs
    // a copy, not a JSON or HTML rendering. Dropped with the boards.
    BoardCache<std::string, HttpAnswer> answers;
    VerificationQueue queue;
};

// The current UTC time in ISO 8601 ("2026-12-16T14:05:09Z").
std::string isoTimeNow();
// "mm:ss:hh" as the game shows a lap time.
std::string lapTimeText(double seconds);
