/*
 * Turns a request that has been read into a call on the board, chosen by method and decoded path,
 * and keeps no state of its own. keptAnswer looks up a ready answer under a key and gives nullopt
 * for whatever it does not recognise, while answerRequest works through the full list of routes
 * and ends in a 404 when none matches. The two match paths separately, so a path changed in one
 * has to be changed in the other as well.
 */
#include "server/HttpRoutes.h"
#include <algorithm>
#include "server/Leaderboard.h"
#include "server/PageParts.h"

namespace {
const std::string submissionPath = "/api/v1/runden";

bool isFingerprint(const std::string& text)
{
    return text.size() == 16 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isLapId(const std::string& text)
{
    return !text.empty() && text.size() <= 18 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The part of path between prefix and suffix, when path has both; else nullopt.
std::optional<std::string> between(const std::string& path, const std::string& prefix, const std::string& suffix)
{
    // The length test comes first so that prefix and suffix cannot share characters:
    // "/api/v1/strecken/bestenliste" has 28, prefix and suffix together 29. Without it both would
    // match on the same slash and the length computed below would wrap around.
    if (path.size() < prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    return path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
}

// The API answers JSON, everything else (pages, a URL typed wrong) a page.
bool isApiPath(const std::string& path) { return path.rfind("/api/", 0) == 0 || path == "/gesund"; }

HttpAnswer notFound(const std::string& path)
{
    if (isApiPath(path))
        return refusal(404, "Nicht gefunden");
    return errorPage(404, "Nicht gefunden", "Diese Seite gibt es auf der Bestenliste nicht.");
}
}  // namespace

HttpLane laneOf(const HttpRequestHead& head)
{
    // The method alone decides, so a POST to an unknown path gets its 404 on the submission lane
    // too.
    return head.method == "POST" ? HttpLane::Submission : HttpLane::Read;
}

HttpAnswer answerRequest(Leaderboard& board, const HttpRequest& request)
{
    const HttpRequestHead& head = request.head;
    // Matched after decoding, so "/fahrer/a%2Fb" asks for the player "a/b". A target with broken
    // escapes gives an empty path, which fits no route.
    const std::string path = targetPath(head.target);
    if (head.method == "POST") {
        if (path != submissionPath)
            return notFound(path);
        Submission submission;
        const std::string* name = head.field("x-spieler");
        const std::string* key = head.field("x-spieler-schluessel");
        submission.name = name ? *name : std::string();
        submission.key = key ? *key : std::string();
        submission.address = request.address;
        submission.body = request.body;
        return board.submit(submission);
    }
    // Checked before the path, so a DELETE gets 405 even where no page exists. HEAD runs through
    // the same routes as GET; the connection leaves out the body.
    if (head.method != "GET" && head.method != "HEAD") {
        HttpAnswer answer = isApiPath(path) ? refusal(405, "Methode nicht erlaubt")
                                            : errorPage(405, "Methode nicht erlaubt", "Seiten werden nur gelesen.");
        answer.headers.emplace_back("Allow", "GET, HEAD, POST");
        return answer;
    }
    if (path == "/gesund")
        return board.health();
    if (path == "/")
        return board.frontPage();
    if (path == "/api/v1/strecken")
        return board.levelsJson();
    if (path == "/api/v1/physik")
        return board.physicsJson();
    if (auto fingerprint = between(path, "/api/v1/strecken/", "/bestenliste"); fingerprint && isFingerprint(*fingerprint)) {
        const auto count = queryValue(head.target, "anzahl");
        // An empty text stands for an absent anzahl in the call below, so "?anzahl=" has to be
        // refused here or it would pass as not given.
        if (count && count->empty())
            return refusal(400, "anzahl muss eine Zahl von 1 bis 100 sein");
        return board.boardJson(*fingerprint, count.value_or(std::string()));
    }
    if (auto id = between(path, submissionPath + "/", ""); id && isLapId(*id))
        return board.lapFile(*id);
    if (auto level = between(path, "/strecke/", ""))
        return board.levelPage(*level);
    if (auto id = between(path, "/runde/", ""))
        return board.lapPage(*id, queryValue(head.target, "gegen"));
    if (path == "/vergleich")
        return board.comparisonPage(queryValue(head.target, "a"), queryValue(head.target, "b"));
    if (auto name = between(path, "/fahrer/", ""))
        return board.playerPage(*name);
    return notFound(path);
}

std::optional<HttpAnswer> keptAnswer(Leaderboard& board, const HttpRequest& request)
{
    const HttpRequestHead& head = request.head;
    // Without this a POST to "/" would get the kept front page instead of its 404.
    if (head.method != "GET" && head.method != "HEAD")
        return std::nullopt;
    const std::string path = targetPath(head.target);
    if (path == "/")
        return board.keptAnswerOf(Leaderboard::frontPageKey());
    if (path == "/api/v1/strecken")
        return board.keptAnswerOf(Leaderboard::levelsKey());
    if (auto fingerprint = between(path, "/api/v1/strecken/", "/bestenliste"); fingerprint && isFingerprint(*fingerprint)) {
        const auto count = queryValue(head.target, "anzahl");
        // Only the counts a board is kept for; anything else takes the long way to its answer.
        int64_t limit = 10;
        if (count) {
            // Three digits at most, so stoll can neither throw nor overflow; "007" and "7" lead to
            // the same key.
            if (count->empty() || count->size() > 3 ||
                !std::all_of(count->begin(), count->end(), [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            limit = std::stoll(*count);
        }
        return board.keptAnswerOf(Leaderboard::boardKey(*fingerprint, limit));
    }
    // Only a level named by its fingerprint is looked up here; another name goes on to levelPage.
    if (auto fingerprint = between(path, "/strecke/", ""); fingerprint && isFingerprint(*fingerprint))
        return board.keptAnswerOf(Leaderboard::levelPageKey(*fingerprint));
    return std::nullopt;
}
