#include "game/Records.h"
#include <algorithm>
#include "drawables/Ghost.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/Keys.h"
#include "game/LapTiming.h"
#include "race/RaceLevel.h"
#include "game/GameOptions.h"
#include "game/Tick.h"
#include "game/World.h"
#include "replay/GhostLap.h"
#include "replay/LapGap.h"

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
    const Vec2 place = hudTextPlace(RecordText, text);
    records.recordText->setText(place.x, place.y, text);
}

}  // namespace

void startRecords(World& world, const std::string& scenePath, bool useRecordFiles)
{
    RecordsInPlay& records = world.records;
    records.ghost = std::make_unique<Ghost>(world.drawable(world.playerIndex));
    records.ghost->finish(world, world.programs[World::Phong].get());
    const HudTextEntry& entry = hudTexts[RecordText];
    records.recordText = std::make_unique<Text>(entry.x, entry.y, entry.name, entry.initial);
    records.recordText->screenAnchor = entry.anchor;
    records.recordText->finish(world, world.programs[World::HudProgram].get());
    openRecords(records, scenePath, world.level->fingerprint, useRecordFiles);
    records.ghostOn = records.ghostLap.has_value();
    showRecordTime(world);
}

void recordTick(World& world, const TickReport& report)
{
    RecordsInPlay& records = world.records;
    const std::optional<KeptLap> lap = keepRecordTick(records, world, report);
    if (!lap)
        return;
    if (lap->ghostSeconds)
        showMessage(lapGapText(lap->seconds, *lap->ghostSeconds), gapMessageSeconds);
    if (!lap->newGhost)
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
    if (!records.ghost || !records.ghostLap)
        return;
    double lapSeconds = 0.0;  // waiting on the line
    if (world.lapCount >= 1) {
        // The frame shows the snail between the last two ticks; so does the ghost.
        const double alpha = std::clamp(world.tickBacklog / tickSeconds, 0.0, 1.0);
        lapSeconds = world.gameTime - (1.0 - alpha) * tickSeconds - world.lapStartTime;
    }
    records.ghost->place(ghostPoseAt(records.ghostLap->poses, lapSeconds));
}

void toggleGhost(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.active)
        return;
    records.ghostOn = !records.ghostOn;
    records.ghostChosen = true;
    showMessage(records.ghostOn ? "Geist ON" : "Geist OFF", ghostMessageSeconds);
}

void drawGhost(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.ghost || !records.ghostOn || !records.ghostLap)
        return;
    if (gOptions.render.frustumCulling)
        records.ghost->renderCulled();
    else
        records.ghost->render();
}

void drawRecordText(World& world)
{
    if (world.records.recordText)
        world.records.recordText->render();
}
