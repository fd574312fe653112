/*
 * Keeps the best lap as the ghost and sees that a new record reaches its file. openRecords comes
 * first; keepRecordTick then follows each tick and only marks a record in unsaved, which
 * saveRecords writes later. The author time arrives through a future that knowAuthorTime starts
 * and authorTime empties; saveRecords needs it to tell whether a new record earns a better medal.
 */
#include "replay/RecordKeeper.h"
#include <chrono>
#include <filesystem>
#include <iostream>
#include "race/RaceLevel.h"
#include "replay/AuthorTime.h"
#include "race/Race.h"
#include "replay/RecordsFolder.h"

void openRecords(RecordKeeper& keeper, const std::string& scenePath, uint64_t fingerprint, bool useRecordFiles)
{
    keeper.active = true;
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
    // Read before ghostLap is replaced below, so it is the time of the lap just raced against.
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
    // Two copies, since saveRecords moves unsaved away while the ghost drives on. A faster lap
    // before the next save overwrites this one.
    keeper.unsaved = record;
    keeper.ghostLap = std::move(record);
    kept.newGhost = true;
    return kept;
}

void knowAuthorTime(RecordKeeper& keeper, std::shared_ptr<const RaceLevel> level, const std::string& scenePath)
{
    keeper.medalSteps = level->facts.medals;
    keeper.authorSeconds.reset();
    // The file is found here: the working folder may change before the thread reads it.
    const std::string runPath = std::filesystem::absolute(authorRunPathFor(scenePath)).string();
    // The lambda holds its own share of the level, which keeps it alive while the run is driven.
    // Dropping the last future of a std::async call waits for its thread.
    keeper.authorRun = std::async(std::launch::async, [level, runPath] { return authorTimeOfRun(*level, runPath); }).share();
}

const std::optional<double>& authorTime(RecordKeeper& keeper)
{
    // get() blocks until the run is driven. Clearing the future lets later calls return the kept
    // answer at once.
    if (keeper.authorRun.valid()) {
        keeper.authorSeconds = keeper.authorRun.get();
        keeper.authorRun = {};
    }
    return keeper.authorSeconds;
}

void saveRecords(RecordKeeper& keeper)
{
    keeper.newMedal = Medal::None;
    // Taken as soon as it is there, so that the track chooser shows the medal.
    if (keeper.authorRun.valid() && keeper.authorRun.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        authorTime(keeper);
    if (!keeper.unsaved)
        return;
    const double author = authorTime(keeper).value_or(0.0);
    // Worked out before offerLap, because after a save store.record is the new lap.
    const Medal before =
        keeper.store.record ? medalFor(keeper.store.record->lapSeconds, author, keeper.medalSteps) : Medal::None;
    const SaveOutcome outcome = offerLap(keeper.store, std::move(*keeper.unsaved));
    // Cleared whatever the outcome, so a lap that was not saved is not offered again next time.
    keeper.unsaved.reset();
    if (outcome != SaveOutcome::Saved)
        return;
    const Medal after = medalFor(keeper.store.record->lapSeconds, author, keeper.medalSteps);
    if (after > before) {
        std::cout << medalLine(after, author) << std::endl;
        keeper.newMedal = after;
    }
    if (keeper.saved)
        keeper.saved(*keeper.store.record);
}
