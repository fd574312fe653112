#include "rescue/TrackLineFile.h"
#include <cmath>
#include <fstream>
#include <iterator>
#include "scene/LineRules.h"

namespace {

constexpr size_t longestLine = 99;        // CR included, as in the other level files
constexpr std::streamoff largestFile = 4 << 20;
constexpr size_t fewestPoints = 3;
constexpr size_t mostPoints = 100000;
constexpr float farthest = 1e4f;          // no level reaches further from the origin
constexpr float shortestStep = 1e-3f;     // neighbours closer than this give no direction

// A damaged line, with what is wrong with it.
struct Fault {
    size_t lineNumber;
    std::string what;
};

bool usable(float value) { return std::isfinite(value) && std::fabs(value) <= farthest; }

TrackLineRead withoutRescue(const std::string& path, const std::string& why)
{
    return {std::nullopt, "Mittellinie " + path + " " + why + ": Spiel ohne Rettung."};
}

// Reads the values of one "key v1 v2 ..." line; the key is one letter.
void readValues(std::string_view line, size_t lineNumber, int count, float* out)
{
    double values[3] = {};
    try {
        readNumbers(line, 2, count, "", values);
    } catch (const char*) {
        throw Fault{lineNumber, "Zahl unlesbar"};
    }
    for (int i = 0; i < count; ++i) {
        out[i] = float(values[i]);
        if (!usable(out[i]))
            throw Fault{lineNumber, "Wert ausserhalb"};
    }
}

TrackLine parse(const std::string& bytes)
{
    TrackLine line;
    bool widthSeen = false;
    size_t start = 0;
    for (size_t lineNumber = 1; start < bytes.size(); ++lineNumber) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string_view text(bytes.data() + start, end - start);
        start = end + 1;
        if (text.size() > longestLine)
            throw Fault{lineNumber, "Zeile zu lang"};
        // Without its CR the last value would lose its final digit.
        if (text.empty() || text.back() != '\r')
            throw Fault{lineNumber, "Zeile ohne CR LF"};
        if (text[0] == '#')
            continue;
        if (text.size() < 2 || text[1] != ' ')
            throw Fault{lineNumber, "unbekannte Zeile"};
        if (text[0] == 'w') {
            readValues(text, lineNumber, 1, &line.halfWidth);
            widthSeen = true;
        } else if (text[0] == 'p') {
            if (line.points.size() == mostPoints)
                throw Fault{lineNumber, "zu viele Punkte"};
            float p[3];
            readValues(text, lineNumber, 3, p);
            line.points.emplace_back(p[0], p[1], p[2]);
        } else {
            throw Fault{lineNumber, "unbekannte Zeile"};
        }
    }
    if (!widthSeen || !(line.halfWidth > 0.0f))
        throw Fault{0, "keine Breite"};
    if (line.points.size() < fewestPoints)
        throw Fault{0, "zu wenige Punkte"};
    for (int i = 0; i < line.size(); ++i)
        if (glm::distance(Vec2(line.at(i)), Vec2(line.at(i + 1))) < shortestStep)
            throw Fault{0, "Punkt " + std::to_string(i + 1) + " doppelt"};
    return line;
}

}  // namespace

std::string trackLinePathFor(const std::string& scenePath)
{
    const std::string extension = ".scene";
    if (scenePath.size() >= extension.size() &&
        scenePath.compare(scenePath.size() - extension.size(), extension.size(), extension) == 0)
        return scenePath.substr(0, scenePath.size() - extension.size()) + ".centre";
    return scenePath + ".centre";
}

TrackLineRead readTrackLine(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        TrackLineRead none = withoutRescue(path, "fehlt");
        none.missing = true;
        return none;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || size > largestFile)
        return withoutRescue(path, "zu gross");
    file.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!file.read(bytes.data(), size))
        return withoutRescue(path, "nicht lesbar");
    try {
        return {parse(bytes), ""};
    } catch (const Fault& fault) {
        const std::string where = fault.lineNumber ? "Zeile " + std::to_string(fault.lineNumber) + ": " : "";
        return withoutRescue(path, "unbrauchbar (" + where + fault.what + ")");
    }
}
