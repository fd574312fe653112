/*
 * Turns the argument list into CommandLineOptions by looking each name up in one table, whose rows
 * also supply the lines of the help text. parseCommandLine separates name and value, the row's
 * function checks and stores the value, and the finished set is then tested for options that
 * exclude each other. Failures come back as false with a message in error. A new option needs a
 * row in the table and a place in the synopsis, which is written out by hand.
 */
#include "game/CommandLine.h"
#include <cerrno>
#include <cstdlib>
#include <vector>
#include "base/OptionHelp.h"

namespace {

// A long, to compare directly with what strtol returns; the limit also keeps the later cast to int
// lossless.
constexpr long maxFps = 1000;

// One option: its name, the name of the value that follows it (null when
// none does), its line in --help, and how it is taken. apply returns false
// with a message when the value does not fit.
struct OptionRow {
    const char* name;
    const char* valueName;
    const char* help;
    // A plain function pointer, so the lambdas in the table can capture nothing. An option without
    // a value gets an empty string.
    bool (*apply)(CommandLineOptions& options, const std::string& value, std::string& error);
};

// Refuses only an empty name, as "--record=" gives, and then leaves target as it was. Whether the
// file exists or can be opened is not tested here.
bool takePath(std::string& target, const char* name, const std::string& value, std::string& error)
{
    if (value.empty()) {
        error = std::string("Die Option ") + name + " braucht einen Dateinamen.";
        return false;
    }
    target = value;
    return true;
}

// The order here is the order in --help. Literals such as "h\xf6" "chstens" are split because a
// hex escape runs on through every hex digit, and the c would become part of it.
const OptionRow optionRows[] = {
    {"--fps", "N", "h\xf6" "chstens N Bilder in der Sekunde; 0: so viele es gehen, ohne VSync",
     [](CommandLineOptions& options, const std::string& value, std::string& error) {
         // strtol reports overflow through errno but does not clear it on success, so an old error
         // would otherwise reject a good number.
         errno = 0;
         char* end = nullptr;
         const long fps = std::strtol(value.c_str(), &end, 10);
         // "30x" leaves end at the x and fails. An empty value leaves end on the terminator, hence
         // its own test. "-1" is refused too, so vsyncFps is reached only by leaving the option
         // out.
         if (value.empty() || *end != '\0' || errno != 0 || fps < 0 || fps > maxFps) {
             error = "Die Option --fps braucht eine ganze Zahl von 0 bis " + std::to_string(maxFps) + ", nicht \"" +
                     value + "\".";
             return false;
         }
         options.fps = int(fps);
         return true;
     }},
    {"--record", "DATEI", "die Fahrt aufzeichnen, beim Beenden in DATEI",
     [](CommandLineOptions& options, const std::string& value, std::string& error) {
         return takePath(options.recordPath, "--record", value, error);
     }},
    {"--replay", "DATEI", "eine aufgezeichnete Fahrt abspielen (auf ihrer eigenen Strecke)",
     [](CommandLineOptions& options, const std::string& value, std::string& error) {
         return takePath(options.replayPath, "--replay", value, error);
     }},
    {"--verify", "DATEI", "eine aufgezeichnete Fahrt ohne Fenster nachfahren und pr\xfc" "fen",
     [](CommandLineOptions& options, const std::string& value, std::string& error) {
         return takePath(options.verifyPath, "--verify", value, error);
     }},
    {"--geist", "DATEI", "gegen die Runde dieser Rekorddatei fahren (etwa von der Bestenliste geladen)",
     [](CommandLineOptions& options, const std::string& value, std::string& error) {
         return takePath(options.ghostPath, "--geist", value, error);
     }},
    {"--strecke", "NAME", "auf dieser Strecke fahren (ihr Name oder ihre Datei, siehe --strecken)",
     [](CommandLineOptions& options, const std::string& value, std::string& error) {
         if (value.empty()) {
             error = "Die Option --strecke braucht den Namen einer Strecke.";
             return false;
         }
         // Only the text is kept; no track is looked up and scenePath keeps its value.
         options.trackName = value;
         return true;
     }},
    {"--bestenliste", "URL", "Rekorde mit der Bestenliste unter dieser Adresse teilen",
     [](CommandLineOptions& options, const std::string& value, std::string& error) {
         if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
             error = "Die Option --bestenliste braucht eine Adresse mit http:// oder https://, nicht \"" + value + "\".";
             return false;
         }
         options.leaderboardUrl = value;
         return true;
     }},
    {"--name", "NAME", "der Name, unter dem Rekorde in die Bestenliste gehen",
     [](CommandLineOptions& options, const std::string& value, std::string& error) {
         if (value.empty()) {
             error = "Die Option --name braucht einen Namen.";
             return false;
         }
         options.playerName = value;
         return true;
     }},
    {"--senden", nullptr, "auch die Rekorde von --replay und --verify an die Bestenliste senden",
     [](CommandLineOptions& options, const std::string&, std::string&) {
         options.sendReplayed = true;
         return true;
     }},
    {"--strecken", nullptr, "alle Strecken mit ihren Rekorden nennen und enden",
     [](CommandLineOptions& options, const std::string&, std::string&) {
         options.listTracks = true;
         return true;
     }},
    {"--no-records", nullptr, "ohne Rekorde spielen: keine lesen, keine schreiben",
     [](CommandLineOptions& options, const std::string&, std::string&) {
         options.noRecords = true;
         return true;
     }},
    {"--help", nullptr, "diese Hilfe zeigen und enden",
     [](CommandLineOptions& options, const std::string&, std::string&) {
         options.showHelp = true;
         return true;
     }},
};

// Matches whole names only and returns null for an unknown one. The row belongs to the static
// table, so the caller never frees it.
const OptionRow* findRow(const std::string& name)
{
    if (name == "-h")
        return findRow("--help");
    for (const OptionRow& row : optionRows)
        if (name == row.name)
            return &row;
    return nullptr;
}

// Options that cannot go together.
bool checkCombination(const CommandLineOptions& options, std::string& error)
{
    // Each test adds 0 or 1, so 2 means both files were given.
    const int sources = !options.replayPath.empty() + !options.verifyPath.empty();
    if (sources > 1) {
        error = "--replay und --verify gehen nicht zusammen.";
        return false;
    }
    if (sources > 0 && !options.recordPath.empty()) {
        error = "Eine Wiederholung l\xe4" "sst sich nicht aufzeichnen: --record geht nicht mit --replay oder --verify.";
        return false;
    }
    if (!options.verifyPath.empty() && !options.ghostPath.empty()) {
        error = "Ein Geist braucht ein Fenster: --geist geht nicht mit --verify.";
        return false;
    }
    return true;
}

}  // namespace

// Fills options while reading, so after false they may hold the arguments before the mistake. A
// repeated option overwrites its earlier value.
bool parseCommandLine(int argc, const char* const* argv, CommandLineOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        // Both "--fps 30" and "--fps=30".
        const size_t equals = name.find('=');
        // Splits at the first '=' only: "--record=a=b" gives the value "a=b". hasValue marks
        // "--fps=" as having a value, though an empty one, so the next argument is not taken in
        // its place.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }
        const OptionRow* row = findRow(name);
        if (!row) {
            error = "Unbekannte Option \"" + name + "\".";
            return false;
        }
        const bool takesValue = row->valueName != nullptr;
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) {
                error = "Nach " + name + " fehlt der Wert.";
                return false;
            }
            // Takes the next argument whatever it looks like, even one starting with "--", and
            // steps over it so the loop does not read it as an option.
            value = argv[++i];
        } else if (!takesValue && hasValue) {
            error = "Die Option " + name + " nimmt keinen Wert.";
            return false;
        }
        // Arguments apply from left to right: a mistake before --help still fails, one after it is
        // never read.
        if (!row->apply(options, value, error))
            return false;
        // Help is asked for: what else the line says does not matter.
        if (options.showHelp)
            return true;
    }
    // Checked once all arguments are in, so the order of two conflicting options makes no
    // difference.
    return checkCombination(options, error);
}

std::string commandLineUsage()
{
    return "Aufruf: kriechrennen [--fps N] [--record DATEI | --replay DATEI | --verify DATEI] [--no-records] "
           "[--geist DATEI] "
           "[--strecke NAME] [--strecken] [--bestenliste URL] [--name NAME] [--senden] [--help]";
}

std::string commandLineHelp()
{
    std::vector<OptionHelp> rows;
    // An option without a value passes an empty value name instead of null.
    for (const OptionRow& row : optionRows)
        rows.push_back({row.name, row.valueName ? row.valueName : "", row.help});
    return optionHelpText(commandLineUsage(), rows) +
           "\nOhne Optionen beginnt das Rennen auf der ersten Strecke. Anleitung siehe doc/doku.pdf\n";
}
