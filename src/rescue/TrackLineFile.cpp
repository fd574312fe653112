/*
 * Turns a centre-line file into a track line, or into a console line that says why there is none.
 * The bytes are loaded whole, parse fills the line from them and then judges it as a whole. A
 * fault in either step travels as a LevelLineFault to readTrackLine, which turns it into the
 * problem text.
 */
#include "rescue/TrackLineFile.h"
#include <cmath>
#include "base/FileBytes.h"
#include "scene/LevelLines.h"

namespace {

constexpr size_t largestFile = 4 << 20;
constexpr size_t fewestPoints = 3;
constexpr size_t mostPoints = 100000;
constexpr float farthest = 1e4f;       // no level reaches further from the origin
constexpr float shortestStep = 1e-3f;  // neighbours closer than this give no direction

TrackLineRead withoutRescue(const std::string& path, const std::string& why)
{
    return {std::nullopt, "Mittellinie " + path + " " + why + ": Spiel ohne Rettung."};
}

TrackLine parse(const std::string& bytes)
{
    TrackLine line;
    bool widthSeen = false;
    forEachLevelLine(bytes, [&](std::string_view key, std::string_view text, size_t lineNumber) {
        if (key == "w") {
            // This bounds only the magnitude, so zero or a negative width gets through here and is
            // refused after the last line. A repeated "w" overwrites the earlier one.
            readLevelValues(text, lineNumber, 1, farthest, &line.halfWidth);
            widthSeen = true;
        } else if (key == "p") {
            if (line.points.size() == mostPoints)
                throw LevelLineFault{lineNumber, "zu viele Punkte"};
            float p[3];
            readLevelValues(text, lineNumber, 3, farthest, p);
            line.points.emplace_back(p[0], p[1], p[2]);
        } else {
            throw LevelLineFault{lineNumber, "unbekannte Zeile"};
        }
    });
    if (!widthSeen || !(line.halfWidth > 0.0f))
        throw LevelLineFault{0, "keine Breite"};
    if (line.points.size() < fewestPoints)
        throw LevelLineFault{0, "zu wenige Punkte"};
    // The index wraps, so the last point is also compared with the first: a file that closes the
    // loop by repeating its first point is refused. Heights are ignored, because direction and
    // project divide by the length in the plane.
    for (int i = 0; i < line.size(); ++i)
        if (glm::distance(Vec2(line.at(i)), Vec2(line.at(i + 1))) < shortestStep)
            throw LevelLineFault{0, "Punkt " + std::to_string(i + 1) + " doppelt"};
    return line;
}

}  // namespace

std::string trackLinePathFor(const std::string& scenePath) { return besideScene(scenePath, ".centre"); }

TrackLineRead readTrackLine(const std::string& path)
{
    std::string bytes;
    switch (readFileBytes(path, largestFile, bytes)) {
    case FileRead::Ok:
        break;
    case FileRead::Missing: {
        TrackLineRead none = withoutRescue(path, "fehlt");
        none.missing = true;
        return none;
    }
    case FileRead::TooLarge:
        return withoutRescue(path, "zu gross");
    case FileRead::Unreadable:
        return withoutRescue(path, "nicht lesbar");
    }
    try {
        return {parse(bytes), ""};
    } catch (const LevelLineFault& fault) {
        return withoutRescue(path, "unbrauchbar (" + describeFault(fault) + ")");
    }
}
