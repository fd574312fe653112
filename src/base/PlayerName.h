#pragma once
#include <string>

constexpr int longestPlayerName = 20;  // characters, not bytes

// A name is 1 to 20 characters, each a letter of any script, a digit, a space,
// '-' or '_', in valid UTF-8. Nothing else: no control characters, no markup,
// no invisible joiners, no combining marks (a composed letter is one).
bool isPlayerName(const std::string& utf8);
