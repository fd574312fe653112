/*
 * Turns numbers into short, repeatable text and collects lines for the game's data files. TextFile
 * checks each line's length as it is added, but joins them with their line ends only in bytes(),
 * whose result write() hands to writeBytes.
 */
#include "Format.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

std::string num(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    // "%.4f" puts a point before the zeros, so the loop stops there at the latest: 10.0000 becomes
    // "10." and then "10", not "1".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    // A tiny negative such as -0.00001 prints as "-0.0000" and is trimmed to "-0".
    if (text == "-0")
        text = "0";
    return text;
}

std::string nums(std::initializer_list<double> values)
{
    std::string text;
    for (double value : values) {
        if (!text.empty())
            text += ' ';
        text += num(value);
    }
    return text;
}

void TextFile::line(const std::string& text)
{
    // The game's line buffer holds 99 characters including the CR.
    if (text.size() > 98)
        throw std::runtime_error("line too long for the game's readers: " + text);
    content.push_back(text);
}

std::string TextFile::bytes() const
{
    std::string text;
    for (const std::string& line : content)
        text += line + "\r\n";
    return text;
}

void TextFile::write(const std::filesystem::path& path) const { writeBytes(path, bytes()); }

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
