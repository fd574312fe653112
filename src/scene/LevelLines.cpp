/*
 * Splits a level file into checked lines and turns their values into floats, so that the readers
 * built on it share one set of rules. forEachLevelLine vouches for the key, the space and the CR,
 * and readLevelValues relies on these when it looks for its numbers. Faults of either leave as
 * LevelLineFault, which describeFault puts into words.
 */
#include "scene/LevelLines.h"
#include <cmath>
#include "scene/LineRules.h"

namespace {

constexpr size_t longestLine = 99;  // CR included, as in the other level files
constexpr int mostValues = 8;

}  // namespace

void forEachLevelLine(const std::string& bytes,
                      const std::function<void(std::string_view key, std::string_view line, size_t lineNumber)>& visit)
{
    size_t start = 0;
    for (size_t lineNumber = 1; start < bytes.size(); ++lineNumber) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string_view text(bytes.data() + start, end - start);
        start = end + 1;
        if (text.size() > longestLine)
            throw LevelLineFault{lineNumber, "Zeile zu lang"};
        // Without its CR the last value would lose its final digit.
        if (text.empty() || text.back() != '\r')
            throw LevelLineFault{lineNumber, "Zeile ohne CR LF"};
        // Comments are skipped only after the length and CR checks, so they must keep those rules
        // too. A blank line is no comment and is refused below for having no key.
        if (text[0] == '#')
            continue;
        const size_t space = text.find(' ');
        if (space == 0 || space == std::string_view::npos)
            throw LevelLineFault{lineNumber, "unbekannte Zeile"};
        visit(text.substr(0, space), text, lineNumber);
    }
}

void readLevelValues(std::string_view line, size_t lineNumber, int count, float farthest, float* out)
{
    double values[mostValues] = {};
    // The count is checked before anything is read, because readNumbers writes that many values
    // into the fixed array.
    if (count < 1 || count > mostValues)
        throw LevelLineFault{lineNumber, "Zahl unlesbar"};
    try {
        // In "w 3.5\r" reading starts at 2 and stops before the CR at 5, leaving "3.5".
        readNumbers(line, line.find(' ') + 1, count, "", values);
    } catch (const char*) {
        throw LevelLineFault{lineNumber, "Zahl unlesbar"};
    }
    for (int i = 0; i < count; ++i) {
        out[i] = float(values[i]);
        if (!std::isfinite(out[i]) || std::fabs(out[i]) > farthest)
            throw LevelLineFault{lineNumber, "Wert ausserhalb"};
    }
}

std::string describeFault(const LevelLineFault& fault)
{
    const std::string where = fault.lineNumber ? "Zeile " + std::to_string(fault.lineNumber) + ": " : "";
    return where + fault.what;
}

std::string besideScene(const std::string& scenePath, const std::string& extension)
{
    const std::string sceneExtension = ".scene";
    // The size test comes first, since the unsigned subtraction would wrap for a shorter path.
    // Without the ending, the extension is simply appended.
    if (scenePath.size() >= sceneExtension.size() &&
        scenePath.compare(scenePath.size() - sceneExtension.size(), sceneExtension.size(), sceneExtension) == 0)
        return scenePath.substr(0, scenePath.size() - sceneExtension.size()) + extension;
    return scenePath + extension;
}
