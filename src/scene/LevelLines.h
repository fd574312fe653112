#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The line rules of the level files written beside the scene (the centre line,
// the level's facts): CR LF lines of at most 99 characters, "#" comment lines,
// otherwise a key word, one space and values separated by spaces.

// What is wrong with a file, and where (line 0: the file as a whole).
struct LevelLineFault {
    size_t lineNumber = 0;
    std::string what;
};

// visit(key, line, lineNumber) for every line that is not a comment; line is
// the whole line, CR included. Throws LevelLineFault for a line too long,
// without CR LF or without a key.
void forEachLevelLine(const std::string& bytes,
                      const std::function<void(std::string_view key, std::string_view line, size_t lineNumber)>& visit);

// The count numbers after the key; each must be finite and within farthest
// of zero. Throws LevelLineFault.
void readLevelValues(std::string_view line, size_t lineNumber, int count, float farthest, float* out);

// "Zeile N: what", or only what for a fault of the whole file.
std::string describeFault(const LevelLineFault& fault);

// The file beside a scene: "Scene/a.scene" with ".centre" is "Scene/a.centre".
std::string besideScene(const std::string& scenePath, const std::string& extension);
