#pragma once
#include <optional>
#include <string>
#include <vector>

// A track of the game folder: its level file and the name its facts give it.
struct TrackEntry {
    std::string scenePath;  // "Scene/track2.scene"
    std::string file;       // "track2"
    std::string name;       // "Passstrasse"; the file's name when its facts cannot be read
};

// The tracks in folder (the game's "Scene"), in the order of their file names.
std::vector<TrackEntry> listTracks(const std::string& folder = "Scene");

// The track named name (as its facts call it, or as its file is called).
std::optional<TrackEntry> findTrack(const std::vector<TrackEntry>& tracks, const std::string& name);
