// The two HTML pages of the board: made on the server, readable without
// script, on a phone as on a desktop. Every text from the store is escaped.
#include <sstream>
#include "server/HtmlText.h"
#include "server/Leaderboard.h"

namespace {
const char* const pageStyle =
    "body{font-family:sans-serif;margin:0 auto;max-width:46em;padding:0.5em 1em;background:#f4f1e8;color:#222}"
    "h1{font-size:1.6em;margin:0.4em 0}h2{font-size:1.2em;margin:1.2em 0 0.3em}"
    "table{border-collapse:collapse;width:100%}th,td{padding:0.35em 0.5em;text-align:left;border-bottom:1px solid #ccc}"
    "td.zeit,th.zeit{text-align:right;font-variant-numeric:tabular-nums}td.rang{width:2.5em}"
    "tr:nth-child(even) td{background:#ebe6d6}a{color:#1d5b8f}.leer{color:#666;font-style:italic}"
    "small{color:#555}@media (max-width:32em){td.datum,th.datum{display:none}body{padding:0.3em}}";

std::string pageStart(const std::string& title)
{
    return "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + htmlEscaped(title) + "</title><style>" + pageStyle + "</style></head><body>\n";
}

const char* const pageEnd = "<p><small>Nur Runden, die der Server selbst nachgefahren hat, stehen hier.</small></p>\n</body></html>\n";

// "2026-12-16T14:05:09Z" as "16.12.2026 14:05".
std::string germanDate(const std::string& iso)
{
    if (iso.size() < 16)
        return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4) + " " + iso.substr(11, 5);
}

std::string boardTable(const std::vector<BoardLap>& laps)
{
    if (laps.empty())
        return "<p class=\"leer\">Noch keine Runde.</p>\n";
    std::ostringstream html;
    html << "<table><thead><tr><th>Rang</th><th>Name</th><th class=\"zeit\">Zeit</th>"
            "<th class=\"datum\">Datum</th><th>Geist</th></tr></thead><tbody>\n";
    int rank = 0;
    double previous = -1.0;
    for (size_t i = 0; i < laps.size(); ++i) {
        if (laps[i].seconds != previous)
            rank = int(i) + 1;
        previous = laps[i].seconds;
        const std::string id = std::to_string(laps[i].id);
        html << "<tr><td class=\"rang\">" << rank << "</td><td class=\"name\">" << htmlEscaped(laps[i].name)
             << "</td><td class=\"zeit\">" << lapTimeText(laps[i].seconds) << "</td><td class=\"datum\">"
             << htmlEscaped(germanDate(laps[i].date)) << "</td><td><a href=\"/api/v1/runden/" << id
             << "\" download=\"runde-" << id << ".rekord\">Laden</a></td></tr>\n";
    }
    html << "</tbody></table>\n";
    return html.str();
}

HttpAnswer htmlAnswer(int status, std::string body)
{
    HttpAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    answer.body = std::move(body);
    return answer;
}

HttpAnswer storeSilentPage()
{
    HttpAnswer answer = htmlAnswer(503, pageStart("Bestenliste") +
                                            "<h1>Bestenliste</h1><p>Der Speicher antwortet gerade nicht. "
                                            "Bitte sp\xc3\xa4ter noch einmal.</p>" + pageEnd);
    answer.headers.emplace_back("Retry-After", "5");
    return answer;
}
}  // namespace

HttpAnswer Leaderboard::frontPage()
{
    return keptAnswer(frontPageKey(), [this] { return makeFrontPage(); });
}

HttpAnswer Leaderboard::makeFrontPage()
{
    try {
        std::string html = pageStart("Kriechrennen: Bestenliste") + "<h1>Kriechrennen: Bestenliste</h1>\n";
        if (verifier.levels().empty())
            html += "<p class=\"leer\">Dieser Server f\xc3\xbchrt keine Strecke.</p>\n";
        for (const ServedLevel& level : verifier.levels()) {
            html += "<h2><a href=\"/strecke/" + level.fingerprint + "\">" + htmlEscaped(level.name) + "</a></h2>\n";
            html += boardTable(boardOf(level.fingerprint, 10));
        }
        return htmlAnswer(200, html + pageEnd);
    } catch (const StoreError&) {
        return storeSilentPage();
    }
}

HttpAnswer Leaderboard::levelPage(const std::string& fingerprint)
{
    const ServedLevel* level = levelNamed(fingerprint);
    if (!level)
        return htmlAnswer(404, pageStart("Unbekannte Strecke") +
                                   "<h1>Unbekannte Strecke</h1><p><a href=\"/\">Zur \xc3\x9c" "bersicht</a></p>" + pageEnd);
    return keptAnswer(levelPageKey(level->fingerprint), [this, level] { return makeLevelPage(*level); });
}

HttpAnswer Leaderboard::makeLevelPage(const ServedLevel& level)
{
    try {
        std::string html = pageStart("Kriechrennen: " + level.name) + "<p><a href=\"/\">\xe2\x86\x90 Alle Strecken</a></p>\n<h1>" +
                           htmlEscaped(level.name) + "</h1>\n<p><small>Fingerabdruck " + level.fingerprint +
                           "</small></p>\n";
        html += boardTable(boardOf(level.fingerprint, 100));
        return htmlAnswer(200, html + pageEnd);
    } catch (const StoreError&) {
        return storeSilentPage();
    }
}
