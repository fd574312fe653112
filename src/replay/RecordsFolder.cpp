/*
 * Works out where a level's record lives. The lookup parameter lets a caller supply the
 * environment; the overload without it uses the real one.
 */
#include "replay/RecordsFolder.h"
#include <cstdio>
#include <cstdlib>

namespace {

bool usable(const char* value) { return value != nullptr && value[0] == '/'; }

}  // namespace

std::string recordsFolder(const std::function<const char*(const char*)>& lookup)
{
    if (const char* dataHome = lookup("XDG_DATA_HOME"); usable(dataHome))
        return std::string(dataHome) + "/kriechrennen";
    if (const char* home = lookup("HOME"); usable(home))
        return std::string(home) + "/.local/share/kriechrennen";
    return "";
}

std::string recordsFolder()
{
    return recordsFolder([](const char* name) -> const char* { return std::getenv(name); });
}

std::string recordFileName(const std::string& scenePath, uint64_t levelFingerprint)
{
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
    // kept.
    std::string base = scenePath.substr(scenePath.find_last_of('/') + 1);
    // A leading dot is part of the name, not an extension.
    if (const auto dot = base.rfind('.'); dot != std::string::npos && dot > 0)
        base.erase(dot);
    // Sixteen digits and the terminator; fingerprint 42 becomes 000000000000002a.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(levelFingerprint));
    return base + "-" + hex + ".rekord";
}
