/*
 * Turns Latin-1 into UTF-8: bytes below 0x80 stay single, others become two, so 0xE4 gives C3 A4.
 */
#include "server/Latin1.h"

std::string latin1ToUtf8(const std::string& latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size() + 8);
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xc0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3f));
        }
    }
    return utf8;
}
