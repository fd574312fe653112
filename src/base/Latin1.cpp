/*
 * Converts text between Latin-1 and UTF-8. Both directions walk the bytes once and ask
 * utf8CharacterAt whether a well-formed character starts at a high byte. If none does, they deal
 * with that single byte and go on, so damaged input never stops them.
 */
#include "base/Latin1.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at `at`, or 0 when the bytes
// there are not one (overlong forms, surrogates and code points past U+10FFFF
// included, as the standard rules them out).
size_t utf8CharacterAt(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A smaller second byte would be an overlong form; the limits below likewise shut out
        // surrogates (0xED) and values past U+10FFFF (0xF4).
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    // The length is tested first, so a character cut off at the end is not read past the text.
    if (at + length > text.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i)))
            return 0;
    return length;
}

}  // namespace

std::string latin1ToUtf8(const std::string& text)
{
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 8);
    for (size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            utf8 += char(byte);
            ++at;
        } else if (const size_t length = utf8CharacterAt(text, at)) {
            utf8.append(text, at, length);
            at += length;
        } else {
            // Splits the byte into its top two and low six bits: 0xE4 becomes 0xC3 0xA4.
            utf8 += char(0xC0 | (byte >> 6));
            utf8 += char(0x80 | (byte & 0x3F));
            ++at;
        }
    }
    return utf8;
}

std::string utf8ToLatin1(const std::string& text)
{
    std::string latin1;
    latin1.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        char32_t value = byte;
        if (byte < 0x80) {
            ++at;
        } else if (const size_t length = utf8CharacterAt(text, at)) {
            // Strips the length marker from the lead byte: for two bytes the mask is 0xFF >> 3 =
            // 0x1F, so 0xC3 0xA4 gives 3, then 3 << 6 | 0x24 = 0xE4.
            value = byte & (0xFF >> (length + 1));
            for (size_t i = 1; i < length; ++i)
                value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
            at += length;
        } else {
            value = U'?';
            ++at;
        }
        // Line breaks and tabs count as control characters too.
        const bool control = value < 0x20 || (value >= 0x7F && value < 0xA0);
        latin1 += (control || value > 0xFF) ? '?' : char(value);
    }
    return latin1;
}
