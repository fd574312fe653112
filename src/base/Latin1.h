#pragma once
#include <string>

// The game's own texts are Latin-1 bytes (the HUD font has exactly those
// glyphs). For a UTF-8 console each Latin-1 byte above 0x7F becomes its two
// UTF-8 bytes. What already is well-formed UTF-8, file and device names the
// system hands us, passes unchanged: a German letter followed directly by a
// Latin-1 symbol (0x80 to 0xBF, "ä°") would read as one UTF-8 character, and
// no text of ours has that.
std::string latin1ToUtf8(const std::string& text);

// Names from elsewhere (the leaderboard's players) are UTF-8; the HUD font and
// the game's console lines are Latin-1. Characters up to U+00FF keep their
// byte, every other character and every byte that is no UTF-8 becomes '?',
// and control characters become '?' too: nothing the screen cannot show.
std::string utf8ToLatin1(const std::string& text);
