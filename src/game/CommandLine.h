#pragma once
#include <string>

// What the game was asked to do on its command line.
struct CommandLineOptions {
    // Frames per second: vsyncFps waits for the display, 0 runs uncapped
    // without vsync, a positive number caps the rate by sleeping.
    static constexpr int vsyncFps = -1;
    int fps = vsyncFps;
    std::string recordPath;  // --record: write the driving input here at the end
    std::string replayPath;  // --replay: drive from this file at the normal pace
    std::string verifyPath;  // --verify: run this file's ticks as fast as possible
    std::string ghostPath;   // --geist: race the lap of this record file as the ghost
    bool sendReplayed = false;  // --senden: a replayed or verified run's records go to the leaderboard too
    bool noRecords = false;  // --no-records: neither read nor write the record file
    std::string trackName;   // --strecke: the track to drive, by its name or file; empty: the first track
    bool listTracks = false; // --strecken: print the tracks and end
    bool showHelp = false;   // --help or -h: print the options and end
    std::string leaderboardUrl;  // --bestenliste: the leaderboard's address; empty: KRIECHRENNEN_BESTENLISTE or none
    std::string playerName;      // --name: the name records are sent under, kept in the player file
    std::string scenePath = "Scene/track1.scene";  // the level played, from --strecke
};

// Reads argv[1..argc-1] into options. On a mistake returns false with a
// German message for the player in error.
bool parseCommandLine(int argc, const char* const* argv, CommandLineOptions& options, std::string& error);

// The synopsis printed after a mistake.
std::string commandLineUsage();

// What --help prints: the synopsis and every option with one line on it.
std::string commandLineHelp();
