/*
 * Turns the console's Latin-1 output into UTF-8 by placing a filter between a stream and its own
 * buffer. Bytes collect in pending until a newline, a flush or the filter's end sends them through
 * passOn, which converts and writes them. ConsoleEncoding installs the filters when told the
 * console speaks UTF-8, and its Filtered members give the original buffers back.
 */
#include "base/ConsoleEncoding.h"
#include <langinfo.h>
#include <clocale>
#include <cstring>
#include <iostream>
#include "base/Latin1.h"

bool localeSpeaksUtf8()
{
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because the next setlocale call may overwrite the returned string.
    const std::string previous = current ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "")) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}

Utf8LineFilter::~Utf8LineFilter()
{
    passOn(pending.size());
}

Utf8LineFilter::int_type Utf8LineFilter::overflow(int_type c)
{
    // An eof argument carries no character to store; not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    pending += traits_type::to_char_type(c);
    if (c == '\n' && !passOnFinishedLines())
        return traits_type::eof();
    return c;
}

std::streamsize Utf8LineFilter::xsputn(const char* text, std::streamsize count)
{
    pending.append(text, size_t(count));
    return passOnFinishedLines() ? count : 0;
}

int Utf8LineFilter::sync()
{
    return passOn(pending.size()) && target->pubsync() == 0 ? 0 : -1;
}

bool Utf8LineFilter::passOnFinishedLines()
{
    const size_t lastNewline = pending.rfind('\n');
    return lastNewline == std::string::npos || passOn(lastNewline + 1);
}

bool Utf8LineFilter::passOn(size_t end)
{
    if (end == 0)
        return true;
    const std::string utf8 = latin1ToUtf8(pending.substr(0, end));
    // Erased before the write, so text the target refuses is dropped, not repeated.
    pending.erase(0, end);
    return target->sputn(utf8.data(), std::streamsize(utf8.size())) == std::streamsize(utf8.size());
}

ConsoleEncoding::ConsoleEncoding(bool utf8)
{
    if (!utf8)
        return;
    out.emplace(std::cout);
    err.emplace(std::cerr);
}

ConsoleEncoding::Filtered::Filtered(std::ostream& stream) : stream(stream), original(stream.rdbuf()), filter(original)
{
    stream.rdbuf(&filter);
}

ConsoleEncoding::Filtered::~Filtered()
{
    // Must come before the buffer is swapped back, while flushing still reaches the filter.
    stream.flush();
    stream.rdbuf(original);
}
