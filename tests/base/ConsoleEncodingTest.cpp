// The console's encoding: the game's Latin-1 lines become UTF-8 for a UTF-8
// locale, and stay byte for byte as they are for any other.
#include <gtest/gtest.h>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <sstream>
#include "base/ConsoleEncoding.h"
#include "base/Latin1.h"
#include "support/CaptureStreams.h"

namespace {

// A byte of 0x80 or more that begins no well-formed UTF-8 sequence becomes two: 0xc0 | b >> 6,
// then 0x80 | b & 0x3f, so 0xe4 gives 0xc3 0xa4. A well-formed sequence goes through whole.
// Literals are split before a letter a to f, as in "\xfc" "fsumme", because a hex escape takes
// every hex digit after it.
TEST(Latin1ToUtf8, ConvertsTheGamesLettersAndPassesWhatIsUtf8Already)
{
    const struct {
        const char* what;
        std::string latin1;
        std::string utf8;
    } cases[] = {
        {"plain ASCII", "Spiel beendet!\n", "Spiel beendet!\n"},
        {"nothing", "", ""},
        {"umlauts", "Kein Tonger\xe4t gefunden: das Spiel l\xe4uft ohne Ton weiter.",
         "Kein Tonger\xc3\xa4t gefunden: das Spiel l\xc3\xa4uft ohne Ton weiter."},
        {"sharp s and capitals", "gro\xdf \xc4\xd6\xdc", "gro\xc3\x9f \xc3\x84\xc3\x96\xc3\x9c"},
        {"the ends of the range", "\x80\xa0\xbf\xc0\xff", "\xc2\x80\xc2\xa0\xc2\xbf\xc3\x80\xc3\xbf"},
        {"a letter at the very end", "Pr\xfc", "Pr\xc3\xbc"},
        // File and device names come from the system in UTF-8.
        {"a UTF-8 path inside a Latin-1 line", "Rekorddatei /home/j\xc3\xbcrgen ist unbrauchbar (Pr\xfc" "fsumme)",
         "Rekorddatei /home/j\xc3\xbcrgen ist unbrauchbar (Pr\xc3\xbc" "fsumme)"},
        {"three- and four-byte characters", "\xe2\x82\xac \xf0\x9f\x90\x8c", "\xe2\x82\xac \xf0\x9f\x90\x8c"},
        // What UTF-8 rules out is Latin-1.
        {"an overlong slash", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
        {"a character cut short", "\xe4\xb8z", "\xc3\xa4\xc2\xb8z"},
        {"a letter before a space", "\xe4 ", "\xc3\xa4 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(latin1ToUtf8(c.latin1), c.utf8) << c.what;
}

TEST(Utf8LineFilter, PassesOnWholeLinesAndWhatAFlushAsksFor)
{
    // Declared before the filter so that it outlives it: the filter still writes to this buffer
    // when it goes away.
    std::ostringstream console;
    // Optional, so that the test can end the filter early and look at what its destructor wrote.
    std::optional<Utf8LineFilter> filter(console.rdbuf());
    std::ostream stream(&*filter);

    // The first line goes out at its newline; the four bytes after it are held back, since no
    // newline or flush has followed.
    stream << "Runde 1: " << "00:42:17" << "\nL\xe4" "uft";
    EXPECT_EQ(console.str(), "Runde 1: 00:42:17\n") << "only finished lines before a flush";
    for (char c : std::string("\xfc" "ber\n"))
        stream.put(c);  // one byte at a time, as std::endl and put write
    EXPECT_EQ(console.str(), "Runde 1: 00:42:17\nL\xc3\xa4uft\xc3\xbc" "ber\n");

    stream << "Ton AN, gr\xf6\xdf" "er" << std::flush;
    EXPECT_EQ(console.str(), "Runde 1: 00:42:17\nL\xc3\xa4uft\xc3\xbc" "ber\nTon AN, gr\xc3\xb6\xc3\x9f" "er");

    // Neither a newline nor a flush follows, so only the filter's end can bring this text out. The
    // stream must not be written to after that, as its buffer is gone.
    stream << " und zu Ende";
    filter.reset();
    EXPECT_EQ(console.str(), "Runde 1: 00:42:17\nL\xc3\xa4uft\xc3\xbc" "ber\nTon AN, gr\xc3\xb6\xc3\x9f" "er und zu Ende")
        << "a filter going away passes on its rest";
}

TEST(ConsoleEncoding, FiltersBothStreamsForUtf8AndGivesThemBackUnchanged)
{
    const std::string line = "Eingabeger\xe4t getrennt.\n";
    const std::string utf8Line = "Eingabeger\xc3\xa4t getrennt.\n";
    for (const bool utf8 : {true, false}) {
        // Starts before the console and ends after it, so whatever the filters pass on lands in
        // the capture.
        CaptureStreams capture;
        std::optional<ConsoleEncoding> console(utf8);
        std::cout << line;
        std::cerr << line;
        // Ends the filtering halfway: the second pair of lines must come out as Latin-1 even when
        // the first pair was converted.
        console.reset();
        std::cout << line;
        std::cerr << line;
        const std::string whileFiltered = utf8 ? utf8Line : line;
        EXPECT_EQ(capture.stdoutText(), whileFiltered + line) << "utf8 " << utf8;
        EXPECT_EQ(capture.stderrText(), whileFiltered + line) << "utf8 " << utf8;
    }
}

// Sets a variable for the life of the guard; the one before comes back after.
class EnvironmentVariable {
public:
    // A null value unsets the variable. The old value is copied before the change, because setenv
    // may invalidate what getenv returned. The name is kept as a bare pointer and must outlive the
    // guard; string literals do.
    EnvironmentVariable(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name;
    // Empty when the variable was not set at all, which differs from being set to an empty string.
    std::optional<std::string> previous;
};

TEST(ConsoleEncoding, ReadsTheCharacterSetFromThePlayersLocaleAndLeavesTheProcessLocale)
{
    // A null entry means the variable is unset for that row.
    const struct {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},  // no locale: C
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, "C.UTF-8", "C", true},
        {"C", nullptr, "C.UTF-8", false},  // LC_ALL wins
        {"POSIX", nullptr, nullptr, false},
        {nullptr, nullptr, "xx_YY.UTF-8", false},  // a locale the machine lacks is C
    };
    // With a null locale setlocale only asks. The answer is copied because a later call may
    // overwrite the string it points to.
    const std::string processLocale = std::setlocale(LC_CTYPE, nullptr);
    for (const auto& c : cases) {
        // Sets or unsets all three, so the machine's own locale cannot decide a row. The guards
        // end with each pass, and the next row starts from the original environment.
        EnvironmentVariable lcAll("LC_ALL", c.lcAll), lcCtype("LC_CTYPE", c.lcCtype), lang("LANG", c.lang);
        // Null names are printed as a dash, since streaming a null char pointer is undefined.
        EXPECT_EQ(localeSpeaksUtf8(), c.utf8) << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-")
                                              << " " << (c.lang ? c.lang : "-");
        EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), processLocale);
    }
}

}  // namespace
