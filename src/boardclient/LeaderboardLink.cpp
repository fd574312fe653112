#include "boardclient/LeaderboardLink.h"
#include "base/LoadError.h"
#include "base/Latin1.h"
#include "base/SafeWrite.h"
#include "base/TimeText.h"
#include "boardclient/BoardAnswers.h"
#include "race/LoadRaceLevel.h"
#include "replay/GhostProof.h"
#include "replay/PhysicsCheck.h"
#include "replay/RecordFile.h"

namespace {

// Bodies the leaderboard may send; anything longer is not its answer.
constexpr size_t largestJsonAnswer = 256 * 1024;
constexpr size_t largestRecordFile = 1 << 20;  // as the leaderboard takes them
// The laps of a board the track chooser lists.
constexpr int boardLapsAsked = 5;

// Where a refused file is now, for the player's line: abgelehnt/, or still the
// outbox when it could not be moved there.
std::string refusedPlace(const std::string& moved, const std::string& path)
{
    return moved.empty() ? path + ", nicht nach abgelehnt/ verschiebbar," : moved;
}

std::string hexFingerprint(uint64_t fingerprint)
{
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
    return hex;
}

}  // namespace

LeaderboardLink::LeaderboardLink(LinkSettings settings_) : settings(std::move(settings_))
{
    if (!settings.identity && settings.send)
        tell("Bestenliste " + settings.url +
             ": noch kein Name, es wird nichts gesendet. Einmal mit --name NAME starten (1 bis 20 Zeichen), "
             "dann gehen die Rekorde aus dem Ausgang hinaus.");
    worker = std::thread([this] { run(); });
}

LeaderboardLink::~LeaderboardLink()
{
    stopping = true;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        wake.notify_all();
    }
    worker.join();
}

void LeaderboardLink::offer(const std::vector<uint8_t>& recordBytes)
{
    std::string error;
    const bool put = putInOutbox(settings.outbox, std::string(recordBytes.begin(), recordBytes.end()), error);
    const std::lock_guard<std::mutex> lock(mutex);
    if (!put)
        news.lines.push_back("Rekord kann nicht in den Ausgang: " + error);
    ++offered;
    wake.notify_all();
}

void LeaderboardLink::askBoards(const std::vector<uint64_t>& fingerprints)
{
    const std::lock_guard<std::mutex> lock(mutex);
    boardsAsked = fingerprints;
    wake.notify_all();
}

void LeaderboardLink::askGhost(const RankedLap& lap)
{
    const std::lock_guard<std::mutex> lock(mutex);
    ghostAsked = lap;
    wake.notify_all();
}

LinkNews LeaderboardLink::takeNews()
{
    const std::lock_guard<std::mutex> lock(mutex);
    LinkNews taken = std::move(news);
    news = LinkNews{};
    return taken;
}

bool LeaderboardLink::waitUntilTried(std::chrono::milliseconds longest)
{
    std::unique_lock<std::mutex> lock(mutex);
    const uint64_t wanted = offered;
    return tried.wait_for(lock, longest, [&] { return roundsDone > 0 && offeredAndTried >= wanted; });
}

void LeaderboardLink::tell(std::string line)
{
    const std::lock_guard<std::mutex> lock(mutex);
    news.lines.push_back(std::move(line));
}

HttpAnswer LeaderboardLink::ask(HttpRequest request)
{
    request.url = settings.url + request.url;
    return exchange(request, settings.limits, stopping);
}

HttpAnswer LeaderboardLink::askJson(const std::string& path)
{
    HttpRequest request;
    request.url = path;
    request.largestAnswer = largestJsonAnswer;
    return ask(request);
}

void LeaderboardLink::run()
{
    while (!stopping) {
        uint64_t offeredNow = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            offeredNow = offered;
        }
        if (!physicsChecked)
            checkPhysics();
        if (physicsChecked && !physicsDiffers) {
            sendOutbox();
            if (worldRecordWanted && settings.fetchWorldRecord && !stopping)
                fetchWorldRecord();
        }
        serveAsks();

        std::unique_lock<std::mutex> lock(mutex);
        offeredAndTried = offeredNow;
        ++roundsDone;
        tried.notify_all();
        // Woken by a new record, an ask of the game or the end; otherwise the outbox is tried again
        // after a while (an outage may be over) and the world record looked up.
        wake.wait_for(lock, settings.retryEvery,
                      [&] { return stopping || offered != offeredNow || !boardsAsked.empty() || ghostAsked; });
    }
}

void LeaderboardLink::sendOutbox()
{
    if (!settings.identity || !settings.send)
        return;
    for (const std::string& path : waitingRecords(settings.outbox))
        if (stopping || !tryRecord(path))
            return;
}

bool LeaderboardLink::tryRecord(const std::string& path)
{
    std::string bytes, error;
    bool tooLarge = false;
    if (!readFileLimited(path, largestRecordFile, bytes, tooLarge, error)) {
        if (tooLarge)
            tell("Bestenliste: " + refusedPlace(moveToRefused(settings.outbox, path, "gr\xf6\xdf" "er als 1 MiB"), path) +
                 " ist zu gro\xdf und wird nicht gesendet.");
        return true;
    }
    HttpRequest request;
    request.url = "/api/v1/runden";
    request.post = true;
    request.body = std::move(bytes);
    request.headers = {{"Content-Type", "application/octet-stream"},
                       {"X-Spieler", settings.identity->name},
                       {"X-Spieler-Schluessel", settings.identity->keyHex}};
    request.largestAnswer = largestJsonAnswer;
    const HttpAnswer answer = ask(request);
    if (stopping)
        return false;
    if (!answer.reached) {
        notReached(answer.failure);
        return false;
    }
    if (answer.status == 200 || answer.status == 201) {
        outageReported = false;
        removeFromOutbox(path);
        const std::optional<SubmissionAnswer> taken = readSubmissionAnswer(answer.body);
        tell(taken ? "Rekord gesendet: " + formatTime(taken->seconds) + ", Rang " + std::to_string(taken->rank)
                   : std::string("Rekord gesendet."));
        worldRecordWanted = true;  // it may be the new world record
        return true;
    }
    const std::string reason = utf8ToLatin1(refusalReason(answer.body));
    // 409: the lap is on the board already under another name; this file never will be.
    if (answer.status == 422 || answer.status == 413 || answer.status == 409) {
        outageReported = false;
        const std::string refused = refusedPlace(moveToRefused(settings.outbox, path, refusalReason(answer.body)), path);
        tell("Bestenliste lehnt den Rekord ab: " + reason + " (" + refused + ")");
        return true;
    }
    if (answer.status == 400 || answer.status == 403) {
        // The name or key, not the record: every other file would be refused alike.
        if (!nameRefusalReported)
            tell("Bestenliste nimmt den Namen \"" + utf8ToLatin1(settings.identity->name) + "\" nicht an: " + reason +
                 "; die Rekorde bleiben im Ausgang (anderer Name: --name).");
        nameRefusalReported = true;
        return false;
    }
    notReached("HTTP " + std::to_string(answer.status));
    return false;
}

void LeaderboardLink::notReached(const std::string& why)
{
    if (!outageReported)
        tell("Bestenliste nicht erreichbar: " + why + " (" + settings.url + ")");
    outageReported = true;
}

// Before the first record goes out: does this build drive as the
// leaderboard's? A game built otherwise (another compiler's or processor's
// floating point gone astray) would only see its laps refused; it keeps them
// in the outbox instead. A leaderboard that publishes no hash, or none for
// this level, is not asked again.
void LeaderboardLink::checkPhysics()
{
    const HttpAnswer answer = askJson("/api/v1/physik");
    if (stopping)
        return;
    if (!answer.reached) {
        notReached(answer.failure);
        return;
    }
    physicsChecked = true;
    if (answer.status != 200)
        return;
    const std::optional<uint64_t> theirs = readPhysicsHash(answer.body, settings.levelFingerprint);
    if (!theirs)
        return;
    try {
        if (physicsCheckHash(loadRaceLevel(settings.scenePath)) == *theirs)
            return;
    } catch (const LoadError&) {
        return;  // the level is unreadable here: the records say so when they are proved
    }
    physicsDiffers = true;
    tell("Diese Spielversion f\xe4hrt anders als die Bestenliste; Rekorde bleiben im Ausgang.");
}

// A downloaded record file's lap once it has been driven here and holds;
// otherwise a line beginning with untrusted says why not.
std::optional<LapRecord> LeaderboardLink::provedDownload(const std::string& bytes, const std::string& untrusted)
{
    std::shared_ptr<const RaceLevel> level;
    try {
        level = loadRaceLevel(settings.scenePath);
    } catch (const LoadError& problem) {
        tell(untrusted + "kann nicht gepr\xfc" "ft werden: " + problem.what());
        return std::nullopt;
    }
    GhostProof proof = proveGhost(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *level,
                                  [this] { return !stopping; });
    if (stopping)
        return std::nullopt;
    if (!proof.lap)
        tell(untrusted + proof.problem + "; kein Geist.");
    return std::move(proof.lap);
}

void LeaderboardLink::fetchWorldRecord()
{
    const HttpAnswer answer = askJson("/api/v1/strecken");
    if (stopping)
        return;
    if (!answer.reached || answer.status != 200) {
        notReached(answer.reached ? "HTTP " + std::to_string(answer.status) : answer.failure);
        return;
    }
    const std::optional<std::vector<BoardBest>> bests = readBoardBests(answer.body);
    if (!bests) {
        notReached("unverst\xe4ndliche Antwort");
        return;
    }
    outageReported = false;
    worldRecordWanted = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        news.worldBests = worldBestsFrom(*bests);
    }
    const BoardBest* best = nullptr;
    for (const BoardBest& entry : *bests)
        if (entry.fingerprint == settings.levelFingerprint)
            best = &entry;
    if (!best || best->id == worldRecordId)
        return;
    worldRecordId = best->id;

    HttpRequest download;
    download.url = "/api/v1/runden/" + std::to_string(best->id);
    download.largestAnswer = largestRecordFile;
    const HttpAnswer file = ask(download);
    if (stopping)
        return;
    const std::string untrusted = "Weltrekord der Bestenliste (Runde " + std::to_string(best->id) + ") ";
    if (!file.reached || file.status != 200) {
        worldRecordId = -1;  // try again next time
        notReached(file.reached ? "HTTP " + std::to_string(file.status) : file.failure);
        return;
    }
    std::optional<LapRecord> lap = provedDownload(file.body, untrusted);
    if (!lap)
        return;
    WorldRecord record{std::move(*lap), utf8ToLatin1(best->holder), best->id};
    const std::lock_guard<std::mutex> lock(mutex);
    news.lines.push_back("Weltrekord: " + formatTime(record.lap.lapSeconds) + " von " + record.holder);
    news.worldRecord = std::move(record);
}

// What the game asked for while the thread was busy: the boards for the
// track chooser, a board lap to race. Reading the board sends nothing, so it
// goes ahead whatever the physics check said; a lap of a game that drives
// otherwise only fails its proof.
void LeaderboardLink::serveAsks()
{
    std::vector<uint64_t> boards;
    std::optional<RankedLap> ghost;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        boards.swap(boardsAsked);
        ghost.swap(ghostAsked);
    }
    for (uint64_t fingerprint : boards)
        if (!stopping)
            fetchBoard(fingerprint);
    if (ghost && !stopping)
        fetchGhost(*ghost);
}

void LeaderboardLink::fetchBoard(uint64_t fingerprint)
{
    const HttpAnswer answer = askJson("/api/v1/strecken/" + hexFingerprint(fingerprint) + "/bestenliste?anzahl=" +
                                      std::to_string(boardLapsAsked));
    if (stopping)
        return;
    if (!answer.reached) {
        notReached(answer.failure);
        return;
    }
    std::optional<std::vector<RankedLap>> laps;
    if (answer.status == 200)
        laps = readBoardLaps(answer.body);
    else if (answer.status == 404)
        laps.emplace();  // a level the board does not serve has no laps
    if (!laps) {
        notReached(answer.status == 200 ? "unverst\xe4ndliche Antwort" : "HTTP " + std::to_string(answer.status));
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    news.boards[fingerprint] = std::move(*laps);
}

void LeaderboardLink::fetchGhost(const RankedLap& entry)
{
    HttpRequest download;
    download.url = "/api/v1/runden/" + std::to_string(entry.id);
    download.largestAnswer = largestRecordFile;
    const HttpAnswer file = ask(download);
    if (stopping)
        return;
    const std::string untrusted = "Runde " + std::to_string(entry.id) + " von " + entry.holder + " ";
    if (!file.reached || file.status != 200) {
        tell(untrusted + "kam nicht an (" + (file.reached ? "HTTP " + std::to_string(file.status) : file.failure) +
             "); kein Geist.");
        return;
    }
    std::optional<LapRecord> lap = provedDownload(file.body, untrusted);
    if (!lap)
        return;
    const std::lock_guard<std::mutex> lock(mutex);
    news.lines.push_back("Geist: " + formatTime(lap->lapSeconds) + " von " + entry.holder + " (Platz " +
                         std::to_string(entry.rank) + ")");
    news.ghost = BoardGhost{std::move(*lap), entry};
}
