/*
 * Decides whether a string may be a player name. isPlayerName takes one code point at a time from
 * nextCodePoint, which moves the position itself, and puts each to isNameCharacter; the first bad
 * sequence or character ends the check. Characters beyond ASCII are classified through a separate
 * locale object, so the process's locale plays no part.
 */
#include "base/PlayerName.h"
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <optional>
#include <vector>

namespace {
// Decodes one UTF-8 sequence at text[at], advancing at; nullopt for anything
// that is not the shortest encoding of a scalar value.
std::optional<char32_t> nextCodePoint(const std::string& text, size_t& at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        value = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        value = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // at lies inside the text, so the subtraction cannot wrap.
    if (text.size() - at < size_t(length))
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + size_t(i)]);
        if ((next & 0xc0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3f);
    }
    // Indexed by length, to refuse overlong forms: 0xE0 0x80 0x80 decodes to 0, below the 0x800
    // that three bytes must reach.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return std::nullopt;
    at += size_t(length);
    return value;
}

// The C library's Unicode character classes, independent of the process's
// own locale (which stays "C").
locale_t unicodeClasses()
{
    // Made once at the first call and kept until the process ends; plain "C" steps in where
    // "C.UTF-8" is not installed.
    static const locale_t classes = [] {
        locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        return loc ? loc : newlocale(LC_CTYPE_MASK, "C", locale_t(0));
    }();
    return classes;
}

bool isNameCharacter(char32_t c)
{
    if (c == U' ' || c == U'-' || c == U'_')
        return true;
    if (c < 0x80)
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    return iswalpha_l(wint_t(c), unicodeClasses()) || iswdigit_l(wint_t(c), unicodeClasses());
}
}  // namespace

bool isPlayerName(const std::string& utf8)
{
    int characters = 0;
    size_t at = 0;
    while (at < utf8.size()) {
        const auto c = nextCodePoint(utf8, at);
        // The count goes up only for an accepted character, and the 21st is refused.
        if (!c || !isNameCharacter(*c) || ++characters > longestPlayerName)
            return false;
    }
    // An empty string never enters the loop and fails here.
    return characters >= 1;
}
