/*
 * Replaces five characters by HTML entities in a single pass, so an ampersand it writes is not
 * escaped again: a&b becomes a&amp;b.
 */
#include "server/HtmlText.h"

std::string htmlEscaped(const std::string& text)
{
    std::string safe;
    safe.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': safe += "&amp;"; break;
        case '<': safe += "&lt;"; break;
        case '>': safe += "&gt;"; break;
        case '"': safe += "&quot;"; break;
        case '\'': safe += "&#39;"; break;
        default: safe += c; break;
        }
    }
    return safe;
}
