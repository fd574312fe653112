#pragma once
#include <string>
#include <vector>

// Samples of one timed section, in milliseconds (or another unit given when added).
struct Samples {
    std::string key;
    std::vector<double> ms;

    double median() const;
    double lowest() const;
    double highest() const;
};

// The figures of one run: printed as a table and written as "key value" lines.
// A figure with fewer samples than wanted, or one that could not be taken,
// is a problem: the run must not pass for a complete one.
class Figures {
public:
    void add(const Samples& samples, size_t wanted = 1, const std::string& unit = "ms");
    void addValue(const std::string& key, double value, const std::string& unit);
    void missing(const std::string& key, const std::string& why);
    void print() const;
    bool write(const std::string& path) const;
    const std::vector<std::string>& problems() const { return faults; }

private:
    struct Line {
        std::string key;
        double value;
        std::string unit;
        double low;
        double high;
        size_t count;
    };
    std::vector<Line> lines;
    std::vector<std::string> faults;
};
