#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "boardclient/HttpClient.h"
#include "boardclient/Outbox.h"
#include "boardclient/PlayerIdentity.h"
#include "replay/LapRecord.h"
#include "replay/RankedLap.h"
#include "replay/LapRecord.h"
#include "replay/WorldBest.h"

// What the game tells the link when it starts.
struct LinkSettings {
    std::string url;                         // the leaderboard, without a trailing '/'
    std::optional<PlayerIdentity> identity;  // none: nothing is sent (the outbox keeps filling)
    Outbox outbox;
    std::string scenePath;      // the level in play: the world record is driven on it
    uint64_t levelFingerprint = 0;
    bool fetchWorldRecord = true;  // off for --verify, which shows nothing
    // Off for a replayed run (unless --senden): nothing goes out, not even
    // what waits in the outbox; the board is still read.
    bool send = true;
    HttpLimits limits;
    std::chrono::milliseconds retryEvery{60000};  // the next try after the leaderboard was not reached
};

// The level's world record once its run has been driven here and holds.
struct WorldRecord {
    LapRecord lap;
    std::string holder;  // Latin-1, as the HUD font draws it
    int64_t id = 0;
};

// A lap of the board asked for as a ghost, driven and proved here.
struct BoardGhost {
    LapRecord lap;
    RankedLap entry;
};

// What the link has found since the game last asked.
struct LinkNews {
    std::vector<std::string> lines;  // console lines, Latin-1
    std::optional<WorldBests> worldBests;
    std::optional<WorldRecord> worldRecord;
    RankedLaps boards;  // the levels' top laps asked for with askBoards
    std::optional<BoardGhost> ghost;  // the lap asked for with askGhost
};

// The game's line to a leaderboard: one thread of its own sends the outbox
// (at start, after each new record, and every retryEvery while something
// waits) and fetches the level's world record, which it drives headless
// before handing it over. Nothing here blocks the caller on the network: the
// game takes the news once a frame, and the destructor returns within a
// second whatever the server does.
class LeaderboardLink {
public:
    explicit LeaderboardLink(LinkSettings settings);
    ~LeaderboardLink();
    LeaderboardLink(const LeaderboardLink&) = delete;
    LeaderboardLink& operator=(const LeaderboardLink&) = delete;

    // A new personal record: its file's bytes go into the outbox and the thread
    // is woken to send them. A failed write prints its line with the news.
    void offer(const std::vector<uint8_t>& recordBytes);

    // The top laps of these levels' boards, fetched on the thread; they come
    // with the news, a level the board does not know with none.
    void askBoards(const std::vector<uint64_t>& fingerprints);

    // The record file of a lap on this level's board, downloaded and driven
    // here; it comes with the news once it holds, or a line says why not. A
    // later ask takes the place of one not yet begun.
    void askGhost(const RankedLap& lap);

    // Everything found since the last call; cheap, never waits for the network.
    LinkNews takeNews();

    // For a run without frames (--verify): waits until every record offered so
    // far has had its try, or the time is up. True when it has.
    bool waitUntilTried(std::chrono::milliseconds longest);

private:
    void run();
    void sendOutbox();
    void fetchWorldRecord();
    std::optional<LapRecord> provedDownload(const std::string& bytes, const std::string& untrusted);
    void serveAsks();
    void fetchBoard(uint64_t fingerprint);
    void fetchGhost(const RankedLap& entry);
    void checkPhysics();
    bool tryRecord(const std::string& path);  // false: stop this round
    void notReached(const std::string& why);
    void tell(std::string line);
    HttpAnswer ask(HttpRequest request);
    HttpAnswer askJson(const std::string& path);  // a GET of one of the leaderboard's JSON answers

    const LinkSettings settings;
    std::atomic<bool> stopping{false};

    std::mutex mutex;  // guards what follows; never held while the network is asked
    std::condition_variable wake;
    std::condition_variable tried;
    uint64_t offered = 0;  // records put in the outbox
    uint64_t offeredAndTried = 0;
    uint64_t roundsDone = 0;  // the first round sends what an earlier run left in the outbox
    LinkNews news;
    std::vector<uint64_t> boardsAsked;
    std::optional<RankedLap> ghostAsked;

    // The thread's own.
    bool outageReported = false;
    bool nameRefusalReported = false;
    int64_t worldRecordId = -1;  // the lap last fetched (proved or not), not fetched again
    bool worldRecordWanted = true;
    bool physicsChecked = false;  // the leaderboard's physics hash compared with ours
    bool physicsDiffers = false;  // then nothing is sent and no world record fetched
    std::thread worker;
};
