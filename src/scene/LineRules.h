#pragma once
#include <cstdint>
#include <string_view>

// The line rules shared by the scene, mesh and material files. A line is the
// text before its LF; a CR before the LF stays part of it.

// True when the line starts with the key; nothing has to follow the key.
bool lineHasKey(std::string_view line, std::string_view key);

// Reads count numbers starting at pos. Every value but the last ends at the next
// space (missing: throws missingSeparatorMessage); the last one stops before the
// line's final character, which in a CR LF file is the CR. Throws
// "Unable to read Value" when a value's text holds no number.
void readNumbers(std::string_view line, size_t pos, int count,
                 const char* missingSeparatorMessage, double* out);

// The text from pos up to the next space or the end of the line. A CR at its
// second character or later ends the word there.
std::string_view firstWord(std::string_view line, size_t pos);

// Stream extraction of a number: leading white space skipped, the longest numeric
// prefix taken, the rest ignored. False when the text holds no number, or one
// that does not fit a float (every number of the game ends up in one).
bool extractNumber(std::string_view text, double& out);
// The same for a signed 32-bit integer.
bool extractInteger(std::string_view text, int32_t& out);

// The text between from and to, empty when from lies at or beyond to.
std::string_view textBetween(std::string_view line, size_t from, size_t to);
