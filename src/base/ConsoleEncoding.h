#pragma once
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

// Whether the player's locale (LC_ALL, LC_CTYPE or LANG) writes UTF-8. Leaves
// the process's locale as it found it.
bool localeSpeaksUtf8();

// Passes what is written on to `target` a line at a time, in UTF-8
// (latin1ToUtf8). A flush passes on what has come so far.
class Utf8LineFilter : public std::streambuf {
public:
    explicit Utf8LineFilter(std::streambuf* target) : target(target) {}
    ~Utf8LineFilter() override;
    Utf8LineFilter(const Utf8LineFilter&) = delete;
    Utf8LineFilter& operator=(const Utf8LineFilter&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Converts and writes the pending bytes up to `end`; false when the target refuses them.
    bool passOn(size_t end);
    bool passOnFinishedLines();

    std::streambuf* target;
    std::string pending;
};

// For as long as it lives, std::cout and std::cerr write in the player's
// encoding: through a Utf8LineFilter when the locale speaks UTF-8, untouched
// (the game's Latin-1 bytes) otherwise.
class ConsoleEncoding {
public:
    ConsoleEncoding() : ConsoleEncoding(localeSpeaksUtf8()) {}
    explicit ConsoleEncoding(bool utf8);
    ConsoleEncoding(const ConsoleEncoding&) = delete;
    ConsoleEncoding& operator=(const ConsoleEncoding&) = delete;

private:
    // A stream's own buffer behind the filter, given back when this goes away.
    class Filtered {
    public:
        explicit Filtered(std::ostream& stream);
        ~Filtered();
        Filtered(const Filtered&) = delete;
        Filtered& operator=(const Filtered&) = delete;

    private:
        std::ostream& stream;
        std::streambuf* original;
        Utf8LineFilter filter;
    };
    std::optional<Filtered> out;
    std::optional<Filtered> err;
};
