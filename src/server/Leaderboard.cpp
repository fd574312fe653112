/*
 * Takes laps in, has them proved, and serves boards, level lists, lap files and health. A
 * submission goes through submit, which logs it, to judge, which checks it, and then to
 * verifyAndStore, which has the lap driven again before the store may take it. Pages read through
 * two caches, boards for rows from the store and answers for finished JSON; both must be forgotten
 * when stored laps change. On the request paths a StoreError ends as a 503 with Retry-After, while
 * the background thread that fills in old traces simply stops.
 */
#include "server/Leaderboard.h"
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include "base/TimeText.h"
#include "replay/RecordFile.h"
#include "replay/ReplayFormat.h"
#include "base/Latin1.h"
#include "server/LapTrace.h"
#include "server/NameFolding.h"
#include "server/PlayerKey.h"
#include "base/PlayerName.h"

using nlohmann::json;

namespace {
const char* const storeSilent = "Speicher antwortet nicht, bitte sp\xc3\xa4ter noch einmal";

HttpAnswer jsonAnswer(int status, const json& body)
{
    HttpAnswer answer;
    answer.status = status;
    // dump throws on bytes that are not UTF-8 by default; with replace they go out as U+FFFD, so a
    // bad byte in a text can't turn an answer into an exception.
    answer.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return answer;
}

HttpAnswer lookAlikeRefusal(const std::string& taken)
{
    return refusal(403, "Name zu \xc3\xa4hnlich dem vergebenen Namen " + taken);
}

HttpAnswer retryLater(int status, const std::string& message, int seconds)
{
    HttpAnswer answer = refusal(status, message);
    answer.headers.emplace_back("Retry-After", std::to_string(seconds));
    return answer;
}

// Digits only, within [1, largest]; anything else is no number.
std::optional<int64_t> positiveNumber(const std::string& text, int64_t largest)
{
    // Eighteen digits stay below 10^18 and fit an int64_t, so the loop can't overflow before the
    // range is checked. Leading zeros pass: "010" is 10.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > largest)
        return std::nullopt;
    return value;
}
}  // namespace

std::string isoTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the caller's own tm, where gmtime would share one buffer between threads that
    // ask for the time at once.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string lapTimeText(double seconds) { return formatTime(seconds); }

// One limiter counts submissions, the other the run ticks they ask to have driven. LapVerifier is
// abstract and can only be referred to, so lapVerifier must outlive this object.
Leaderboard::Leaderboard(BoardStore& boardStore, const LapVerifier& lapVerifier, const SubmissionLimits& submissionLimits)
    : now(isoTimeNow),
      store(boardStore),
      verifier(lapVerifier),
      limits(submissionLimits),
      perKeyAndAddress(submissionLimits.perMinute),
      ticksPerKeyAndAddress(submissionLimits.ticksPerMinute),
      queue(lapVerifier, submissionLimits.verificationThreads, submissionLimits.queueCapacity)
{
}

// The filler thread works on this object's members and must have ended before they go. It looks at
// stopping only between steps, so the join can wait for a whole drive.
Leaderboard::~Leaderboard()
{
    stopping = true;
    if (traceFiller.joinable())
        traceFiller.join();
}

// Takes a fingerprint, a file name or a title, and the first level in the verifier's order that
// fits any of them wins. levelNamed accepts the fingerprint alone. Both give null when nothing
// fits.
const ServedLevel* Leaderboard::levelCalled(const std::string& name) const
{
    for (const ServedLevel& level : verifier.levels())
        if (level.fingerprint == name || level.name == name || level.title == name)
            return &level;
    return nullptr;
}

// Drives old laps in the background while requests are served. Call it once: assigning to a
// std::thread that is still joinable ends the program.
void Leaderboard::fillMissingTraces()
{
    traceFiller = std::thread([this] {
        // One lap at a time, in the order they came in; a lap of a level
        // this server no longer drives stays without, and is passed by.
        int64_t after = 0;
        while (!stopping) {
            std::vector<int64_t> ids;
            try {
                ids = store.lapsWithoutTrace(after, 20);
            } catch (const StoreError&) {
                return;
            }
            if (ids.empty())
                return;
            for (int64_t id : ids) {
                if (stopping)
                    return;
                // Moves on before the lap is tried, so one that can't be decoded or proved is not
                // asked for again and can't keep the loop from ending.
                after = id;
                try {
                    const auto file = store.lapFile(id);
                    if (!file)
                        continue;
                    RecordReadResult read = decodeRecord(file->data(), file->size());
                    if (read.problem != RecordProblem::Ok || !levelNamed(fingerprintText(read.record.levelFingerprint)))
                        continue;
                    const LapProof proof = verifier.prove(read.record);
                    // Splits and trace come from the same drive and are written together. A lap
                    // that fails here is not removed, it just stays without a trace.
                    if (proof.proved)
                        store.setTrace(id, proof.gateSplits, encodeTrace(traceOf(proof.driven)));
                } catch (const StoreError&) {
                    return;
                }
            }
            // Done once a batch rather than once a lap, so that a long fill does not empty the
            // caches after every drive.
            boards.forget();
            answers.forget();
        }
    });
}

const ServedLevel* Leaderboard::levelNamed(const std::string& fingerprint) const
{
    for (const ServedLevel& level : verifier.levels())
        if (level.fingerprint == fingerprint)
            return &level;
    return nullptr;
}

HttpAnswer Leaderboard::submit(const Submission& submission)
{
    const auto start = std::chrono::steady_clock::now();
    // What the log shows for a submission refused before judge has found its level.
    std::string level = "-";
    HttpAnswer answer = judge(submission, level);
    if (log) {
        const double milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The name and the reason as JSON strings: whatever a client sent shows
        // escaped, one submission a line.
        std::string line = now() + " " + submission.address + " " +
                           json(submission.name).dump(-1, ' ', false, json::error_handler_t::replace) + " " + level +
                           " " + std::to_string(answer.status);
        if (answer.status >= 400) {
            // Parsing without exceptions: a body that is no JSON comes back as a discarded value,
            // fails is_object, and the line goes out without a reason.
            const json body = json::parse(answer.body, nullptr, false);
            if (body.is_object() && body.contains("fehler"))
                line += " " + body["fehler"].dump(-1, ' ', false, json::error_handler_t::replace);
        }
        char figure[32];
        std::snprintf(figure, sizeof figure, " %.1f ms\n", milliseconds);
        line += figure;
        // The line is finished before the lock is taken and written in one piece, so submissions
        // on different threads neither mix their lines nor wait long.
        std::lock_guard<std::mutex> lock(logMutex);
        *log << line << std::flush;
    }
    return answer;
}

HttpAnswer Leaderboard::judge(const Submission& submission, std::string& level)
{
    // Cheap checks first, in the order of their cost; nothing here touches
    // the store or the physics.
    if (submission.body.size() > limits.largestBody)
        return refusal(413, "Datei zu gro\xc3\x9f (h\xc3\xb6" "chstens 1 MiB)");
    if (!isPlayerName(submission.name))
        return refusal(400, "Ung\xc3\xbcltiger Name: 1 bis 20 Zeichen aus Buchstaben, Ziffern, Leerzeichen, - und _");
    if (hasInvisibleCharacters(submission.name))
        return refusal(400, "Ung\xc3\xbcltiger Name: unsichtbare Zeichen oder F\xc3\xbcllzeichen");
    if (!isPlayerKey(submission.key))
        return refusal(400, "Ung\xc3\xbcltiger Schl\xc3\xbcssel: 64 Hex-Ziffern erwartet");
    // The limiters and the store are given the key's hash, not the key itself.
    const std::string keyHash = keyHashOf(submission.key);
    // The prefixes keep a key hash and an address from being counted as the same sender.
    const std::initializer_list<std::string> senders = {"key " + keyHash, "address " + submission.address};
    if (!perKeyAndAddress.allow(senders))
        return retryLater(429, "Zu viele Einsendungen, bitte warten", perKeyAndAddress.secondsUntilRoom(senders));

    const auto* bytes = reinterpret_cast<const uint8_t*>(submission.body.data());
    RecordReadResult read = decodeRecord(bytes, submission.body.size());
    if (read.problem != RecordProblem::Ok)
        return refusal(422, "Datei besch\xc3\xa4" "digt: " + latin1ToUtf8(describeProblem(read)));
    if (!levelNamed(fingerprintText(read.record.levelFingerprint)))
        return refusal(422, "Unbekannte Strecke");
    // Set only after the level is known to be served, so a fingerprint made up by a client does
    // not reach the log.
    level = fingerprintText(read.record.levelFingerprint);
    Replay run;
    int runVersion = 0;
    const std::string runBytes(read.record.runInputs.begin(), read.record.runInputs.end());
    // The run inside the record is a replay of its own. It is decoded here for its tick count,
    // which is held against the limit and later becomes the price of the drive.
    if (decodeReplay(runBytes, run, runVersion) != ReplayReadError::None)
        return refusal(422, "Datei besch\xc3\xa4" "digt: Lauf unlesbar");
    // The limit counts ticks while the text names minutes, so a change to longestRunTicks needs a
    // change to the text.
    if (int64_t(run.ticks.size()) > limits.longestRunTicks)
        return refusal(422, "Lauf l\xc3\xa4nger als 15 Minuten Spielzeit");

    // The shipped author run (or a lap of it) is nobody's own lap.
    if (const ServedLevel* served = levelNamed(level); served && served->author)
        for (double authorLap : served->author->lapTimes)
            if (read.record.lapSeconds == authorLap)
                return refusal(409, "Autorenrunde: die mitgelieferte Runde des Autors z\xc3\xa4hlt nicht als eigene");

    // Taken over the whole body, so only the identical file is recognised: with one byte changed
    // it is a new file to refusedFiles and lapWithFile.
    const std::string digest = sha256Hex(bytes, submission.body.size());
    try {
        std::string lookAlike;
        // Asked before the two lookups by digest, so a wrong key hears about the name even when
        // the file itself is already known.
        const PlayerCheck player = store.checkPlayer(submission.name, keyHash, &lookAlike);
        if (player == PlayerCheck::NameTaken)
            return refusal(403, "Name vergeben: falscher Schl\xc3\xbcssel");
        if (player == PlayerCheck::LookAlike)
            return lookAlikeRefusal(lookAlike);
        // A file refused before is refused again at once, not driven again.
        if (auto refused = refusedFiles.refusalOf(digest))
            return *refused;
        // The same file is answered at once; a lap of a stored lap's time is
        // proved first (a forgery must hear why) and then found in store().
        if (auto earlier = store.lapWithFile(digest))
            return lapAnswer(200, submission, *earlier);
        return verifyAndStore(submission, std::move(read.record), digest, int64_t(run.ticks.size()));
    } catch (const StoreError&) {
        // Also catches what verifyAndStore and lapAnswer let through. If the lap was stored and
        // only reading its place failed, the same file sent again is found by its digest and not
        // driven twice.
        return retryLater(503, storeSilent, 5);
    }
}

HttpAnswer Leaderboard::verifyAndStore(const Submission& submission, LapRecord record, const std::string& digest,
                                       int64_t runTicks)
{
    // Driving is the cost: charged before the drive, to the key and the address.
    const std::initializer_list<std::string> payers = {"key " + keyHashOf(submission.key), "address " + submission.address};
    // The price is the whole run, not the one lap claimed from it: a run of 3000 ticks costs 3000,
    // whichever lap the record names.
    if (!ticksPerKeyAndAddress.charge(payers, runTicks))
        return retryLater(429, "Zu viel Pr\xc3\xbc" "fzeit verlangt, bitte warten",
                          ticksPerKeyAndAddress.secondsUntilRoom(payers, runTicks));
    // Everything needed from record is copied here, because it is moved into the queue below.
    // Date, splits and trace follow once the proof is there.
    NewLap lap;
    lap.level = fingerprintText(record.levelFingerprint);
    lap.name = submission.name;
    lap.keyHash = keyHashOf(submission.key);
    lap.lapNumber = record.lapNumber;
    lap.seconds = record.lapSeconds;
    lap.fileDigest = digest;
    lap.file.assign(submission.body.begin(), submission.body.end());

    auto pending = queue.submit(std::move(record), submission.address);
    // The queue did not take the lap. Nothing is remembered against the file, so it can be sent
    // again.
    if (!pending)
        return retryLater(503, "Pr\xc3\xbc" "fung ausgelastet, bitte gleich noch einmal", 2);
    // Blocks this request until a verification thread has driven the lap.
    const LapProof proof = pending->get();
    if (!proof.proved) {
        HttpAnswer refused = refusal(422, proof.reason);
        // Only a failed proof is remembered, as the same file would fail again; a full queue or a
        // spent allowance passes with time.
        refusedFiles.remember(digest, refused);
        return refused;
    }

    lap.date = now();
    lap.gateSplits = proof.gateSplits;
    // The trace is made from the server's own drive, not from anything the client states about the
    // lap.
    lap.trace = encodeTrace(traceOf(proof.driven));
    const StoredOutcome stored = store.store(lap);
    // boards goes first, because answers are made from it: the other way round, a request in
    // between could build a new answer from old rows and have it kept.
    boards.forget();
    answers.forget();
    // checkPlayer passed before the drive, but another submission may have taken the name, or one
    // like it, in the meantime. The store's outcome is the one that counts.
    if (stored.kind == StoredOutcome::NameTaken)
        return refusal(403, "Name vergeben: falscher Schl\xc3\xbcssel");
    if (stored.kind == StoredOutcome::LookAlike)
        return lookAlikeRefusal(stored.owner);
    // 201 for a lap that is new on the board, 200 for one the store already had; lapAnswer still
    // refuses the latter if it belongs to another name.
    return lapAnswer(stored.kind == StoredOutcome::Inserted ? 201 : 200, submission, stored);
}

// Serves both a lap just stored and one found by its digest. The place is asked of the store
// rather than read from a kept board, which may be cut off above this lap.
HttpAnswer Leaderboard::lapAnswer(int status, const Submission& submission, const StoredOutcome& lap)
{
    // A lap is its driver's: sent again under another name it is refused, so
    // that nobody's game reports someone else's lap as their own.
    if (lap.owner != submission.name)
        return refusal(409, "Diese Runde geh\xc3\xb6rt schon " + lap.owner);
    return jsonAnswer(status, {{"id", lap.id},
                               {"rang", store.placeOfOwner(lap.level, lap.id)},
                               {"zeit", lap.seconds},
                               {"zeit_text", lapTimeText(lap.seconds)}});
}

std::vector<BoardLap> Leaderboard::boardOf(const std::string& level, int limit)
{
    // Level and limit together are the key, so the single best lap for the level list and a board
    // of ten are kept apart. A StoreError from the lambda is left to the caller.
    return boards.get({level, limit}, [&] { return store.board(level, limit); });
}

HttpAnswer Leaderboard::physicsJson() const
{
    json levels = json::array();
    // A level that was not driven has no hash to compare and is left out. Nothing here asks the
    // store, so there is no StoreError to answer.
    for (const ServedLevel& level : verifier.levels())
        if (!level.physicsHash.empty())
            levels.push_back({{"name", level.name}, {"fingerabdruck", level.fingerprint}, {"zustand", level.physicsHash}});
    return jsonAnswer(200, {{"regeln", rulesVersion}, {"strecken", levels}});
}

HttpAnswer Leaderboard::levelsJson()
{
    return keptAnswer(levelsKey(), [this] { return makeLevelsJson(); });
}

HttpAnswer Leaderboard::makeLevelsJson()
{
    try {
        json levels = json::array();
        for (const ServedLevel& level : verifier.levels()) {
            // The best-time fields start as null so that they are present for an empty board too;
            // id is added only when there is a lap.
            json entry = {{"name", level.name}, {"titel", level.shownName()}, {"fingerabdruck", level.fingerprint},
                          {"bestzeit", nullptr}, {"bestzeit_text", nullptr}, {"halter", nullptr},
                          {"autorenzeit", level.author ? json(level.author->seconds) : json(nullptr)}};
            const auto best = boardOf(level.fingerprint, 1);
            if (!best.empty()) {
                entry["bestzeit"] = best[0].seconds;
                entry["bestzeit_text"] = lapTimeText(best[0].seconds);
                entry["halter"] = best[0].name;
                entry["id"] = best[0].id;
            }
            levels.push_back(std::move(entry));
        }
        return jsonAnswer(200, {{"strecken", levels}});
    } catch (const StoreError&) {
        return retryLater(503, storeSilent, 5);
    }
}

HttpAnswer Leaderboard::boardJson(const std::string& fingerprint, const std::string& count)
{
    const ServedLevel* level = levelNamed(fingerprint);
    if (!level)
        return refusal(404, "Unbekannte Strecke");
    // No count means 10. Other values are refused rather than pulled into range: "0", "101" and
    // "-5" all give 400.
    const auto limit = count.empty() ? std::optional<int64_t>(10) : positiveNumber(count, 100);
    if (!limit)
        return refusal(400, "anzahl muss eine Zahl von 1 bis 100 sein");
    // The key holds the parsed number, so an empty count, "10" and "010" share one kept answer.
    return keptAnswer(boardKey(level->fingerprint, *limit),
                      [this, level, limit] { return makeBoardJson(*level, int(*limit)); });
}

HttpAnswer Leaderboard::makeBoardJson(const ServedLevel& level, int limit)
{
    const std::string& fingerprint = level.fingerprint;
    try {
        json rows = json::array();
        int64_t rank = 0;
        // Lies below any lap time, so the first row opens place 1. Times of 60.1, 60.1 and 61.0
        // get places 1, 1 and 3.
        double previous = -1.0;
        const auto laps = boardOf(fingerprint, limit);
        for (size_t i = 0; i < laps.size(); ++i) {
            if (laps[i].seconds != previous)  // equal times share a place
                rank = int64_t(i) + 1;
            previous = laps[i].seconds;
            // Worked out on reading, not stored with the lap, so old laps follow the level's
            // current medal steps. A level without an author lap passes 0.0.
            const Medal medal = medalFor(laps[i].seconds, level.author ? level.author->seconds : 0.0, level.medals);
            rows.push_back({{"rang", rank}, {"name", laps[i].name}, {"zeit", laps[i].seconds},
                            {"zeit_text", lapTimeText(laps[i].seconds)}, {"datum", laps[i].date}, {"id", laps[i].id},
                            {"medaille", medal == Medal::None ? json(nullptr) : json(medalName(medal))}});
        }
        json author = nullptr;
        if (level.author)
            author = {{"name", "Autor"}, {"zeit", level.author->seconds}, {"zeit_text", lapTimeText(level.author->seconds)}};
        return jsonAnswer(200, {{"strecke", {{"name", level.name}, {"titel", level.shownName()}, {"fingerabdruck", level.fingerprint}}},
                                {"autor", author}, {"bestenliste", rows}});
    } catch (const StoreError&) {
        return retryLater(503, storeSilent, 5);
    }
}

HttpAnswer Leaderboard::lapFile(const std::string& idText)
{
    // A text that is no valid number gets the same 404 as an id the store does not have.
    const auto id = positiveNumber(idText, INT64_MAX / 10);
    if (!id)
        return refusal(404, "Keine solche Runde");
    try {
        auto file = store.lapFile(*id);
        if (!file)
            return refusal(404, "Keine solche Runde");
        HttpAnswer answer;
        answer.contentType = "application/octet-stream";
        answer.body.assign(file->begin(), file->end());
        // The file name is built from the parsed id, so no text from the request reaches the
        // header.
        answer.headers.emplace_back("Content-Disposition",
                                    "attachment; filename=\"runde-" + std::to_string(*id) + ".rekord\"");
        return answer;
    } catch (const StoreError&) {
        return retryLater(503, storeSilent, 5);
    }
}

HttpAnswer Leaderboard::health()
{
    // As long as the store's own limits: a silent store is named within 2 s.
    if (!store.answers()) {
        // Built here and not by retryLater, because the body carries the two state fields besides
        // the reason.
        HttpAnswer answer = jsonAnswer(503, {{"fehler", storeSilent}, {"gesund", false}, {"speicher", "antwortet nicht"}});
        answer.headers.emplace_back("Retry-After", "5");
        return answer;
    }
    return jsonAnswer(200, {{"gesund", true}, {"speicher", "antwortet"}});
}
