/*
 * Turns a folder's .scene files into a sorted track list and finds a track in it by either of its
 * names.
 */
#include "scene/TrackList.h"
#include <algorithm>
#include <filesystem>
#include "scene/LevelFacts.h"

std::vector<TrackEntry> listTracks(const std::string& folder)
{
    std::vector<TrackEntry> tracks;
    std::error_code error;
    // A folder that cannot be opened sets error and gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".scene")
            continue;
        TrackEntry track;
        track.file = entry.path().stem().string();
        track.scenePath = folder + "/" + entry.path().filename().string();
        const LevelFactsRead facts = readLevelFacts(levelFactsPathFor(track.scenePath));
        track.name = facts.facts ? facts.facts->name : track.file;
        tracks.push_back(track);
    }
    // Directory order is unspecified; this compares text, so "track10" comes before "track2".
    std::sort(tracks.begin(), tracks.end(), [](const TrackEntry& a, const TrackEntry& b) { return a.file < b.file; });
    return tracks;
}

std::optional<TrackEntry> findTrack(const std::vector<TrackEntry>& tracks, const std::string& name)
{
    // The first match in list order wins, whichever of the two names it matched.
    for (const TrackEntry& track : tracks)
        if (track.name == name || track.file == name)
            return track;
    return std::nullopt;
}
