/*
 * Reduces timing samples to a median, minimum and maximum and keeps them as lines in the order
 * they were added. print() and write() both work from those lines. Shortfalls go to a separate
 * list that neither of them shows, so a caller has to look at problems() to learn that a run is
 * incomplete.
 */
#include "Figures.h"
#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// Takes a copy, so the samples keep the order they were measured in.
std::vector<double> sorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace

double Samples::median() const
{
    if (ms.empty())
        return 0.0;
    const std::vector<double> s = sorted(ms);
    const size_t n = s.size();
    // An even count averages the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2.0;
}

double Samples::lowest() const
{
    return ms.empty() ? 0.0 : *std::min_element(ms.begin(), ms.end());
}

double Samples::highest() const
{
    return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
}

void Figures::add(const Samples& samples, size_t wanted, const std::string& unit)
{
    // With 3 samples of 5 wanted, the figure is still listed, but a problem is recorded too.
    if (samples.ms.size() < wanted) {
        faults.push_back(samples.key + ": " + std::to_string(samples.ms.size()) + " of " + std::to_string(wanted) +
                         " samples");
        if (samples.ms.empty())
            return;  // a median of nothing would read as 0 ms
    }
    lines.push_back({samples.key, samples.median(), unit, samples.lowest(), samples.highest(), samples.ms.size()});
}

void Figures::missing(const std::string& key, const std::string& why)
{
    faults.push_back(key + ": " + why);
}

void Figures::addValue(const std::string& key, double value, const std::string& unit)
{
    // The count of 1 keeps write() from adding _min and _max lines.
    lines.push_back({key, value, unit, value, value, 1});
}

void Figures::print() const
{
    std::printf("%-28s %12s %-5s %12s %12s %7s\n", "figure", "median", "unit", "min", "max", "samples");
    for (const Line& line : lines)
        std::printf("%-28s %12.5g %-5s %12.5g %12.5g %7zu\n", line.key.c_str(), line.value, line.unit.c_str(),
                    line.low, line.high, line.count);
    std::fflush(stdout);
}

bool Figures::write(const std::string& path) const
{
    std::ofstream out(path);
    for (const Line& line : lines) {
        out << line.key << ' ' << line.value << '\n';
        if (line.count > 1)
            out << line.key << "_min " << line.low << '\n' << line.key << "_max " << line.high << '\n';
    }
    // If the file could not be opened, the stream stays failed through every write above and this
    // returns false.
    return static_cast<bool>(out);
}
