#include "scene/LineRules.h"
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <type_traits>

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

// Digits with an optional minus before them and, where a fraction is allowed,
// a point and more digits after them: the forms the level generator writes.
bool isPlainDecimal(std::string_view text, bool fraction)
{
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const auto digits = [&] {
        const size_t first = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at > first;
    };
    if (!digits())
        return false;
    if (fraction && at < text.size() && text[at] == '.') {
        ++at;
        if (!digits())
            return false;
    }
    return at == text.size();
}

// A plain decimal read directly. The stream would take the same characters and
// round them to the same value (both round correctly), at ten times the cost;
// every other form, and a value out of range, is still the stream's to judge.
template <typename Number>
bool readPlainDecimal(std::string_view text, Number& out)
{
    if (!isPlainDecimal(text, std::is_floating_point_v<Number>))
        return false;
    Number value{};
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    out = value;
    return true;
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
    double value = 0.0;
    if (!readPlainDecimal(text, value)) {
        std::istringstream& stream = extractionStream(text);
        if (!(stream >> value))
            return false;
    }
    // Converting a double beyond the float range to float is undefined.
    if (std::fabs(value) > FLT_MAX)
        return false;
    out = value;
    return true;
}

bool extractInteger(std::string_view text, int32_t& out)
{
    if (readPlainDecimal(text, out))
        return true;
    std::istringstream& stream = extractionStream(text);
    int32_t value = 0;
    if (!(stream >> value))
        return false;
    out = value;
    return true;
}
