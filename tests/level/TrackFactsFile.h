#pragma once
// A shipped track's facts file, Scene/<track>.strecke, read by its rules: every
// line that breaks them fails the running test.
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Math.h"
#include "level/LevelData.h"

namespace level {

// A finish line or gate: from a to b at height z; the driving direction is
// to the left of a -> b.
struct Crossing {
    Vec2 a{0.0f}, b{0.0f};
    float z = 0.0f;
};

struct TrackFacts {
    std::string name;
    std::vector<Crossing> finish, gates;  // one finish line is expected
    std::vector<std::vector<double>> sun, heading, medals;
};

// Reads a .strecke file by its rules, failing the test on every line that
// breaks them.
inline TrackFacts readFacts(const std::string& stem)
{
    const std::regex number("-?(0|[1-9][0-9]*)(\\.[0-9]{0,3}[1-9])?");
    const std::map<std::string, size_t> valueCounts = {{"ziel", 5}, {"tor", 5}, {"sonne", 3}, {"kurs", 1}, {"medaillen", 3}};
    TrackFacts facts;
    int lineNumber = 0;
    for (std::string line : lines(readBytes(sourceDir() / "Scene" / (stem + ".strecke")))) {
        ++lineNumber;
        const std::string where = stem + ".strecke:" + std::to_string(lineNumber);
        line.pop_back();  // the CR; the line rules are checked with every text file
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "name") {
            EXPECT_TRUE(facts.name.empty()) << where << ": a second name";
            EXPECT_TRUE(std::regex_match(rest, std::regex("[A-Za-z0-9-]{1,20}"))) << where << ": name \"" << rest << '"';
            facts.name = rest;
            continue;
        }
        auto count = valueCounts.find(key);
        if (count == valueCounts.end()) {
            ADD_FAILURE() << where << ": unknown key \"" << key << '"';
            continue;
        }
        std::vector<double> values;
        size_t start = 0;
        while (start <= rest.size()) {
            size_t end = std::min(rest.find(' ', start), rest.size());
            const std::string text = rest.substr(start, end - start);
            EXPECT_TRUE(std::regex_match(text, number)) << where << ": \"" << text << "\" is not a number as printed";
            values.push_back(std::strtod(text.c_str(), nullptr));
            start = end + 1;
        }
        if (values.size() != count->second) {
            ADD_FAILURE() << where << ": " << values.size() << " numbers, " << count->second << " expected";
            continue;
        }
        if (key == "ziel" || key == "tor") {
            Crossing c{Vec2(values[0], values[1]), Vec2(values[2], values[3]), float(values[4])};
            (key == "ziel" ? facts.finish : facts.gates).push_back(c);
        } else if (key == "medaillen") {
            // Gold, silver and bronze: percent over the author time, each above the last.
            EXPECT_TRUE(values[0] > 0.0 && values[0] < values[1] && values[1] < values[2]) << where << ": medal steps";
            facts.medals.push_back(values);
        } else {
            (key == "sonne" ? facts.sun : facts.heading).push_back(values);
        }
    }
    EXPECT_FALSE(facts.name.empty()) << stem << ": no name";
    EXPECT_EQ(facts.finish.size(), 1u) << stem << ": finish lines";
    EXPECT_GE(facts.gates.size(), 4u) << stem << ": gates";
    EXPECT_LE(facts.gates.size(), 6u) << stem << ": gates";
    EXPECT_EQ(facts.sun.size(), 1u) << stem << ": sonne lines";
    EXPECT_EQ(facts.heading.size(), 1u) << stem << ": kurs lines";
    EXPECT_LE(facts.medals.size(), 1u) << stem << ": medaillen lines";
    return facts;
}

}  // namespace level
