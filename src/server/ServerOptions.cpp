/*
 * Turns the command line into ServerOptions through a table that maps each option name to a
 * function that checks and stores its value. Parsing starts from the struct's defaults and stops
 * at the first error, which it returns as text instead of throwing. A request for help wins over
 * everything else. The default data folder and the help text are also made here.
 */
#include "server/ServerOptions.h"
#include <arpa/inet.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace {
// Accepts digits only, without sign or spaces, and leaves value untouched when it returns false.
bool parseNumber(const std::string& text, int smallest, int largest, int& value)
{
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9)
        return false;
    long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // "8080" grows as 8, 80, 808, 8080.
        number = number * 10 + (c - '0');
    }
    if (number < smallest || number > largest)
        return false;
    value = int(number);
    return true;
}
// Dotted IPv4 or an IPv6 address as the server names a peer.
bool isAddress(const std::string& text)
{
    // Room for an IPv6 address, the larger of the two forms. Only whether the text parses matters;
    // the bytes are dropped.
    unsigned char bytes[16];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}
}  // namespace

ParsedServerOptions parseServerOptions(const std::vector<std::string>& arguments)
{
    ParsedServerOptions parsed;
    ServerOptions& o = parsed.options;
    using Setter = std::function<bool(const std::string&)>;
    // field refers to a member of parsed.options, not to a local, so the returned function may
    // still write through it after this lambda has ended.
    auto number = [](int& field, int smallest, int largest) -> Setter {
        return [&field, smallest, largest](const std::string& v) { return parseNumber(v, smallest, largest, field); };
    };
    auto text = [](std::string& field) -> Setter {
        return [&field](const std::string& v) {
            // Stored before it is checked, as in the other text setters below. After an error the
            // options may therefore hold the refused value, and callers must look at error first.
            field = v;
            return !v.empty();
        };
    };
    // The ranges here are the only check on the numbers. An upper bound above 999999999 would have
    // no effect, since parseNumber refuses longer texts.
    const std::map<std::string, Setter> table = {
        {"--port", number(o.port, 0, 65535)},
        {"--adresse", text(o.address)},
        {"--daten", text(o.dataFolder)},
        {"--datenbank",
         [&o](const std::string& v) {
             o.databaseUrl = v;
             // rfind() with position 0 can only match at the start, so this tests for the prefix.
             return v.rfind("postgresql://", 0) == 0 || v.rfind("postgres://", 0) == 0;
         }},
        {"--spiel", text(o.gameFolder)},
        {"--arbeiter", number(o.verificationThreads, 1, 256)},
        {"--einsendungen", number(o.perMinute, 1, 1000000)},
        {"--warteschlange", number(o.queueCapacity, 1, 100000)},
        {"--verbindungen", number(o.connectionsPerAddress, 1, 100000)},
        {"--prueftakte", number(o.ticksPerMinute, 1000, 999999999)},
        {"--autoren", text(o.authorFolder)},
        {"--oeffentlich",
         [&o](const std::string& v) {
             o.publicUrl = v;
             const bool web = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
             // Limited to printable ASCII. Bytes from 128 up fail whether char is signed or not:
             // they are either negative or not below 127.
             return web && v.size() <= 200 && v.find_first_of(" \"'<>\\") == std::string::npos &&
                    std::all_of(v.begin(), v.end(), [](char c) { return c > ' ' && c < 127; });
         }},
        {"--proxy",
         [&o](const std::string& v) {
             o.trustedProxy = v;
             // Takes one literal address; a host name or a network range is refused.
             return isAddress(v);
         }},
    };
    // Searched through all arguments before any pair is read, so "--port x --help" prints the help
    // instead of an error. Even in the place of a value the word counts as a request for help.
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h") {
            parsed.help = true;
            return parsed;
        }
    // Every option takes one value: the arguments go in pairs.
    for (size_t i = 0; i < arguments.size(); i += 2) {
        // "--port 9000 --daten d" is read as two pairs. An option given twice keeps its later
        // value.
        auto found = table.find(arguments[i]);
        if (found == table.end()) {
            parsed.error = "Unbekannte Option: " + arguments[i];
            return parsed;
        }
        // Reached only with an odd number of arguments, at the last one.
        if (i + 1 >= arguments.size()) {
            parsed.error = "Option " + arguments[i] + " braucht einen Wert";
            return parsed;
        }
        if (!found->second(arguments[i + 1])) {
            parsed.error = "Ung\xc3\xbcltiger Wert f\xc3\xbcr " + arguments[i] + ": " + arguments[i + 1];
            return parsed;
        }
    }
    return parsed;
}

std::string defaultDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/kriechrennen-server";
    const char* home = std::getenv("HOME");
    // Without HOME the folder is relative to the current one, so main makes it absolute before
    // changing into the game folder.
    return std::string(home && home[0] ? home : ".") + "/.local/share/kriechrennen-server";
}

std::string serverHelp()
{
    // The defaults are written out here a second time and must be changed together with those in
    // ServerOptions. Literals are split where a hex escape is followed by a letter that is also a
    // hex digit, as in "f-Threads".
    return "Aufruf: kriechrennen-server [OPTION WERT]...\n"
           "Die Bestenliste des Kriechrennens: glaubt nur Runden, die sie selbst nachf\xc3\xa4hrt.\n"
           "\n"
           "  --port N            Port, Vorgabe 8080; 0 nimmt einen freien\n"
           "  --adresse A         Adresse, auf der gelauscht wird, Vorgabe 127.0.0.1\n"
           "  --daten DIR         Ordner der SQLite-Bestenliste, Vorgabe $XDG_DATA_HOME/kriechrennen-server\n"
           "  --datenbank URL     PostgreSQL (postgresql://...) statt SQLite\n"
           "  --spiel DIR         Spielordner mit den Strecken, Vorgabe der aktuelle Ordner\n"
           "  --arbeiter N        Pr\xc3\xbc" "f-Threads, Vorgabe einer je Kern\n"
           "  --einsendungen N    Einsendungen je Minute und Schl\xc3\xbcssel und je Adresse, Vorgabe 30\n"
           "  --warteschlange N   Rekorde, die auf die Pr\xc3\xbc" "fung warten d\xc3\xbcrfen, Vorgabe 32\n"
           "  --prueftakte N      nachgefahrene Takte (60 je Sekunde Spielzeit) je Minute und\n"
           "                      Schl\xc3\xbcssel und je Adresse, Vorgabe 180000\n"
           "  --verbindungen N    offene Verbindungen je Adresse, Vorgabe 32\n"
           "  --proxy A           der Proxy davor: seine Verbindungen z\xc3\xa4hlen nicht je Adresse,\n"
           "                      sein X-Forwarded-For nennt den Spieler\n"
           "  --autoren DIR       Ordner der Autorenrunden (STRECKE.krr), Vorgabe Autoren im Spielordner\n"
           "  --oeffentlich URL   die Adresse, die Spieler dem Spiel geben (Mitmachen auf den Seiten),\n"
           "                      Vorgabe die, auf der gelauscht wird\n"
           "  --help, -h          diese Hilfe\n";
}
