/*
 * Builds the track chooser's rows by joining the track list with own records, medals and the
 * leaderboard's maps. The level's fingerprint is the key to the record files and those maps, so it
 * is found first and a track without one is skipped. The track in play is answered from the
 * world's memory, the others from disk.
 */
#include "game/TrackChooserRows.h"
#include "base/LoadError.h"
#include "game/World.h"
#include "race/LoadRaceLevel.h"
#include "race/RaceLevel.h"
#include "replay/AuthorTime.h"
#include "replay/RecordFile.h"
#include "replay/RecordsFolder.h"

namespace {

std::optional<uint64_t> fingerprintOf(const std::string& scenePath, KnownFingerprints& known)
{
    if (const auto found = known.find(scenePath); found != known.end())
        return found->second;
    try {
        const uint64_t fingerprint = loadLevelFingerprint(scenePath);
        known[scenePath] = fingerprint;
        return fingerprint;
    } catch (const LoadError&) {
        // Not remembered in known, so the next call tries to read the level again.
        return std::nullopt;
    }
}

std::optional<double> recordOnDisk(const std::string& scenePath, uint64_t fingerprint)
{
    const std::string folder = recordsFolder();
    if (folder.empty())
        return std::nullopt;
    const RecordReadResult read = readRecordFile(folder + "/" + recordFileName(scenePath, fingerprint));
    if (read.problem != RecordProblem::Ok)
        return std::nullopt;
    return read.record.lapSeconds;
}

}  // namespace

std::vector<ChooserRow> chooserRows(const std::vector<TrackEntry>& tracks, const World& world,
                                    KnownFingerprints& known)
{
    std::vector<ChooserRow> rows;
    for (const TrackEntry& track : tracks) {
        // Without a loaded level there is no fingerprint in memory, so the track is then read like
        // the others.
        const bool inPlay = track.scenePath == world.ownedScenePath && world.level;
        const std::optional<uint64_t> fingerprint = inPlay ? world.level->fingerprint : fingerprintOf(track.scenePath, known);
        if (!fingerprint)
            continue;
        ChooserRow row;
        row.name = track.name;
        row.scenePath = track.scenePath;
        row.fingerprint = *fingerprint;
        // A track in play without a record in memory stays without one; its file is not consulted.
        if (world.records.store.enabled) {
            if (inPlay && world.records.store.record)
                row.ownSeconds = world.records.store.record->lapSeconds;
            else if (!inPlay)
                row.ownSeconds = recordOnDisk(track.scenePath, *fingerprint);
        }
        // For the track in play the medal also needs an author time in memory; without one it
        // stays None.
        if (row.ownSeconds && inPlay && world.records.authorSeconds)
            row.medal = medalFor(*row.ownSeconds, *world.records.authorSeconds, world.records.medalSteps);
        else if (row.ownSeconds && !inPlay)
            row.medal = medalOfTrack(*fingerprint, track.scenePath, *row.ownSeconds);
        if (const auto best = world.worldBests.find(*fingerprint); best != world.worldBests.end())
            row.worldBest = best->second;
        if (const auto laps = world.boardLaps.find(*fingerprint); laps != world.boardLaps.end())
            row.boardLaps = laps->second;
        rows.push_back(std::move(row));
    }
    return rows;
}
