/*
 * Checks submitted lap files, has them driven again and serves boards and files. A submission
 * passes the checks of size, name, key and rate, then decoding, then the store's lookups, and
 * waits in the queue last, because the proof is the costly part. A proved lap goes to the store,
 * after which both caches are emptied. Board reads run the other way: the finished answer if kept,
 * else the kept rows, else the store. A StoreError on these paths ends as a 503 with Retry-After.
 */
#include "server/Leaderboard.h"
#include <ctime>
#include <nlohmann/json.hpp>
#include "base/TimeText.h"
#include "replay/RecordFile.h"
#include "replay/ReplayFormat.h"
#include "base/Latin1.h"
#include "server/PlayerKey.h"
#include "base/PlayerName.h"

using nlohmann::json;

namespace {
// UTF-8 spelled as escapes. Where a hex digit follows an escape the literal is split, as in
// "h\xc3\xb6" "chstens" below; otherwise the c would be read as part of the escape.
const char* const storeSilent = "Speicher antwortet nicht, bitte sp\xc3\xa4ter noch einmal";

HttpAnswer jsonAnswer(int status, const json& body)
{
    HttpAnswer answer;
    answer.status = status;
    // Compact, with umlauts left as UTF-8. The replace handler puts U+FFFD for invalid bytes,
    // where the default would throw.
    answer.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return answer;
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
    // At most 18 digits, leading zeros included, so the multiplication below stays within int64_t.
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
    // gmtime_r fills the caller's struct; gmtime's shared buffer could be overwritten by another
    // submission's thread.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string lapTimeText(double seconds) { return formatTime(seconds); }

// The store and the verifier are kept by reference and must outlive this object. The queue is the
// last member declared, so it is destroyed first, while the other members still exist.
Leaderboard::Leaderboard(BoardStore& boardStore, const LapVerifier& lapVerifier, const SubmissionLimits& submissionLimits)
    : now(isoTimeNow),
      store(boardStore),
      verifier(lapVerifier),
      limits(submissionLimits),
      perKeyAndAddress(submissionLimits.perMinute),
      queue(lapVerifier, submissionLimits.verificationThreads, submissionLimits.queueCapacity)
{
}

// The comparison is exact, including the case of the hex digits. The pointer leads into the
// verifier's own list; nullptr means no such level.
const ServedLevel* Leaderboard::levelNamed(const std::string& fingerprint) const
{
    for (const ServedLevel& level : verifier.levels())
        if (level.fingerprint == fingerprint)
            return &level;
    return nullptr;
}

HttpAnswer Leaderboard::submit(const Submission& submission)
{
    // Cheap checks first, in the order of their cost; nothing here touches
    // the store or the physics.
    if (submission.body.size() > limits.largestBody)
        return refusal(413, "Datei zu gro\xc3\x9f (h\xc3\xb6" "chstens 1 MiB)");
    if (!isPlayerName(submission.name))
        return refusal(400, "Ung\xc3\xbcltiger Name: 1 bis 20 Zeichen aus Buchstaben, Ziffern, Leerzeichen, - und _");
    if (!isPlayerKey(submission.key))
        return refusal(400, "Ung\xc3\xbcltiger Schl\xc3\xbcssel: 64 Hex-Ziffern erwartet");
    const std::string keyHash = keyHashOf(submission.key);
    // The prefixes keep keys and addresses apart within the one limiter.
    const std::initializer_list<std::string> senders = {"key " + keyHash, "address " + submission.address};
    // Submissions refused above don't reach the limiter; those refused below have already passed
    // through it.
    if (!perKeyAndAddress.allow(senders))
        return retryLater(429, "Zu viele Einsendungen, bitte warten", perKeyAndAddress.secondsUntilRoom(senders));

    const auto* bytes = reinterpret_cast<const uint8_t*>(submission.body.data());
    RecordReadResult read = decodeRecord(bytes, submission.body.size());
    if (read.problem != RecordProblem::Ok)
        return refusal(422, "Datei besch\xc3\xa4" "digt: " + latin1ToUtf8(describeProblem(read)));
    if (!levelNamed(fingerprintText(read.record.levelFingerprint)))
        return refusal(422, "Unbekannte Strecke");
    Replay run;
    int runVersion = 0;
    const std::string runBytes(read.record.runInputs.begin(), read.record.runInputs.end());
    // Decoded here to reject an unreadable run and to count its ticks; the queue is given the
    // record, not this replay.
    if (decodeReplay(runBytes, run, runVersion) != ReplayReadError::None)
        return refusal(422, "Datei besch\xc3\xa4" "digt: Lauf unlesbar");
    // By default 15 * 60 * 60 = 54000 ticks, and exactly that many still pass.
    if (int64_t(run.ticks.size()) > limits.longestRunTicks)
        return refusal(422, "Lauf l\xc3\xa4nger als 15 Minuten Spielzeit");

    try {
        const std::string digest = sha256Hex(bytes, submission.body.size());
        // Asked before the proof, so that a wrong key costs no driving. It doesn't settle the
        // matter: store() can still report the name as taken.
        if (store.checkPlayer(submission.name, keyHash) == PlayerCheck::NameTaken)
            return refusal(403, "Name vergeben: falscher Schl\xc3\xbcssel");
        // The same file is answered at once; a lap of a stored lap's time is
        // proved first (a forgery must hear why) and then found in store().
        if (auto earlier = store.lapWithFile(digest))
            return jsonAnswer(200, {{"id", earlier->id},
                                    {"rang", store.placeOf(earlier->level, earlier->seconds)},
                                    {"zeit", earlier->seconds},
                                    {"zeit_text", lapTimeText(earlier->seconds)}});
        return verifyAndStore(submission, std::move(read.record), digest);
    } catch (const StoreError&) {
        return retryLater(503, storeSilent, 5);
    }
}

// Blocks the calling thread until the proof is done. Store errors are left to the try block in
// submit().
HttpAnswer Leaderboard::verifyAndStore(const Submission& submission, LapRecord record, const std::string& digest)
{
    // What the lap needs from the record is copied first, since the record is moved into the queue
    // below. The time is still the file's claim until the proof succeeds.
    NewLap lap;
    lap.level = fingerprintText(record.levelFingerprint);
    lap.name = submission.name;
    lap.keyHash = keyHashOf(submission.key);
    lap.lapNumber = record.lapNumber;
    lap.seconds = record.lapSeconds;
    lap.fileDigest = digest;
    lap.file.assign(submission.body.begin(), submission.body.end());

    auto pending = queue.submit(std::move(record));
    if (!pending)
        return retryLater(503, "Pr\xc3\xbc" "fung ausgelastet, bitte gleich noch einmal", 2);
    const LapProof proof = pending->get();
    // The reason is already UTF-8, unlike describeProblem's text; a second conversion would turn
    // C3 A4 into C3 83 C2 A4.
    if (!proof.proved)
        return refusal(422, proof.reason);

    lap.date = now();
    const StoredOutcome stored = store.store(lap);
    // After the store, or a read in between could keep the old rows again. Rows go before answers,
    // or a new answer could be built from old rows and kept.
    boards.forget();
    answers.forget();
    if (stored.kind == StoredOutcome::NameTaken)
        return refusal(403, "Name vergeben: falscher Schl\xc3\xbcssel");
    const int status = stored.kind == StoredOutcome::Inserted ? 201 : 200;
    // Built from the stored lap, not the submitted one: with status 200 the id and time are those
    // of the lap already there.
    return jsonAnswer(status, {{"id", stored.id},
                               {"rang", store.placeOf(stored.level, stored.seconds)},
                               {"zeit", stored.seconds},
                               {"zeit_text", lapTimeText(stored.seconds)}});
}

std::vector<BoardLap> Leaderboard::boardOf(const std::string& level, int limit)
{
    // The limit is part of the key, so a level's best lap and its top ten are kept separately.
    return boards.get({level, limit}, [&] { return store.board(level, limit); });
}

HttpAnswer Leaderboard::physicsJson() const
{
    json levels = json::array();
    // Levels that weren't driven have no hash to compare and are left out.
    for (const ServedLevel& level : verifier.levels())
        if (!level.physicsHash.empty())
            levels.push_back({{"name", level.name}, {"fingerabdruck", level.fingerprint}, {"zustand", level.physicsHash}});
    return jsonAnswer(200, {{"regeln", rulesVersion}, {"strecken", levels}});
}

HttpAnswer Leaderboard::levelsJson()
{
    return keptAnswer("strecken", [this] { return makeLevelsJson(); });
}

HttpAnswer Leaderboard::makeLevelsJson()
{
    try {
        json levels = json::array();
        for (const ServedLevel& level : verifier.levels()) {
            // A level without laps keeps these nulls and has no "id" field at all.
            json entry = {{"name", level.name}, {"fingerabdruck", level.fingerprint},
                          {"bestzeit", nullptr}, {"bestzeit_text", nullptr}, {"halter", nullptr}};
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
    // The key below uses the parsed number, so "", "10" and "010" share one kept answer.
    const auto limit = count.empty() ? std::optional<int64_t>(10) : positiveNumber(count, 100);
    if (!limit)
        return refusal(400, "anzahl muss eine Zahl von 1 bis 100 sein");
    return keptAnswer("bestenliste " + level->fingerprint + " " + std::to_string(*limit),
                      [this, level, limit] { return makeBoardJson(*level, int(*limit)); });
}

HttpAnswer Leaderboard::makeBoardJson(const ServedLevel& level, int limit)
{
    const std::string& fingerprint = level.fingerprint;
    try {
        json rows = json::array();
        int64_t rank = 0;
        double previous = -1.0;
        const auto laps = boardOf(fingerprint, limit);
        for (size_t i = 0; i < laps.size(); ++i) {
            // Relies on rows sorted by time: 61.2, 61.2, 63.0 get places 1, 1, 3. The starting
            // -1.0 makes the first row differ and take place 1.
            if (laps[i].seconds != previous)  // equal times share a place
                rank = int64_t(i) + 1;
            previous = laps[i].seconds;
            rows.push_back({{"rang", rank}, {"name", laps[i].name}, {"zeit", laps[i].seconds},
                            {"zeit_text", lapTimeText(laps[i].seconds)}, {"datum", laps[i].date}, {"id", laps[i].id}});
        }
        return jsonAnswer(200, {{"strecke", {{"name", level.name}, {"fingerabdruck", level.fingerprint}}},
                                {"bestenliste", rows}});
    } catch (const StoreError&) {
        return retryLater(503, storeSilent, 5);
    }
}

HttpAnswer Leaderboard::lapFile(const std::string& idText)
{
    // A malformed id gets the same 404 as an absent lap.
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
        // The name uses the parsed id, so a request for "007" yields runde-7.rekord.
        answer.headers.emplace_back("Content-Disposition",
                                    "attachment; filename=\"runde-" + std::to_string(*id) + ".rekord\"");
        return answer;
    } catch (const StoreError&) {
        return retryLater(503, storeSilent, 5);
    }
}

HttpAnswer Leaderboard::health()
{
    // Asks the store alone; a full verification queue doesn't make the server unhealthy.
    if (!store.answers())
        return retryLater(503, storeSilent, 5);
    return jsonAnswer(200, {{"gesund", true}});
}
