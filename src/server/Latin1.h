#pragma once
#include <string>

// The game keeps its German texts as Latin-1 bytes; what the server sends is
// UTF-8. Every byte maps to the code point of the same number.
std::string latin1ToUtf8(const std::string& latin1);
