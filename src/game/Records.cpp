#include "game/Records.h"
#include <algorithm>
#include "drawables/Ghost.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/StatusMessage.h"
#include "race/RaceLevel.h"
#include "race/TickRate.h"
#include "game/World.h"
#include "replay/AuthorTime.h"
#include "replay/GhostLap.h"
#include "replay/LapGap.h"
#include "base/TimeText.h"

namespace {

constexpr double gapMessageSeconds = 3.0;
constexpr double ghostMessageSeconds = 1.0;
constexpr double medalMessageSeconds = 3.0;

void showRecordTime(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.recordText)
        return;
    std::string text;
    if (records.store.enabled)
        text = "Rekord: " + (records.store.record ? formatTime(records.store.record->lapSeconds) : "--:--:--");
    showHudText(*records.recordText, RecordText, text);
}

const ChosenGhost* chosenGhostOf(const World& world)
{
    if (!world.level)
        return nullptr;
    const auto found = world.chosenGhosts.find(world.level->fingerprint);
    return found != world.chosenGhosts.end() ? &found->second : nullptr;
}

// The lap of a ghost, when this world has it.
const LapRecord* lapOf(const World& world, GhostKind kind)
{
    const RecordsInPlay& records = world.records;
    switch (kind) {
    case GhostKind::Own:
        return records.ghostLap ? &*records.ghostLap : nullptr;
    case GhostKind::World:
        return records.worldRecord ? &records.worldRecord->lap : nullptr;
    case GhostKind::Chosen:
        return records.chosenGhost && chosenGhostOf(world) ? &chosenGhostOf(world)->lap : nullptr;
    }
    return nullptr;
}

// The lap of the ghost G shows now, if any.
const LapRecord* shownLap(const World& world)
{
    return world.records.ghostOn ? lapOf(world, world.records.ghostShown) : nullptr;
}

// The ghost G shows now, if any.
Ghost* shownGhost(World& world)
{
    if (!shownLap(world))
        return nullptr;
    RecordsInPlay& records = world.records;
    switch (records.ghostShown) {
    case GhostKind::Own:
        return records.ghost.get();
    case GhostKind::World:
        return records.worldGhost.get();
    case GhostKind::Chosen:
        return records.chosenGhost.get();
    }
    return nullptr;
}

// G's message for a ghost coming out.
std::string ghostLabel(const World& world, GhostKind kind)
{
    switch (kind) {
    case GhostKind::Own:
        return "Geist: Rekord";
    case GhostKind::World:
        return "Geist: Welt";
    case GhostKind::Chosen:
        return chosenGhostOf(world)->label;
    }
    return {};
}

// The player's lap time the frame shows (between the last two ticks); 0
// before the first crossing, where the ghosts wait on the line.
double drawnLapSeconds(const World& world)
{
    if (world.lapCount < 1)
        return 0.0;
    // The backlog is the part of a tick not yet run. With a quarter tick left over, alpha is 0.25
    // and the drawn moment lies three quarters of a tick before gameTime.
    const double alpha = std::clamp(world.tickBacklog / tickSeconds, 0.0, 1.0);
    return world.gameTime - (1.0 - alpha) * tickSeconds - world.lapStartTime;
}

}  // namespace

void startRecords(World& world, const std::string& scenePath, bool useRecordFiles)
{
    RecordsInPlay& records = world.records;
    records.ghost = std::make_unique<Ghost>(world.drawable(world.playerIndex));
    records.ghost->finish(world, world.programs[World::Phong].get());
    records.recordText = makeHudText(world, RecordText);
    openRecords(records, scenePath, world.level->fingerprint, useRecordFiles);
    if (useRecordFiles)
        knowAuthorTime(records, world.level, scenePath);
    records.ghostOn = records.ghostLap.has_value();
    showRecordTime(world);
}

void showKeptLap(World& world, const KeptLap& lap)
{
    RecordsInPlay& records = world.records;
    // The gap to the ghost raced: the world record's or a chosen lap's while it is shown.
    const LapRecord* raced = shownLap(world);
    if (raced && records.ghostShown != GhostKind::Own)
        showMessage(world, lapGapText(lap.seconds, raced->lapSeconds), gapMessageSeconds);
    else if (lap.ghostSeconds)
        showMessage(world, lapGapText(lap.seconds, *lap.ghostSeconds), gapMessageSeconds);
    if (!lap.newGhost)
        return;
    // The first lap worth racing brings the ghost out, unless the player has said otherwise.
    if (!records.ghostChosen)
        records.ghostOn = true;
}

void saveRecordsAfterTicks(World& world)
{
    if (!world.records.unsaved)
        return;
    saveRecords(world.records);
    showRecordTime(world);
    // A better medal outshines the gap the finish showed.
    if (world.records.newMedal != Medal::None)
        showMessage(world, medalMessage(world.records.newMedal), medalMessageSeconds);
}

void placeGhost(World& world)
{
    RecordsInPlay& records = world.records;
    const double lapSeconds = drawnLapSeconds(world);
    if (records.ghost && records.ghostLap)
        records.ghost->place(ghostPoseAt(records.ghostLap->poses, lapSeconds));
    if (records.worldGhost && records.worldRecord)
        records.worldGhost->place(ghostPoseAt(records.worldRecord->lap.poses, lapSeconds));
    if (const ChosenGhost* chosen = chosenGhostOf(world); chosen && records.chosenGhost)
        records.chosenGhost->place(ghostPoseAt(chosen->lap.poses, lapSeconds));
}

void toggleGhost(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.active)
        return;
    std::vector<GhostKind> ghosts;
    for (GhostKind kind : {GhostKind::Own, GhostKind::World, GhostKind::Chosen})
        if (lapOf(world, kind))
            ghosts.push_back(kind);
    // No record and no lap of this run yet: nothing to switch on.
    if (ghosts.empty()) {
        showMessage(world, "Kein Geist", ghostMessageSeconds);
        return;
    }
    records.ghostChosen = true;
    // Only the own record's ghost: on and off.
    if (ghosts.size() == 1 && ghosts[0] == GhostKind::Own) {
        records.ghostOn = !records.ghostOn;
        records.ghostShown = GhostKind::Own;
        showMessage(world, records.ghostOn ? "Geist ON" : "Geist OFF", ghostMessageSeconds);
        return;
    }
    // Every ghost there is in turn (own record, world record, chosen lap), off, and round again.
    const auto shown = std::find(ghosts.begin(), ghosts.end(), records.ghostShown);
    if (records.ghostOn && shown != ghosts.end() && shown + 1 == ghosts.end()) {
        records.ghostOn = false;
        showMessage(world, "Geist OFF", ghostMessageSeconds);
        return;
    }
    records.ghostShown = records.ghostOn && shown != ghosts.end() ? *(shown + 1) : ghosts.front();
    records.ghostOn = true;
    showMessage(world, ghostLabel(world, records.ghostShown), ghostMessageSeconds);
}

const LapRecord* comparedGhostLap(const World& world)
{
    const RecordsInPlay& records = world.records;
    if (const LapRecord* raced = shownLap(world); raced && records.ghostShown != GhostKind::Own)
        return raced;
    return records.ghostLap ? &*records.ghostLap : nullptr;
}

std::optional<double> comparedGhostSplit(const World& world, int gate)
{
    const LapRecord* ghostLap = comparedGhostLap(world);
    if (!ghostLap || gate < 1 || size_t(gate) > ghostLap->gateSplits.size())
        return std::nullopt;
    return ghostLap->gateSplits[size_t(gate - 1)];
}

void raceChosenGhost(World& world, ChosenGhost chosen)
{
    if (!world.level)
        return;
    const std::string label = chosen.label;
    world.chosenGhosts[world.level->fingerprint] = std::move(chosen);
    bringOutChosenGhost(world);
    if (world.records.chosenGhost)
        showMessage(world, label, ghostMessageSeconds);
}

void bringOutChosenGhost(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.active || !chosenGhostOf(world))
        return;
    if (!records.chosenGhost) {
        records.chosenGhost = std::make_unique<Ghost>(world.drawable(world.playerIndex), Ghost::chosenTint);
        records.chosenGhost->finish(world, world.programs[World::Phong].get());
    }
    // The player asked for this one: it is the ghost raced until G says otherwise.
    records.ghostOn = true;
    records.ghostShown = GhostKind::Chosen;
    records.ghostChosen = true;
}

void drawGhost(World& world)
{
    Ghost* ghost = shownGhost(world);
    if (!ghost)
        return;
    if (world.renderOptions.frustumCulling)
        ghost->renderCulled();
    else
        ghost->render();
}

void drawRecordText(World& world)
{
    if (world.records.recordText)
        world.records.recordText->render();
    if (world.records.worldText)
        world.records.worldText->render();
    if (world.records.worldHolderText)
        world.records.worldHolderText->render();
}

WorldRecordLines worldRecordLines(double seconds, const std::string& holder)
{
    return {fittedHudText(WorldText, "Welt: " + formatTime(seconds)), fittedHudText(WorldHolderText, "von " + holder)};
}

void showWorldRecord(World& world, WorldRecord record)
{
    RecordsInPlay& records = world.records;
    if (!records.worldText || !records.worldHolderText || !records.worldGhost)
        return;
    const WorldRecordLines lines = worldRecordLines(record.lap.lapSeconds, record.holder);
    showHudText(*records.worldText, WorldText, lines.time);
    showHudText(*records.worldHolderText, WorldHolderText, lines.holder);
    records.worldRecord = std::move(record);
    // Someone to race at once, unless there is an own record or the player chose.
    if (!records.ghostChosen && !records.ghostLap) {
        records.ghostOn = true;
        records.ghostShown = GhostKind::World;
    }
}
