#include "game/TrackChooser.h"
#include <algorithm>
#include "base/TimeText.h"
#include "drawables/Text.h"  // the font's advance; brings GLEW before GLFW
#include <GLFW/glfw3.h>

namespace {

// Every chooser line is drawn at the HUD texts' size: this far apart per character.
constexpr float advance = Text::glyphAdvance * Text::drawnSize;
// A line of the font is a little less than this high.
constexpr float lineStep = 0.18f;

// The table's columns, in characters from its left end: the marker, the
// name, the own record, the world record.
constexpr int nameColumn = 1;
constexpr int nameWidth = 12;
constexpr int ownColumn = 14;
constexpr int worldColumn = 23;
constexpr int timeWidth = 8;
static_assert(worldColumn + timeWidth == chooserLineLimit, "the table fills a line");

// The table is centred; its left end is where every left-aligned line starts.
constexpr float tableLeft = -chooserLineLimit * advance / 2.0f;

constexpr float titleY = 0.82f;
constexpr float keysY = 0.64f;
constexpr float headY = 0.45f;
constexpr float firstRowY = 0.27f;
// Below the table, left of the gauges: the chosen track's world record and its holder.
constexpr float worldTimeY = -0.50f;
constexpr float holderY = -0.68f;
// What fits left of the gauges, from the table's left end.
constexpr int holderWidth = 21;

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

std::string boardLapText(const RankedLap& lap, bool chosen)
{
    return fitted(std::string(chosen ? ">" : " ") + std::to_string(lap.rank) + ". " + formatTime(lap.seconds) + " " +
                      lap.holder,
                  holderWidth);
}

ChooserLine centred(float y, const std::string& text) { return {-float(text.size()) * advance / 2.0f, y, text}; }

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
        if (chooser.chosen >= 0 && chooser.chosen < count)
            chooser.chosenLap =
                std::min(chooser.chosenLap + 1, int(chooser.rows[size_t(chooser.chosen)].boardLaps.size()) - 1);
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
    std::vector<ChooserLine> lines = {centred(titleY, title), centred(keysY, keysHint)};
    const bool anyWorldBest = std::any_of(chooser.rows.begin(), chooser.rows.end(),
                                          [](const ChooserRow& row) { return row.worldBest.has_value(); });
    std::string head;
    putAt(head, nameColumn, "Strecke");
    putAt(head, ownColumn, "Rekord");
    if (anyWorldBest)
        putAt(head, worldColumn, "Welt");
    lines.push_back({tableLeft, headY, head});

    const int count = int(chooser.rows.size());
    const int first = std::clamp(chooser.chosen - chooserVisibleRows + 1, 0, std::max(0, count - chooserVisibleRows));
    for (int i = first; i < std::min(count, first + chooserVisibleRows); ++i)
        lines.push_back({tableLeft, firstRowY - float(i - first) * lineStep, rowText(chooser.rows[size_t(i)], i == chooser.chosen)});

    if (chooser.chosen < 0 || chooser.chosen >= count)
        return lines;
    const ChooserRow& chosen = chooser.rows[size_t(chooser.chosen)];
    if (!chosen.boardLaps.empty()) {
        lines.push_back({tableLeft, worldTimeY, boardHead});
        const int laps = int(chosen.boardLaps.size());
        const int firstLap = std::clamp(chooser.chosenLap - chooserVisibleLaps + 1, 0, std::max(0, laps - chooserVisibleLaps));
        for (int k = firstLap; k < std::min(laps, firstLap + chooserVisibleLaps); ++k)
            lines.push_back({tableLeft, holderY - float(k - firstLap) * lineStep,
                             boardLapText(chosen.boardLaps[size_t(k)], k == chooser.chosenLap)});
    } else if (chosen.worldBest) {
        const WorldBest& best = *chosen.worldBest;
        lines.push_back({tableLeft, worldTimeY, "Weltrekord: " + formatTime(best.seconds)});
        lines.push_back({tableLeft, holderY, "von " + fitted(best.holder, holderWidth - 4)});
    }
    return lines;
}
