#pragma once
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <optional>
#include <string>
#include "replay/LapRecord.h"
#include "server/BoardCache.h"
#include "server/BoardStore.h"
#include "server/HttpAnswer.h"
#include "server/LapVerifier.h"
#include "server/RateLimiter.h"
#include "server/RefusedFiles.h"
#include "server/TickBudget.h"
#include "server/VerificationQueue.h"

// The limits a submission meets before anything expensive happens.
struct SubmissionLimits {
    size_t largestBody = size_t(1) << 20;  // a record of a 15-minute run is about 400 KiB
    int64_t longestRunTicks = longestProvedRunTicks;  // 15 minutes of game time
    int perMinute = 30;                      // per key and per address
    int64_t ticksPerMinute = 180000;         // driven a minute per key and per address (50 minutes of game time)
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
class BoardService {
public:
    BoardService(BoardStore& store, const LapVerifier& verifier, const SubmissionLimits& limits);

    HttpAnswer submit(const Submission& submission);
    HttpAnswer levelsJson();
    // The rules version and each level's physics check hash: a game whose own
    // hash differs drives otherwise and sends nothing.
    HttpAnswer physicsJson() const;
    HttpAnswer boardJson(const std::string& fingerprint, const std::string& count);
    HttpAnswer lapFile(const std::string& id);
    HttpAnswer frontPage();
    // By the track's name (Inselrunde), its file (track1) or its fingerprint.
    HttpAnswer levelPage(const std::string& level);
    // A lap's map, curves and splits against the record, or against the lap
    // numbered against (an id as text, checked here).
    HttpAnswer lapPage(const std::string& id, const std::optional<std::string>& against);
    HttpAnswer comparisonPage(const std::optional<std::string>& first, const std::optional<std::string>& second);
    HttpAnswer playerPage(const std::string& name);
    HttpAnswer health();

    // Proves again, on a thread of its own, the laps a store of an older
    // schema kept without trace, and stores what they drove.
    void fillMissingTraces();
    ~BoardService();

    // A read route's answer as kept from an earlier read, when it is still
    // fresh: a copy, no store, no waiting, so that it may be given from the
    // event loop itself. The keys name the routes' answers.
    std::optional<HttpAnswer> keptAnswerOf(const std::string& key) { return answers.peek(key); }
    static std::string levelsKey() { return "strecken"; }
    static std::string boardKey(const std::string& fingerprint, int64_t limit)
    {
        return "bestenliste " + fingerprint + " " + std::to_string(limit);
    }
    static std::string frontPageKey() { return "/"; }
    static std::string levelPageKey(const std::string& fingerprint) { return "/strecke/" + fingerprint; }

    // Where the date stamped on a stored lap comes from; tests fix it.
    std::function<std::string()> now;
    // One line per submission (time, address, name, level, status, reason,
    // milliseconds), when set.
    std::ostream* log = nullptr;
    // The address players give the game, for the pages' "Mitmachen".
    std::string publicUrl = "http://127.0.0.1:8080";

private:
    const ServedLevel* levelNamed(const std::string& fingerprint) const;
    const ServedLevel* levelCalled(const std::string& name) const;
    HttpAnswer makeLevelsJson();
    HttpAnswer makeBoardJson(const ServedLevel& level, int limit);
    HttpAnswer makeFrontPage();
    HttpAnswer makeLevelPage(const ServedLevel& level);
    HttpAnswer judge(const Submission& submission, std::string& level);
    HttpAnswer lapAnswer(int status, const Submission& submission, const StoredOutcome& lap);
    HttpAnswer verifyAndStore(const Submission& submission, LapRecord record, const std::string& digest, int64_t runTicks);
    std::vector<BoardLap> boardOf(const std::string& level, int limit);
    std::optional<LapDetail> storedLap(const std::string& id);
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
    TickBudget ticksPerKeyAndAddress;
    RefusedFiles refusedFiles;
    BoardCache<std::pair<std::string, int>, std::vector<BoardLap>> boards;
    // The finished answers of the board routes: a read of a kept board costs
    // a copy, not a JSON or HTML rendering. Dropped with the boards.
    BoardCache<std::string, HttpAnswer> answers;
    VerificationQueue queue;
    std::mutex logMutex;
    std::atomic<bool> stopping{false};
    std::thread traceFiller;
};

// The current UTC time in ISO 8601 ("2026-12-16T14:05:09Z").
std::string isoTimeNow();
// "mm:ss:hh" as the game shows a lap time.
std::string lapTimeText(double seconds);
