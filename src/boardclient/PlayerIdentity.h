#pragma once
#include <functional>
#include <optional>
#include <string>

// Who the game sends records as: a name (the leaderboard's name rules, UTF-8)
// and a key of 32 random bytes, written as 64 lower-case hex digits. The
// leaderboard keeps the key's hash with the first lap under the name; later
// laps under that name need the same key, so the key never leaves this file
// except in the header of a submission.
struct PlayerIdentity {
    std::string name;
    std::string keyHex;
};

// The file that keeps them: $XDG_CONFIG_HOME/kriechrennen/spieler, or
// ~/.config/kriechrennen/spieler when XDG_CONFIG_HOME is unset, empty or
// relative. Empty when neither is known. lookup reads an environment variable.
std::string playerFilePath(const std::function<const char*(const char*)>& lookup);
std::string playerFilePath();

// What reading the player file found.
struct PlayerFileRead {
    std::optional<PlayerIdentity> identity;  // none when the file is missing or damaged
    std::string problem;                     // German, when the file exists and is damaged
};

// Reads the player file defensively: at most a few kilobytes, two lines
// ("name NAME", "schluessel HEX"), the name by the leaderboard's rules and
// the key 64 hex digits.
PlayerFileRead readPlayerFile(const std::string& path);

// Sets the player's name: keeps the key of an existing file, or makes one from
// the system's random source on first use, and writes the file safely with mode
// 0600. A damaged file is left as it is (its key may own a name on the
// leaderboard). Returns the identity, or nullopt with a German reason in error.
std::optional<PlayerIdentity> namePlayer(const std::string& path, const std::string& name, std::string& error);
