#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Numbers as the data files carry them: four decimals, trailing zeros cut,
// never "-0", so that regenerating gives the same bytes.
std::string num(double value);
std::string nums(std::initializer_list<double> values);

// A text file built line by line and written with CR LF line ends, which
// the game's readers expect.
class TextFile {
public:
    void line(const std::string& text);
    void write(const std::filesystem::path& path) const;
    std::string bytes() const;
    const std::vector<std::string>& lines() const { return content; }

private:
    std::vector<std::string> content;
};

void writeBytes(const std::filesystem::path& path, const std::string& bytes);
