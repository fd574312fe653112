/*
 * Follows a run tick by tick and keeps its best lap. keepRecordTick turns a finished, faster lap
 * into the new ghost and parks a copy in unsaved; saveRecords later offers that copy to the store,
 * keeping file access out of the tick.
 */
#include "replay/RecordKeeper.h"
#include "race/Race.h"
#include "replay/RecordsFolder.h"

void openRecords(RecordKeeper& keeper, const std::string& scenePath, uint64_t fingerprint, bool useRecordFiles)
{
    keeper.active = true;
    // The store then stays disabled and turns down every lap, while the ghost still works.
    if (!useRecordFiles)
        return;
    keeper.store = openRecordStore(recordsFolder(), recordFileName(scenePath, fingerprint), fingerprint);
    keeper.ghostLap = keeper.store.record;
}

std::optional<KeptLap> keepRecordTick(RecordKeeper& keeper, const Race& race, const TickReport& report)
{
    if (!keeper.active)
        return std::nullopt;
    std::optional<CapturedLap> lap = captureRaceTick(keeper.capture, race, report);
    if (!lap)
        return std::nullopt;
    KeptLap kept;
    kept.seconds = lap->lapSeconds;
    // Read before the ghost is replaced below, so it is the time this lap raced against.
    if (keeper.ghostLap)
        kept.ghostSeconds = keeper.ghostLap->lapSeconds;
    if (!beatsRecord(keeper.ghostLap, lap->lapSeconds))
        return kept;

    LapRecord record;
    record.levelFingerprint = keeper.store.levelFingerprint;
    record.lapNumber = uint32_t(lap->lapNumber);
    record.lapSeconds = lap->lapSeconds;
    record.poses = std::move(lap->poses);
    if (report.lap)
        record.gateSplits = report.lap->gateSplits;
    if (keeper.runInputs)
        record.runInputs = keeper.runInputs();
    keeper.unsaved = record;
    keeper.ghostLap = std::move(record);
    kept.newGhost = true;
    return kept;
}

void saveRecords(RecordKeeper& keeper)
{
    if (!keeper.unsaved)
        return;
    const SaveOutcome outcome = offerLap(keeper.store, std::move(*keeper.unsaved));
    // Cleared whatever the outcome, so a failed save is not tried again each frame.
    keeper.unsaved.reset();
    if (outcome == SaveOutcome::Saved && keeper.saved)
        keeper.saved(*keeper.store.record);
}
