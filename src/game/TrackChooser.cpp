#include "game/TrackChooser.h"
#include <algorithm>
#include "base/TimeText.h"
#include <GL/glew.h>  // before GLFW, which would pull in plain gl.h
#include <GLFW/glfw3.h>
#include "game/HudTexts.h"

namespace {

// The table's columns, in characters from its left end: the marker, the
// name, the own record, the world record, two characters apart.
constexpr int nameColumn = 1;
constexpr int nameWidth = 12;
constexpr int ownColumn = 15;
constexpr int worldColumn = 25;
constexpr int timeWidth = 8;
static_assert(worldColumn + timeWidth == chooserLineLimit, "the table fills a line");

// The panel reaches this far beyond the lines' cells, the bar beyond its row.
constexpr float panelMargin = 0.05f;
// Half the height of a line's cell at the chooser's size (the "char" mesh is 0.2888 high).
constexpr float halfLine = 0.1444f * chooserTextSize;
// Left of the gauges, which stay in the lower right while the chooser is open.
constexpr float worldPanelRight = 0.45f;

constexpr Vec4 panelColour(0.05f, 0.07f, 0.12f, 0.72f);
constexpr Vec4 chosenRowColour(0.95f, 0.75f, 0.2f, 0.35f);

const char* const title = "Streckenwahl (Tab: zur\xfc" "ck)";
const char* const keysHint = "Hoch/Runter w\xe4hlen, Enter: los";
const char* const noTime = "--:--:--";
const char* const boardHead = "Geister: Rechts/Links";

// text cut to width characters, its last one a '.' when anything was cut.
std::string fitted(const std::string& text, size_t width)
{
    if (text.size() <= width)
        return text;
    return text.substr(0, width - 1) + ".";
}

// text written into line from column on, the line padded with spaces as needed.
void putAt(std::string& line, int column, const std::string& text)
{
    if (line.size() < size_t(column) + text.size())
        line.resize(size_t(column) + text.size(), ' ');
    line.replace(size_t(column), text.size(), text);
}

// A line of the table's row index, row lines down from its place.
ChooserLine lineOf(HudTextIndex index, const std::string& text, int row = 0)
{
    const std::string shown = fittedHudText(index, text);
    const Vec2 place = hudTextPlace(index, shown);
    return {index, place.x, place.y - float(row) * chooserRowStep, row, shown};
}

// The first row shown: the chosen one stays in view.
int firstShownRow(const TrackChooser& chooser)
{
    const int count = int(chooser.rows.size());
    return std::clamp(chooser.chosen - chooserVisibleRows + 1, 0, std::max(0, count - chooserVisibleRows));
}

const ChooserRow* chosenRow(const TrackChooser& chooser)
{
    if (chooser.chosen < 0 || chooser.chosen >= int(chooser.rows.size()))
        return nullptr;
    return &chooser.rows[size_t(chooser.chosen)];
}

std::string boardLapText(const RankedLap& lap, bool chosen)
{
    return std::string(chosen ? ">" : " ") + std::to_string(lap.rank) + ". " + formatTime(lap.seconds) + " " + lap.holder;
}

// The lines below the table, left of the gauges, top first: the medal of the
// chosen track's record, then its board's laps (the first of them is the
// world record) or else its world record and holder.
std::vector<std::string> lowerTexts(const TrackChooser& chooser)
{
    std::vector<std::string> texts;
    const ChooserRow* row = chosenRow(chooser);
    if (!row)
        return texts;
    if (row->medal != Medal::None)
        texts.push_back("Medaille: " + medalName(row->medal));
    if (!row->boardLaps.empty()) {
        texts.push_back(boardHead);
        const int laps = int(row->boardLaps.size());
        const int shown = std::min(laps, chooserVisibleLaps + 1 - int(texts.size()));
        const int firstLap = std::clamp(chooser.chosenLap - shown + 1, 0, laps - shown);
        for (int k = firstLap; k < firstLap + shown; ++k)
            texts.push_back(boardLapText(row->boardLaps[size_t(k)], k == chooser.chosenLap));
    } else if (row->worldBest) {
        texts.push_back("Weltrekord: " + formatTime(row->worldBest->seconds));
        texts.push_back("von " + row->worldBest->holder);
    }
    return texts;
}

// Line k below the table: the world record's time's row, then its holder's and down from it.
ChooserLine lowerLine(int k, const std::string& text)
{
    return k == 0 ? lineOf(ChooserWorldTime, text) : lineOf(ChooserWorldHolder, text, k - 1);
}

std::string rowText(const ChooserRow& row, bool chosen)
{
    std::string line = chosen ? ">" : " ";
    putAt(line, nameColumn, fitted(row.name, nameWidth));
    putAt(line, ownColumn, row.ownSeconds ? formatTime(*row.ownSeconds) : noTime);
    if (row.worldBest)
        putAt(line, worldColumn, formatTime(row.worldBest->seconds));
    return line;
}

}  // namespace

TrackChooser openTrackChooser(std::vector<ChooserRow> rows, const std::string& currentScenePath)
{
    TrackChooser chooser;
    chooser.rows = std::move(rows);
    for (size_t i = 0; i < chooser.rows.size(); ++i)
        if (chooser.rows[i].scenePath == currentScenePath)
            chooser.chosen = int(i);
    return chooser;
}

ChooserAction chooserKey(TrackChooser& chooser, int key)
{
    const int count = int(chooser.rows.size());
    switch (key) {
    case GLFW_KEY_UP:
        if (count > 0)
            chooser.chosen = (chooser.chosen + count - 1) % count;
        chooser.chosenLap = -1;
        return ChooserAction::None;
    case GLFW_KEY_DOWN:
        if (count > 0)
            chooser.chosen = (chooser.chosen + 1) % count;
        chooser.chosenLap = -1;
        return ChooserAction::None;
    case GLFW_KEY_RIGHT:
        if (const ChooserRow* row = chosenRow(chooser))
            chooser.chosenLap = std::min(chooser.chosenLap + 1, int(row->boardLaps.size()) - 1);
        return ChooserAction::None;
    case GLFW_KEY_LEFT:
        chooser.chosenLap = std::max(chooser.chosenLap - 1, -1);
        return ChooserAction::None;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
        return count > 0 ? ChooserAction::Drive : ChooserAction::None;
    case GLFW_KEY_TAB:
    case GLFW_KEY_ESCAPE:
        return ChooserAction::Close;
    default:
        return ChooserAction::None;
    }
}

std::vector<ChooserLine> chooserLines(const TrackChooser& chooser)
{
    std::vector<ChooserLine> lines = {lineOf(ChooserTitle, title), lineOf(ChooserKeys, keysHint)};
    const bool anyWorldBest = std::any_of(chooser.rows.begin(), chooser.rows.end(),
                                          [](const ChooserRow& row) { return row.worldBest.has_value(); });
    std::string head;
    putAt(head, nameColumn, "Strecke");
    putAt(head, ownColumn, "Rekord");
    if (anyWorldBest)
        putAt(head, worldColumn, "Welt");
    lines.push_back(lineOf(ChooserHead, head));

    const int count = int(chooser.rows.size());
    const int first = firstShownRow(chooser);
    for (int i = first; i < std::min(count, first + chooserVisibleRows); ++i)
        lines.push_back(lineOf(ChooserRows, rowText(chooser.rows[size_t(i)], i == chooser.chosen), i - first));

    const std::vector<std::string> lower = lowerTexts(chooser);
    for (size_t k = 0; k < lower.size(); ++k)
        lines.push_back(lowerLine(int(k), lower[k]));
    return lines;
}

ChooserBackdrop chooserBackdrop(const TrackChooser& chooser)
{
    const float left = chooserTableLeft - panelMargin;
    const float right = -chooserTableLeft + panelMargin;
    const float top = hudTexts[ChooserTitle].y + halfLine + panelMargin;
    const int shownRows = std::clamp(int(chooser.rows.size()), 1, chooserVisibleRows);
    const float lastRowY = hudTexts[ChooserRows].y - float(shownRows - 1) * chooserRowStep;
    const float bottom = lastRowY - halfLine - panelMargin;

    ChooserBackdrop backdrop;
    backdrop.panel.push_back({{left, bottom}, {right, top}, panelColour});
    if (const size_t lower = lowerTexts(chooser).size(); lower > 0) {
        // Joined to the table's part without overlapping it, which would show darker.
        const float worldBottom = lowerLine(int(lower) - 1, "").y - halfLine - panelMargin;
        backdrop.panel.push_back({{left, worldBottom}, {worldPanelRight, bottom}, panelColour});
    }
    const float chosenY = hudTexts[ChooserRows].y - float(chooser.chosen - firstShownRow(chooser)) * chooserRowStep;
    backdrop.chosenRow = {{left + panelMargin / 2.0f, chosenY - chooserRowStep / 2.0f},
                          {right - panelMargin / 2.0f, chosenY + chooserRowStep / 2.0f},
                          chosenRowColour};
    return backdrop;
}
