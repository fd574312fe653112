#pragma once
#include <string>

// The game's own texts are Latin-1 bytes (the HUD font has exactly those
// glyphs). For a UTF-8 console each Latin-1 byte above 0x7F becomes its two
// UTF-8 bytes. What already is well-formed UTF-8, file and device names the
// system hands us, passes unchanged: a German letter followed directly by a
// Latin-1 symbol (0x80 to 0xBF, "ä°") would read as one UTF-8 character, and
// no text of ours has that.
std::string latin1ToUtf8(const std::string& text);
