// The board's pages made on the server, readable without script, on a phone
// as on a desktop: the front page, a track's page and a player's page. Every
// text from the store is escaped; maps and lines are plain SVG drawn from the
// level's data and from the laps as the server drove them.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include "server/HtmlText.h"
#include "server/LapTrace.h"
#include "server/Leaderboard.h"
#include "server/PageParts.h"
#include "base/PlayerName.h"

namespace {
double authorSeconds(const ServedLevel& level) { return level.author ? level.author->seconds : 0.0; }

std::string lapLink(int64_t id, double seconds)
{
    return "<a href=\"/runde/" + std::to_string(id) + "\">" + lapTimeText(seconds) + "</a>";
}

std::string playerLink(const std::string& name)
{
    return "<a href=\"/fahrer/" + pathPart(name) + "\">" + htmlEscaped(name) + "</a>";
}

std::string levelLink(const ServedLevel& level)
{
    return "<a href=\"/strecke/" + pathPart(level.shownName()) + "\">" + htmlEscaped(level.shownName()) + "</a>";
}

std::string storeSilentText() { return "Der Speicher antwortet gerade nicht. Bitte sp\xc3\xa4ter noch einmal."; }

// The board as a table: a column per gate, the gap to first place, and the
// author's row at its time (no place: the author is nobody on the board).
std::string boardTable(const ServedLevel& level, const std::vector<BoardLap>& laps, bool full)
{
    const size_t gates = level.map ? level.map->gates.size() : 0;
    std::ostringstream html;
    if (laps.empty() && !level.author)
        return "<p class=\"leer\">Noch keine Runde.</p>\n";
    html << "<div class=\"breit\"><table><thead><tr><th>Rang</th><th>Name</th><th class=\"zeit\">Zeit</th>";
    if (full) {
        html << "<th class=\"zeit\">Abstand</th>";
        for (size_t g = 0; g < gates; ++g)
            html << "<th class=\"zeit schmal-weg\">Tor " << g + 1 << "</th>";
        html << "<th class=\"datum\">Datum</th><th>Geist</th>";
    }
    html << "</tr></thead><tbody>\n";
    const double first = laps.empty() ? 0.0 : laps[0].seconds;
    const auto authorRow = [&] {
        const AuthorLap& author = *level.author;
        html << "<tr class=\"autor\"><td class=\"rang\"></td><td class=\"name\">Autor</td><td class=\"zeit\">"
             << lapTimeText(author.seconds) << medalBadge(Medal::Author) << "</td>";
        if (full) {
            html << "<td class=\"zeit\">" << (laps.empty() ? "" : gapText(author.seconds - first)) << "</td>";
            for (size_t g = 0; g < gates; ++g)
                html << "<td class=\"zeit schmal-weg\">" << (g < author.gateSplits.size() ? lapTimeText(author.gateSplits[g]) : "")
                     << "</td>";
            html << "<td class=\"datum\">Autorenzeit</td><td></td>";
        }
        html << "</tr>\n";
    };
    bool authorShown = !level.author || !full;  // the front page names the author time beside its short table
    int rank = 0;
    double previous = -1.0;
    for (size_t i = 0; i < laps.size(); ++i) {
        const BoardLap& lap = laps[i];
        if (!authorShown && level.author->seconds < lap.seconds) {
            authorRow();
            authorShown = true;
        }
        if (lap.seconds != previous)
            rank = int(i) + 1;
        previous = lap.seconds;
        const std::string id = std::to_string(lap.id);
        html << "<tr><td class=\"rang\">" << rank << "</td><td class=\"name\">" << playerLink(lap.name)
             << "</td><td class=\"zeit\">" << lapLink(lap.id, lap.seconds)
             << medalBadge(medalFor(lap.seconds, authorSeconds(level), level.medals)) << "</td>";
        if (full) {
            html << "<td class=\"zeit\">" << (i == 0 ? "" : gapText(lap.seconds - first)) << "</td>";
            for (size_t g = 0; g < gates; ++g)
                html << "<td class=\"zeit schmal-weg\">" << (g < lap.gateSplits.size() ? lapTimeText(lap.gateSplits[g]) : "")
                     << "</td>";
            html << "<td class=\"datum\">" << htmlEscaped(germanDate(lap.date)) << "</td><td><a href=\"/api/v1/runden/" << id
                 << "\" download=\"runde-" << id << ".rekord\">Laden</a></td>";
        }
        html << "</tr>\n";
    }
    if (!authorShown)
        authorRow();
    html << "</tbody></table></div>\n";
    if (laps.empty())
        html << "<p class=\"leer\">Noch keine Runde eines Fahrers.</p>\n";
    return html.str();
}

std::string thumbnail(const ServedLevel& level)
{
    if (!level.map)
        return "";
    const MapFrame frame(*level.map, 320.0f);
    return svgElement(frame.width(), frame.height(), "Karte von " + level.shownName(), roadSvg(*level.map, frame, false));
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
        html += "<div class=\"mitmachen\"><h2>Mitmachen</h2><p>Im Ordner des Spiels, einmal mit deinem Namen; "
                "danach merkt sich das Spiel beides:</p><p><code>./play.sh --bestenliste " +
                htmlEscaped(publicUrl) + " --name NAME</code></p><p>Jede Runde, die deinen Rekord schl\xc3\xa4gt, "
                "schickt das Spiel her; der Server f\xc3\xa4hrt sie nach, bevor sie hier steht.</p></div>\n";
        if (verifier.levels().empty())
            html += "<p class=\"leer\">Dieser Server f\xc3\xbchrt keine Strecke.</p>\n";
        html += "<div class=\"strecken\">\n";
        for (const ServedLevel& level : verifier.levels()) {
            html += "<section class=\"karte\"><h2>" + levelLink(level) + "</h2>\n";
            html += "<a href=\"/strecke/" + pathPart(level.shownName()) + "\">" + thumbnail(level) + "</a>\n";
            if (level.author)
                html += "<p><small>Autorenzeit " + lapTimeText(level.author->seconds) + "</small></p>\n";
            std::vector<BoardLap> laps = boardOf(level.fingerprint, 5);
            html += laps.empty() ? "<p class=\"leer\">Noch keine Runde.</p>\n" : boardTable(level, laps, false);
            html += "</section>\n";
        }
        return htmlAnswer(200, html + "</div>\n" + pageEnd);
    } catch (const StoreError&) {
        return errorPage(503, "Bestenliste", storeSilentText());
    }
}

HttpAnswer Leaderboard::levelPage(const std::string& name)
{
    const ServedLevel* level = name.size() <= 20 ? levelCalled(name) : nullptr;
    if (!level)
        return errorPage(404, "Unbekannte Strecke", "Diese Strecke f\xc3\xa4hrt der Server nicht.");
    return keptAnswer(levelPageKey(level->fingerprint), [this, level] { return makeLevelPage(*level); });
}

HttpAnswer Leaderboard::makeLevelPage(const ServedLevel& level)
{
    try {
        std::string html = pageStart("Kriechrennen: " + level.shownName()) +
                           "<p><a href=\"/\">\xe2\x86\x90 Alle Strecken</a></p>\n<h1>" + htmlEscaped(level.shownName()) + "</h1>\n";
        const std::vector<BoardLap> laps = boardOf(level.fingerprint, 100);
        if (level.map) {
            // The record's line as the server drove it; the author's while nobody has one.
            std::optional<LapTrace> line;
            std::string whose;
            if (!laps.empty())
                if (auto record = store.lap(laps[0].id))
                    if ((line = decodeTrace(record->trace)))
                        whose = "Rekord von " + record->name + ", " + lapTimeText(record->seconds);
            if (!line && level.author) {
                line = level.author->trace;
                whose = "Autorenrunde, " + lapTimeText(level.author->seconds);
            }
            const MapFrame frame(*level.map, 800.0f);
            std::string picture = roadSvg(*level.map, frame, true);
            float slowest = 0, fastest = 1;
            if (line) {
                slowest = 1e9f, fastest = 0;
                for (const TracePoint& p : line->points)
                    slowest = std::min(slowest, std::fabs(p.speed)), fastest = std::max(fastest, std::fabs(p.speed));
                picture += speedLineSvg(*line, frame, slowest, fastest);
            }
            html += "<div class=\"bild gross\">" + svgElement(frame.width(), frame.height(), "Karte von " + level.shownName(), picture) +
                    "</div>\n<p class=\"zeichen\"><span>Ziel: schwarz-wei\xc3\x9f</span><span>Tore: blau, nummeriert</span>";
            if (line)
                html += "<span>Linie: " + htmlEscaped(whose) + "</span>" + speedKeySvg(slowest, fastest);
            html += "</p>\n";
        }
        html += "<h2>Bestenliste</h2>\n" + boardTable(level, laps, true);
        html += "<p><small>Fingerabdruck " + level.fingerprint + "; Tor N: Zeit seit dem Start der Runde";
        if (level.author)
            html += "; Medaillen nach der Autorenzeit: Autor (schneller), Gold (h\xc3\xb6" "chstens " +
                    std::to_string(int(level.medals.gold)) + " % langsamer), Silber (" + std::to_string(int(level.medals.silver)) +
                    " %), Bronze (" + std::to_string(int(level.medals.bronze)) + " %)";
        html += "</small></p>\n";
        return htmlAnswer(200, html + pageEnd);
    } catch (const StoreError&) {
        return errorPage(503, level.shownName(), storeSilentText());
    }
}

HttpAnswer Leaderboard::playerPage(const std::string& name)
{
    if (!isPlayerName(name))
        return errorPage(404, "Unbekannter Fahrer", "Diesen Namen gibt es auf der Bestenliste nicht.");
    try {
        const std::vector<PlayerLap> laps = store.lapsOf(name, 2000);
        if (laps.empty())
            return errorPage(404, "Unbekannter Fahrer", "Unter diesem Namen steht keine Runde.");
        std::string html = pageStart("Kriechrennen: " + name) + "<p><a href=\"/\">\xe2\x86\x90 Alle Strecken</a></p>\n<h1>" +
                           htmlEscaped(name) + "</h1>\n";
        std::map<std::string, std::vector<BoardLap>> byLevel;
        for (const PlayerLap& lap : laps)
            byLevel[lap.level].push_back(lap.lap);
        // The tracks in the server's order; laps of tracks it no longer drives after them.
        std::vector<std::string> order;
        for (const ServedLevel& level : verifier.levels())
            if (byLevel.count(level.fingerprint))
                order.push_back(level.fingerprint);
        for (const auto& entry : byLevel)
            if (!levelNamed(entry.first))
                order.push_back(entry.first);

        std::string best = "<h2>Bestzeiten</h2><table><thead><tr><th>Strecke</th><th class=\"zeit\">Zeit</th>"
                           "<th class=\"datum\">Datum</th></tr></thead><tbody>\n";
        std::string history;
        for (const std::string& fingerprint : order) {
            const ServedLevel* level = levelNamed(fingerprint);
            const std::string title = level ? level->shownName() : "Strecke " + fingerprint;
            const double author = level ? authorSeconds(*level) : 0.0;
            const MedalSteps steps = level ? level->medals : MedalSteps{};
            const std::vector<BoardLap>& own = byLevel[fingerprint];
            // Improvements: each lap faster than every one before it.
            std::vector<const BoardLap*> better;
            for (const BoardLap& lap : own)
                if (better.empty() || lap.seconds < better.back()->seconds)
                    better.push_back(&lap);
            const BoardLap& top = *better.back();
            best += "<tr><td>" + (level ? levelLink(*level) : htmlEscaped(title)) + "</td><td class=\"zeit\">" +
                    lapLink(top.id, top.seconds) + medalBadge(medalFor(top.seconds, author, steps)) + "</td><td class=\"datum\">" +
                    htmlEscaped(germanDate(top.date)) + "</td></tr>\n";
            history += "<h3>" + htmlEscaped(title) + "</h3><table><thead><tr><th class=\"datum\">Datum</th><th class=\"zeit\">Zeit</th>"
                       "<th class=\"zeit\">Verbesserung</th></tr></thead><tbody>\n";
            for (size_t i = better.size(); i-- > 0;) {
                const BoardLap& lap = *better[i];
                history += "<tr><td class=\"datum\">" + htmlEscaped(germanDate(lap.date)) + "</td><td class=\"zeit\">" +
                           lapLink(lap.id, lap.seconds) + medalBadge(medalFor(lap.seconds, author, steps)) +
                           "</td><td class=\"zeit\">" + (i == 0 ? std::string("erste Runde") : gapText(lap.seconds - better[i - 1]->seconds)) +
                           "</td></tr>\n";
            }
            history += "</tbody></table>\n";
        }
        html += best + "</tbody></table>\n<h2>Verbesserungen</h2>\n" + history;
        return htmlAnswer(200, html + pageEnd);
    } catch (const StoreError&) {
        return errorPage(503, name, storeSilentText());
    }
}
