// A lap's page and two laps side by side: the line on the map, speed and the
// time gained or lost over the track's distance, and the gates' splits. All
// of it from the laps as the server drove them (their traces), never from a
// client's file.
#include <algorithm>
#include <cmath>
#include "base/PlayerName.h"
#include "server/HtmlText.h"
#include "server/LapTrace.h"
#include "server/Leaderboard.h"
#include "server/PageParts.h"

namespace {
// A lap as these pages show it: a stored one or the author's.
struct ShownLap {
    int64_t id = 0;  // 0: the author lap
    std::string name;
    double seconds = 0.0;
    std::string date;
    // Seconds since the lap began, one per gate; the finish is not among them, its time is
    // `seconds`.
    std::vector<double> gateSplits;
    // Empty when there is no trace to draw; the page then shows a note in place of map and charts,
    // but still the splits.
    std::optional<LapTrace> trace;
};

// Filled by position, so the order here must follow the order of ShownLap's members. The trace is
// decoded once for the whole page.
ShownLap shownOf(const LapDetail& lap)
{
    return {lap.id, lap.name, lap.seconds, lap.date, lap.gateSplits, decodeTrace(lap.trace)};
}

ShownLap shownOf(const AuthorLap& author) { return {0, "Autor", author.seconds, "", author.gateSplits, author.trace}; }

// Already escaped: callers put the result straight into the page and must not escape it again.
std::string titleOf(const ShownLap& lap)
{
    return (lap.id ? htmlEscaped(lap.name) : std::string("Autor")) + " (" + lapTimeText(lap.seconds) + ")";
}

// The author lap has no page of its own, so it stays plain text; id 0 must not end up in a link.
std::string lapAnchor(const ShownLap& lap)
{
    if (!lap.id)
        return "Autorenrunde " + lapTimeText(lap.seconds);
    return "<a href=\"/runde/" + std::to_string(lap.id) + "\">" + htmlEscaped(lap.name) + ", " + lapTimeText(lap.seconds) + "</a>";
}

// The lap shown is drawn in the first colour, its reference in the second, alike on the map, in
// the key and in the charts, so that a reader can match them.
const char* const firstColour = "#c0392b";
const char* const secondColour = "#1d5b8f";

// Speed and the time difference over the distance along the track, and the
// gates' table: lap against reference (the reference may be absent).
std::string curvesAndSplits(const ServedLevel* level, const ShownLap& lap, const ShownLap* reference, bool lapSpeedColoured)
{
    // Builds the map picture, the speed chart, the chart of the time difference and the table of
    // splits, in this order. The first three need the track's map and the lap's trace, the table
    // needs neither. Level and reference may both be null.
    std::string html;
    const TrackMap* map = level && level->map ? level->map.get() : nullptr;
    // The middle of the finish line, from which the distances of both laps are counted. The zeros
    // without a map are not used, since the drawing below requires one.
    const float finishX = map ? (map->finish.a.x + map->finish.b.x) / 2 : 0.0f;
    const float finishY = map ? (map->finish.a.y + map->finish.b.y) / 2 : 0.0f;
    if (map && lap.trace) {
        const MapFrame frame(*map, 800.0f);
        std::string picture = roadSvg(*map, frame, true);
        // Extremes of the speed's magnitude, so that -20 counts as 20; they scale both the
        // coloured line and its key.
        float slowest = 1e9f, fastest = 0.0f;
        for (const TracePoint& p : lap.trace->points)
            slowest = std::min(slowest, std::fabs(p.speed)), fastest = std::max(fastest, std::fabs(p.speed));
        // The reference goes in first because SVG paints later elements on top: where the two
        // lines meet, the lap itself stays visible.
        if (reference && reference->trace)
            picture += plainLineSvg(*reference->trace, frame, secondColour);
        picture += lapSpeedColoured ? speedLineSvg(*lap.trace, frame, slowest, fastest) : plainLineSvg(*lap.trace, frame, firstColour);
        html += "<div class=\"bild gross\">" + svgElement(frame.width(), frame.height(), "Linie auf der Karte", picture) + "</div>\n";
        // A line coloured by speed has no single colour to name, so its key is a scale; a plain
        // line gets a square in its own colour.
        html += "<p class=\"zeichen\">";
        if (lapSpeedColoured)
            html += "<span>Linie von " + titleOf(lap) + " nach Geschwindigkeit</span>" + speedKeySvg(slowest, fastest);
        else
            html += "<span style=\"color:" + std::string(firstColour) + "\">\xe2\x96\xa0 " + titleOf(lap) + "</span>";
        if (reference && reference->trace)
            html += "<span style=\"color:" + std::string(secondColour) + "\">\xe2\x96\xa0 " + titleOf(*reference) + "</span>";
        html += "</p>\n";

        // One distance per trace point. Both laps are measured along the same centre line from the
        // same finish, which is what makes their curves comparable.
        const std::vector<float> along = distancesAlong(*lap.trace, map->centre, finishX, finishY);
        std::vector<ChartCurve> speeds = {{along, {}, lapSpeedColoured ? "#333" : firstColour}};
        // The sign is kept here, unlike in the extremes above, so a negative speed is drawn below
        // zero.
        for (const TracePoint& p : lap.trace->points)
            speeds[0].y.push_back(p.speed);
        std::vector<float> referenceAlong;
        if (reference && reference->trace) {
            referenceAlong = distancesAlong(*reference->trace, map->centre, finishX, finishY);
            ChartCurve other{referenceAlong, {}, secondColour};
            for (const TracePoint& p : reference->trace->points)
                other.y.push_back(p.speed);
            speeds.push_back(std::move(other));
        }
        html += "<h2>Geschwindigkeit</h2><div class=\"bild\">" + chartSvg(speeds, "Strecke (Einheiten ab dem Ziel)", "km/h", false) +
                "</div>\n";
        if (reference && reference->trace) {
            // The reference's times at this lap's distances, one for each entry of `along`. The
            // traces' points do not pair up by index, so they are compared by place on the track.
            const std::vector<float> theirs = timesAt(along, *reference->trace, referenceAlong);
            ChartCurve delta{along, {}, firstColour};
            // Lap minus reference: 12.4 s where the reference had 12.1 s gives +0.3, slower, as
            // the caption below says.
            for (size_t i = 0; i < along.size(); ++i)
                delta.y.push_back(lap.trace->points[i].lapTime - theirs[i]);
            // The literal is split after \xbc because a hex escape takes every hex digit that
            // follows: the "be" of "ber" would become part of it.
            html += "<h2>Abstand zu " + titleOf(*reference) + "</h2><p><small>\xc3\xbc" "ber 0: langsamer als " +
                    titleOf(*reference) + ", darunter schneller</small></p><div class=\"bild\">" +
                    chartSvg({delta}, "Strecke (Einheiten ab dem Ziel)", "Sekunden", true) + "</div>\n";
        }
    } else {
        html += "<p class=\"leer\">F\xc3\xbcr diese Runde ist keine Fahrt gespeichert (vor dem Nachfahren der Spuren "
                "gespeichert, oder ihre Strecke f\xc3\xa4hrt dieser Server nicht mehr).</p>\n";
    }

    // The gates: time since the lap began, the stretch since the gate before, and the reference's.
    const size_t gates = std::max(lap.gateSplits.size(), reference ? reference->gateSplits.size() : 0);
    html += "<h2>Zwischenzeiten</h2><div class=\"breit\"><table><thead><tr><th>Tor</th><th class=\"zeit\">Zeit</th>"
            "<th class=\"zeit\">Abschnitt</th>";
    if (reference)
        html += "<th class=\"zeit\">" + titleOf(*reference) + "</th><th class=\"zeit\">Abstand</th>";
    html += "</tr></thead><tbody>\n";
    // One round more than there are gates: the last row is the finish. With three gates g runs
    // from 0 to 3, and row 3 shows the lap's full time and the stretch since the third gate.
    for (size_t g = 0; g <= gates; ++g) {
        const bool finish = g == gates;
        // The time at this row's gate or at the finish; nullopt when the lap has fewer splits than
        // the other one, which leaves the cell empty.
        const auto at = [&](const ShownLap& l) -> std::optional<double> {
            if (finish)
                return l.seconds;
            if (g < l.gateSplits.size())
                return l.gateSplits[g];
            return std::nullopt;
        };
        const auto mine = at(lap);
        // The first stretch starts at 0. If the split before is missing, the stretch stays empty
        // even in the finish row: with two splits against the reference's three, row 3 finds no
        // split 2 to subtract.
        const auto before = g == 0 ? std::optional<double>(0.0) : (g - 1 < lap.gateSplits.size() ? std::optional<double>(lap.gateSplits[g - 1]) : std::nullopt);
        html += "<tr><td>" + (finish ? std::string("Ziel") : std::to_string(g + 1)) + "</td><td class=\"zeit\">" +
                (mine ? lapTimeText(*mine) : "") + "</td><td class=\"zeit\">" +
                (mine && before ? lapTimeText(*mine - *before) : "") + "</td>";
        if (reference) {
            const auto theirs = at(*reference);
            std::string gap;
            // A gap needs both times. Equal times fall into the "minus" class, since only a
            // positive difference counts as behind.
            if (mine && theirs) {
                const double d = *mine - *theirs;
                gap = std::string("<span class=\"") + (d > 0 ? "plus" : "minus") + "\">" + gapText(d) + "</span>";
            }
            html += "<td class=\"zeit\">" + (theirs ? lapTimeText(*theirs) : "") + "</td><td class=\"zeit\">" + gap + "</td>";
        }
        html += "</tr>\n";
    }
    html += "</tbody></table></div>\n";
    return html;
}

std::optional<int64_t> lapIdOf(const std::string& text)
{
    // Eighteen digits always fit an int64_t, so stoll below cannot throw; a nineteenth could
    // overflow it.
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int64_t id = std::stoll(text);
    // Zero is refused because these pages use id 0 for the author lap.
    if (id < 1)
        return std::nullopt;
    return id;
}
}  // namespace

// A malformed number and an unknown lap both give nullopt, so callers answer 404 for either. A
// StoreError is not caught here but in the page methods.
std::optional<LapDetail> Leaderboard::storedLap(const std::string& idText)
{
    const auto id = lapIdOf(idText);
    if (!id)
        return std::nullopt;
    return store.lap(*id);
}

HttpAnswer Leaderboard::lapPage(const std::string& id, const std::optional<std::string>& against)
{
    try {
        const auto stored = storedLap(id);
        if (!stored)
            return errorPage(404, "Keine solche Runde", "Eine Runde dieser Nummer steht nicht auf der Bestenliste.");
        // May be null for a lap whose level is not served; the page then names the track by its
        // stored identifier and leaves out the link to it.
        const ServedLevel* level = levelNamed(stored->level);
        const ShownLap lap = shownOf(*stored);
        // Against the lap asked for, or the record; the record itself against the author.
        std::optional<ShownLap> reference;
        if (against) {
            const auto other = storedLap(*against);
            if (!other)
                return errorPage(404, "Keine solche Runde", "Die Runde zum Vergleich steht nicht auf der Bestenliste.");
            // Distances and gates of two different tracks have nothing in common, so the curves
            // and the table would mean nothing.
            if (other->level != stored->level)
                return errorPage(400, "Andere Strecke", "Verglichen wird nur mit einer Runde derselben Strecke.");
            reference = shownOf(*other);
        } else {
            const auto best = boardOf(stored->level, 1);
            // With an empty board or the record itself on show, the author's lap is the reference
            // if the level has one. If the record is no longer found in the store, the page goes
            // without a reference.
            if (!best.empty() && best[0].id != stored->id) {
                if (auto record = store.lap(best[0].id))
                    reference = shownOf(*record);
            } else if (level && level->author) {
                reference = shownOf(*level->author);
            }
        }
        const std::string title = level ? level->shownName() : "Strecke " + stored->level;
        std::string html = pageStart("Kriechrennen: Runde von " + stored->name) + "<p><a href=\"/\">\xe2\x86\x90 Alle Strecken</a>";
        if (level)
            html += " \xc2\xb7 <a href=\"/strecke/" + pathPart(level->shownName()) + "\">" + htmlEscaped(title) + "</a>";
        // A name goes through pathPart inside a link and through htmlEscaped as visible text; the
        // two are not interchangeable.
        html += "</p>\n<h1>" + lapTimeText(stored->seconds) +
                medalBadge(medalFor(stored->seconds, level && level->author ? level->author->seconds : 0.0,
                                    level ? level->medals : MedalSteps{})) +
                "</h1>\n<p><a href=\"/fahrer/" + pathPart(stored->name) + "\">" + htmlEscaped(stored->name) + "</a> auf " +
                htmlEscaped(title) + ", " + htmlEscaped(germanDate(stored->date)) + " \xc2\xb7 <a href=\"/api/v1/runden/" +
                std::to_string(stored->id) + "\" download=\"runde-" + std::to_string(stored->id) + ".rekord\">Geist laden</a>";
        if (reference)
            html += " \xc2\xb7 verglichen mit " + lapAnchor(*reference);
        html += "</p>\n";
        // Here the lap's line is coloured by speed, with the reference as a plain line beneath it.
        html += curvesAndSplits(level, lap, reference ? &*reference : nullptr, true);
        return htmlAnswer(200, html + pageEnd);
    } catch (const StoreError&) {
        return errorPage(503, "Runde", "Der Speicher antwortet gerade nicht. Bitte sp\xc3\xa4ter noch einmal.");
    }
}

HttpAnswer Leaderboard::comparisonPage(const std::optional<std::string>& first, const std::optional<std::string>& second)
{
    // Only missing numbers end here; an empty or malformed one gets the 404 below through
    // storedLap.
    if (!first || !second)
        return errorPage(400, "Vergleich", "Zwei Runden angeben: /vergleich?a=NUMMER&b=NUMMER");
    try {
        const auto a = storedLap(*first);
        const auto b = storedLap(*second);
        if (!a || !b)
            return errorPage(404, "Keine solche Runde", "Eine der beiden Runden steht nicht auf der Bestenliste.");
        if (a->level != b->level)
            return errorPage(400, "Andere Strecke", "Verglichen werden nur Runden derselben Strecke.");
        const ServedLevel* level = levelNamed(a->level);
        const ShownLap lapA = shownOf(*a), lapB = shownOf(*b);
        std::string html = pageStart("Kriechrennen: Vergleich") + "<p><a href=\"/\">\xe2\x86\x90 Alle Strecken</a></p>\n" +
                           "<h1>Vergleich</h1>\n<p>" + lapAnchor(lapA) + " gegen " + lapAnchor(lapB) + "</p>\n";
        // The second lap is the reference, so differences are a minus b: 30.5 s against 30.0 s
        // shows a as 0.5 s behind. Both lines are plain, to be told apart by colour.
        html += curvesAndSplits(level, lapA, &lapB, false);
        return htmlAnswer(200, html + pageEnd);
    } catch (const StoreError&) {
        return errorPage(503, "Vergleich", "Der Speicher antwortet gerade nicht. Bitte sp\xc3\xa4ter noch einmal.");
    }
}
