#pragma once
#include <string>
#include <vector>

// Samples of one timed section, in milliseconds.
struct Samples {
    std::string key;
    std::vector<double> ms;

    double median() const;
    double lowest() const;
    double highest() const;
};

// The figures of one run: printed as a table and written as "key value" lines.
class Figures {
public:
    void add(const Samples& samples);
    void addValue(const std::string& key, double value, const std::string& unit);
    void print() const;
    bool write(const std::string& path) const;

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
};
