/*
 * Turns the text of a level's facts file into a LevelFacts, or into a German sentence that names
 * the file and the reason. The bytes go through parse, which picks a branch by each line's key and
 * afterwards checks what only the whole file can show. A rejected line or file is thrown as a
 * LevelLineFault and turned into the problem text in parseLevelFacts, so a half-filled LevelFacts
 * is never handed out. Reading from disk only adds the file errors before the same path.
 */
#include "scene/LevelFacts.h"
#include <cmath>
#include "base/FileBytes.h"
#include "scene/LevelLines.h"

namespace {

constexpr size_t largestFile = 64 << 10;
constexpr float farthest = 1e4f;  // no level reaches further from the origin
constexpr size_t fewestGates = 2;
constexpr size_t mostGates = 16;
constexpr size_t longestName = 20;
constexpr float shortestGate = 0.5f;

bool nameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::string readName(std::string_view line, size_t lineNumber)
{
    // "name " followed by the CR leaves an empty view here and is refused below.
    std::string_view name = line.substr(line.find(' ') + 1);
    name.remove_suffix(1);  // the CR
    if (name.empty() || name.size() > longestName)
        throw LevelLineFault{lineNumber, "Name leer oder zu lang"};
    // A space is no name character, so a second word on the line is refused as well.
    for (char c : name)
        if (!nameCharacter(c))
            throw LevelLineFault{lineNumber, "Name mit fremdem Zeichen"};
    return std::string(name);
}

GateLine readGate(std::string_view line, size_t lineNumber)
{
    float v[5];
    readLevelValues(line, lineNumber, 5, farthest, v);
    GateLine gate{Vec2(v[0], v[1]), Vec2(v[2], v[3]), v[4]};
    // gateCrossing divides by the squared length of a -> b, so the two ends must not coincide.
    if (glm::distance(gate.a, gate.b) < shortestGate)
        throw LevelLineFault{lineNumber, "Linie ohne Breite"};
    return gate;
}

// Each key but "tor" once.
struct Seen {
    bool name = false, finish = false, sun = false, heading = false, medals = false;
};

void once(bool& seen, size_t lineNumber)
{
    if (seen)
        throw LevelLineFault{lineNumber, "doppelte Zeile"};
    seen = true;
}

LevelFacts parse(const std::string& bytes)
{
    LevelFacts facts;
    Seen seen;
    forEachLevelLine(bytes, [&](std::string_view key, std::string_view line, size_t lineNumber) {
        if (key == "name") {
            once(seen.name, lineNumber);
            facts.name = readName(line, lineNumber);
        } else if (key == "ziel") {
            once(seen.finish, lineNumber);
            facts.finish = readGate(line, lineNumber);
        } else if (key == "tor") {
            // Checked before the line is read: the 17th "tor" is refused under its own line
            // number.
            if (facts.gates.size() == mostGates)
                throw LevelLineFault{lineNumber, "zu viele Tore"};
            facts.gates.push_back(readGate(line, lineNumber));
        } else if (key == "sonne") {
            once(seen.sun, lineNumber);
            float v[3];
            readLevelValues(line, lineNumber, 3, farthest, v);
            // All three limits are strict, and near must lie below far: 75 70 288 passes, 75 70 70
            // does not. The negated form would also refuse a NaN.
            if (!(v[0] > 1.0f && v[0] < 179.0f) || !(v[1] > 0.0f) || !(v[2] > v[1]))
                throw LevelLineFault{lineNumber, "Sonne unm\xf6glich"};
            facts.sunFieldOfViewDegrees = v[0];
            facts.sunNear = v[1];
            facts.sunFar = v[2];
        } else if (key == "kurs") {
            once(seen.heading, lineNumber);
            readLevelValues(line, lineNumber, 1, 360.0f, &facts.snailHeadingOffsetDegrees);
        } else if (key == "medaillen") {
            once(seen.medals, lineNumber);
            float v[3];
            readLevelValues(line, lineNumber, 3, 1000.0f, v);
            // medalFor tests gold, silver, bronze in this order and takes the first that fits, so
            // equal steps would make the later medal unreachable. Gold may be 0; 5 15 15 is
            // refused.
            if (!(v[0] >= 0.0f && v[1] > v[0] && v[2] > v[1]))
                throw LevelLineFault{lineNumber, "Medaillen nicht steigend"};
            facts.medals = {v[0], v[1], v[2]};
        } else {
            throw LevelLineFault{lineNumber, "unbekannte Zeile"};
        }
    });
    // "medaillen" is not in this list: without it the defaults of MedalSteps stay. The first
    // missing key in this order is the one reported.
    const struct {
        bool seen;
        const char* missing;
    } required[] = {{seen.name, "kein Name"}, {seen.finish, "keine Ziellinie"}, {seen.sun, "keine Sonne"},
                    {seen.heading, "kein Kurs"}};
    for (const auto& item : required)
        if (!item.seen)
            throw LevelLineFault{0, item.missing};
    if (facts.gates.size() < fewestGates)
        throw LevelLineFault{0, "zu wenige Tore"};
    return facts;
}

LevelFactsRead refused(const std::string& path, const std::string& why)
{
    return {std::nullopt, "Streckendaten " + path + " " + why};
}

}  // namespace

std::string levelFactsPathFor(const std::string& scenePath) { return besideScene(scenePath, ".strecke"); }

LevelFactsRead parseLevelFacts(const std::string& bytes, const std::string& path)
{
    try {
        return {parse(bytes), ""};
    } catch (const LevelLineFault& fault) {
        return refused(path, "unbrauchbar (" + describeFault(fault) + ")");
    }
}

LevelFactsRead readLevelFacts(const std::string& path)
{
    std::string bytes;
    switch (readFileBytes(path, largestFile, bytes)) {
    case FileRead::Ok:
        return parseLevelFacts(bytes, path);
    case FileRead::Missing:
        return refused(path, "fehlen");
    case FileRead::TooLarge:
        return refused(path, "zu gross");
    case FileRead::Unreadable:
        // Leaves the switch for the return below it.
        break;
    }
    return refused(path, "nicht lesbar");
}
