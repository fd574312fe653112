#include "game/Records.h"
#include <algorithm>
#include "drawables/Ghost.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/StatusMessage.h"
#include "race/RaceLevel.h"
#include "race/TickRate.h"
#include "game/World.h"
#include "replay/GhostLap.h"
#include "replay/LapGap.h"
#include "base/TimeText.h"

namespace {

constexpr double gapMessageSeconds = 3.0;
constexpr double ghostMessageSeconds = 1.0;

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

// The ghost G shows now, if any.
Ghost* shownGhost(RecordsInPlay& records)
{
    if (!records.ghostOn)
        return nullptr;
    if (records.ghostIsWorld)
        return records.worldRecord ? records.worldGhost.get() : nullptr;
    return records.ghostLap ? records.ghost.get() : nullptr;
}

// The player's lap time the frame shows (between the last two ticks); 0
// before the first crossing, where the ghosts wait on the line.
double drawnLapSeconds(const World& world)
{
    if (world.lapCount < 1)
        return 0.0;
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
    records.ghostOn = records.ghostLap.has_value();
    showRecordTime(world);
}

void showKeptLap(World& world, const KeptLap& lap)
{
    RecordsInPlay& records = world.records;
    // The gap to the ghost raced: the world record's while it is shown.
    if (records.ghostOn && records.ghostIsWorld && records.worldRecord)
        showMessage(world, lapGapText(lap.seconds, records.worldRecord->lap.lapSeconds), gapMessageSeconds);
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
}

void placeGhost(World& world)
{
    RecordsInPlay& records = world.records;
    const double lapSeconds = drawnLapSeconds(world);
    if (records.ghost && records.ghostLap)
        records.ghost->place(ghostPoseAt(records.ghostLap->poses, lapSeconds));
    if (records.worldGhost && records.worldRecord)
        records.worldGhost->place(ghostPoseAt(records.worldRecord->lap.poses, lapSeconds));
}

void toggleGhost(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.active)
        return;
    // No record and no lap of this run yet: nothing to switch on.
    if (!records.ghostLap && !records.worldRecord) {
        showMessage(world, "Kein Geist", ghostMessageSeconds);
        return;
    }
    records.ghostChosen = true;
    if (!records.ghostLap) {
        // Only the world record's ghost: on and off.
        records.ghostOn = !(records.ghostOn && records.ghostIsWorld);
        records.ghostIsWorld = records.ghostOn;
        showMessage(world, records.ghostOn ? "Geist: Welt" : "Geist OFF", ghostMessageSeconds);
        return;
    }
    if (!records.worldRecord) {
        records.ghostOn = !records.ghostOn;
        records.ghostIsWorld = false;
        showMessage(world, records.ghostOn ? "Geist ON" : "Geist OFF", ghostMessageSeconds);
        return;
    }
    // Own record, world record, off, and round again.
    if (records.ghostOn && !records.ghostIsWorld) {
        records.ghostIsWorld = true;
        showMessage(world, "Geist: Welt", ghostMessageSeconds);
    } else if (records.ghostOn) {
        records.ghostOn = false;
        showMessage(world, "Geist OFF", ghostMessageSeconds);
    } else {
        records.ghostOn = true;
        records.ghostIsWorld = false;
        showMessage(world, "Geist: Rekord", ghostMessageSeconds);
    }
}

void drawGhost(World& world)
{
    Ghost* ghost = shownGhost(world.records);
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
        records.ghostIsWorld = true;
    }
}
