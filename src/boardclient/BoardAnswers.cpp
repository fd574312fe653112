/*
 * Turns the leaderboard's JSON bodies into the game's own types. Each reader passes the body
 * through parsed, then tests that a field exists and has the right type before taking it out,
 * since nlohmann's get throws on a wrong type and its const [] must not be used with a missing
 * key. A body of the wrong outer shape gives nullopt, while the two list readers skip a bad entry
 * and keep the rest, so an empty list is a valid answer.
 */
#include "boardclient/BoardAnswers.h"
#include <cmath>
#include <nlohmann/json.hpp>
#include "base/Latin1.h"
#include "base/PlayerName.h"

using nlohmann::json;

namespace {

// A lap time the game could have driven: positive, finite, under a day.
bool plausibleSeconds(const json& value)
{
    // The type test must come first, as get would throw on a string or null. 86399.9 passes; 0 and
    // 86400 do not.
    return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() > 0.0 &&
           value.get<double>() < 86400.0;
}

// Takes exactly 16 lower-case hex digits, so stoull can neither throw nor overflow 64 bits:
// "00000000000000ff" gives 255, while "ff" and capitals give nullopt.
std::optional<uint64_t> fingerprintFrom(const json& value)
{
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return std::stoull(text, nullptr, 16);
}

// A discarded value is no object, so the is_object test in each caller also covers broken JSON.
json parsed(const std::string& body)
{
    return json::parse(body, nullptr, false);  // a discarded value, never an exception
}

}  // namespace

std::optional<SubmissionAnswer> readSubmissionAnswer(const std::string& body)
{
    const json answer = parsed(body);
    if (!answer.is_object() || !answer.contains("rang") || !answer["rang"].is_number_integer() ||
        !answer.contains("zeit") || !plausibleSeconds(answer["zeit"]))
        return std::nullopt;
    return SubmissionAnswer{answer["rang"].get<int64_t>(), answer["zeit"].get<double>()};
}

std::string refusalReason(const std::string& body)
{
    const json answer = parsed(body);
    // Both limits count bytes, so a cut can split a UTF-8 character; utf8ToLatin1 later shows such
    // a remainder as '?'.
    if (answer.is_object() && answer.contains("fehler") && answer["fehler"].is_string())
        return answer["fehler"].get<std::string>().substr(0, 200);
    return body.substr(0, 80);
}

std::optional<std::vector<BoardBest>> readBoardBests(const std::string& body)
{
    const json answer = parsed(body);
    if (!answer.is_object() || !answer.contains("strecken") || !answer["strecken"].is_array())
        return std::nullopt;
    std::vector<BoardBest> bests;
    for (const json& level : answer["strecken"]) {
        if (!level.is_object() || !level.contains("fingerabdruck") || !level.contains("bestzeit") ||
            !level.contains("halter") || !level.contains("id"))
            continue;
        const std::optional<uint64_t> fingerprint = fingerprintFrom(level["fingerabdruck"]);
        // Ids below 0 are skipped because LeaderboardLink uses -1 for "no world record fetched
        // yet".
        if (!fingerprint || !plausibleSeconds(level["bestzeit"]) || !level["halter"].is_string() ||
            !level["id"].is_number_integer() || level["id"].get<int64_t>() < 0)
            continue;
        const std::string holder = level["halter"].get<std::string>();
        if (!isPlayerName(holder))
            continue;
        bests.push_back({*fingerprint, level["bestzeit"].get<double>(), holder, level["id"].get<int64_t>()});
    }
    return bests;
}

std::optional<std::vector<RankedLap>> readBoardLaps(const std::string& body)
{
    const json answer = parsed(body);
    if (!answer.is_object() || !answer.contains("bestenliste") || !answer["bestenliste"].is_array())
        return std::nullopt;
    std::vector<RankedLap> laps;
    for (const json& row : answer["bestenliste"]) {
        if (!row.is_object() || !row.contains("rang") || !row.contains("name") || !row.contains("zeit") ||
            !row.contains("id"))
            continue;
        if (!row["rang"].is_number_integer() || row["rang"].get<int64_t>() < 1 || !plausibleSeconds(row["zeit"]) ||
            !row["name"].is_string() || !row["id"].is_number_integer() || row["id"].get<int64_t>() < 0)
            continue;
        const std::string holder = row["name"].get<std::string>();
        if (!isPlayerName(holder))
            continue;
        // Converted to Latin-1 only after isPlayerName, which expects UTF-8.
        laps.push_back({row["id"].get<int64_t>(), row["rang"].get<int64_t>(), row["zeit"].get<double>(),
                        utf8ToLatin1(holder)});
    }
    return laps;
}

WorldBests worldBestsFrom(const std::vector<BoardBest>& bests)
{
    WorldBests shown;
    // If a fingerprint occurs twice the later entry wins, as in the search of fetchWorldRecord.
    for (const BoardBest& best : bests)
        shown[best.fingerprint] = {best.seconds, utf8ToLatin1(best.holder)};
    return shown;
}

std::optional<uint64_t> readPhysicsHash(const std::string& body, uint64_t fingerprint)
{
    const json answer = parsed(body);
    if (!answer.is_object() || !answer.contains("strecken") || !answer["strecken"].is_array())
        return std::nullopt;
    for (const json& level : answer["strecken"]) {
        if (!level.is_object() || !level.contains("fingerabdruck") || !level.contains("zustand"))
            continue;
        // An unreadable fingerprint is an empty optional and equals no number. The first match
        // decides, even if its hash is malformed and gives nullopt.
        if (fingerprintFrom(level["fingerabdruck"]) == fingerprint)
            return fingerprintFrom(level["zustand"]);
    }
    return std::nullopt;
}
