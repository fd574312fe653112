#include "scene/LineRules.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>

namespace {

// One stream for every extraction: building a stream per value costs more than
// reading the value.
std::istringstream& extractionStream(std::string_view text)
{
    thread_local std::istringstream stream;
    stream.str(std::string(text));
    stream.clear();
    return stream;
}

}  // namespace

bool lineHasKey(std::string_view line, std::string_view key)
{
    return line.substr(0, key.size()) == key;
}

std::string_view textBetween(std::string_view line, size_t from, size_t to)
{
    // A line that ends right after its key leaves from past to; that is an empty
    // value, not a negative length.
    to = std::min(to, line.size());
    if (from >= to)
        return {};
    return line.substr(from, to - from);
}

void readNumbers(std::string_view line, size_t pos, int count,
                 const char* missingSeparatorMessage, double* out)
{
    for (int i = 0; i < count; ++i) {
        size_t end;
        if (i < count - 1) {
            end = line.find(' ', pos);
            if (end == std::string_view::npos)
                throw missingSeparatorMessage;
        } else {
            end = line.empty() ? 0 : line.size() - 1;
        }
        if (!extractNumber(textBetween(line, pos, end), out[i]))
            throw "Unable to read Value";
        pos = end + 1;
    }
}

std::string_view firstWord(std::string_view line, size_t pos)
{
    std::string_view word = textBetween(line, pos, line.find(' ', pos));
    size_t cr = word.find('\r', 1);
    if (cr != std::string_view::npos)
        word = word.substr(0, cr);
    return word;
}

bool extractNumber(std::string_view text, double& out)
{
    std::istringstream& stream = extractionStream(text);
    double value = 0.0;
    if (!(stream >> value))
        return false;
    // Converting a double beyond the float range to float is undefined.
    if (std::fabs(value) > FLT_MAX)
        return false;
    out = value;
    return true;
}

bool extractInteger(std::string_view text, int32_t& out)
{
    std::istringstream& stream = extractionStream(text);
    int32_t value = 0;
    if (!(stream >> value))
        return false;
    out = value;
    return true;
}
