/*
 * Ties records to the running game: the capture of laps, the ghost and the record time on the HUD,
 * with their state in world.records. startRecords must run first, as it creates the drawables and
 * sets active. recordTick then feeds the capture and hands a completed lap to finishLap, while
 * placeGhost sets the ghost's pose for the frame that drawGhost shows. The ghost drives the best
 * lap known to this run, which need not be the one on disk.
 */
#include "replay/Records.h"
#include <algorithm>
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/Ghost.h"
#include "drawables/Text.h"
#include "game/ChassisPose.h"
#include "game/HudTexts.h"
#include "game/Keys.h"
#include "game/LapTiming.h"
#include "game/RenderOptions.h"
#include "game/Tick.h"
#include "game/World.h"
#include "replay/GhostLap.h"
#include "replay/LapGap.h"
#include "replay/LevelFingerprint.h"
#include "replay/RecordsFolder.h"

namespace {

constexpr double gapMessageSeconds = 3.0;
constexpr double ghostMessageSeconds = 1.0;

void showRecordTime(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.recordText)
        return;
    // Stays empty without a record store, which clears the text rather than showing a time that
    // would not be kept.
    std::string text;
    if (records.store.enabled)
        text = "Rekord: " + (records.store.record ? formatTime(records.store.record->lapSeconds) : "--:--:--");
    const Vec2 place = hudTextPlace(RecordText, text);
    records.recordText->setText(place.x, place.y, text);
}

// The gap is shown for slower laps too, and before ghostLap is replaced, or a new best would be
// compared with itself.
void finishLap(World& world, CapturedLap lap)
{
    RecordsInPlay& records = world.records;
    if (records.ghostLap)
        showMessage(lapGapText(lap.lapSeconds, records.ghostLap->lapSeconds), gapMessageSeconds);
    if (!beatsRecord(records.ghostLap, lap.lapSeconds))
        return;

    LapRecord record;
    record.lapNumber = uint32_t(lap.lapNumber);
    record.lapSeconds = lap.lapSeconds;
    record.poses = std::move(lap.poses);
    if (records.runInputs)
        record.runInputs = records.runInputs();
    // Passes a copy, since the record is moved into the ghost next. The outcome is ignored on
    // purpose of play: a lap that could not be saved still becomes the ghost.
    offerLap(records.store, record);
    records.ghostLap = std::move(record);
    // The first lap worth racing brings the ghost out, unless the player has said otherwise.
    if (!records.ghostChosen)
        records.ghostOn = true;
    showRecordTime(world);
}

}  // namespace

void startRecords(World& world, const std::string& scenePath, bool useRecordFiles)
{
    RecordsInPlay& records = world.records;
    records.active = true;
    records.ghost = std::make_unique<Ghost>(world.drawable(world.playerIndex));
    records.ghost->finish(world, world.programs[World::Phong].get());
    const HudTextEntry& entry = hudTexts[RecordText];
    records.recordText = std::make_unique<Text>(entry.x, entry.y, entry.name, entry.initial);
    records.recordText->finish(world, world.programs[World::HudProgram].get());
    if (useRecordFiles) {
        const uint64_t fingerprint = levelFingerprint(world);
        records.store = openRecordStore(recordsFolder(), recordFileName(scenePath, fingerprint), fingerprint);
        records.ghostLap = records.store.record;
    }
    // With a stored record the ghost starts visible; otherwise it waits for the first finished
    // lap.
    records.ghostOn = records.ghostLap.has_value();
    showRecordTime(world);
}

void recordTick(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.active)
        return;
    const ChassisPose pose = chassisPose(world.vehicle->getRaycastVehicle()->getChassisWorldTransform());
    std::optional<CapturedLap> lap = captureTick(records.capture, world.gameTime, world.lapCount, world.lapStartTime,
                                                 GhostPose{pose.modelPosition, pose.orientation});
    if (lap)
        finishLap(world, std::move(*lap));
}

// Works whether or not the ghost is switched on, so that it stands in the right place as soon as
// it is shown.
void placeGhost(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.ghost || !records.ghostLap)
        return;
    double lapSeconds = 0.0;  // waiting on the line
    if (world.lapCount >= 1) {
        // The frame shows the snail between the last two ticks; so does the ghost.
        const double alpha = std::clamp(world.tickBacklog / tickSeconds, 0.0, 1.0);
        // With alpha 0.25 the frame lies a quarter of the way from the previous tick to the
        // latest, so the time is gameTime less three quarters of a tick, counted from the lap's
        // start.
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
    // From now on finishLap leaves the ghost's visibility to the player.
    records.ghostChosen = true;
    showMessage(records.ghostOn ? "Geist ON" : "Geist OFF", ghostMessageSeconds);
}

void drawGhost(World& world)
{
    RecordsInPlay& records = world.records;
    if (!records.ghost || !records.ghostOn || !records.ghostLap)
        return;
    if (frustumCulling)
        records.ghost->renderCulled();
    else
        records.ghost->render();
}

void drawRecordText(World& world)
{
    if (world.records.recordText)
        world.records.recordText->render();
}
