#include "server/ServerOptions.h"
#include <cstdlib>
#include <functional>
#include <map>

namespace {
bool parseNumber(const std::string& text, int smallest, int largest, int& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number < smallest || number > largest)
        return false;
    value = int(number);
    return true;
}
}  // namespace

ParsedServerOptions parseServerOptions(const std::vector<std::string>& arguments)
{
    ParsedServerOptions parsed;
    ServerOptions& o = parsed.options;
    using Setter = std::function<bool(const std::string&)>;
    auto number = [](int& field, int smallest, int largest) -> Setter {
        return [&field, smallest, largest](const std::string& v) { return parseNumber(v, smallest, largest, field); };
    };
    auto text = [](std::string& field) -> Setter {
        return [&field](const std::string& v) {
            field = v;
            return !v.empty();
        };
    };
    const std::map<std::string, Setter> table = {
        {"--port", number(o.port, 0, 65535)},
        {"--adresse", text(o.address)},
        {"--daten", text(o.dataFolder)},
        {"--datenbank",
         [&o](const std::string& v) {
             o.databaseUrl = v;
             return v.rfind("postgresql://", 0) == 0 || v.rfind("postgres://", 0) == 0;
         }},
        {"--spiel", text(o.gameFolder)},
        {"--arbeiter", number(o.verificationThreads, 1, 256)},
        {"--einsendungen", number(o.perMinute, 1, 1000000)},
        {"--warteschlange", number(o.queueCapacity, 1, 100000)},
    };
    // Every option takes one value: the arguments go in pairs.
    for (size_t i = 0; i < arguments.size(); i += 2) {
        auto found = table.find(arguments[i]);
        if (found == table.end()) {
            parsed.error = "Unbekannte Option: " + arguments[i];
            return parsed;
        }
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
    return std::string(home && home[0] ? home : ".") + "/.local/share/kriechrennen-server";
}
