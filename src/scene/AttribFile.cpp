/*
 * Looks values up by running through the whole file again for each key, over one open stream and
 * one line buffer. The lookups hand scan a visitor; scan rewinds, and readLine fills the buffer
 * line by line. The view a visitor gets points into that buffer, so it holds only until the next
 * line is read and must be copied to be kept.
 */
#include "scene/AttribFile.h"
#include <iostream>
#include "scene/LineRules.h"

AttribFile::AttribFile(const std::string& path_, const char* openingMessage) : path(path_)
{
    // Printed before opening, so a missing file still shows its path.
    if (openingMessage)
        std::cout << openingMessage << path << std::endl;
    stream.open(path, std::ios::in | std::ios::binary);
    if (!stream.is_open())
        throw "Unable to open file";
    startPosition = stream.tellg();
    if (stream.peek() == std::ifstream::traits_type::eof())
        throw "File empty, no Data to read";
}

AttribFile::~AttribFile() = default;

void AttribFile::rewind()
{
    // A finished pass leaves the stream in its end state, often with the fail bit set, and seekg
    // does nothing on a failed stream, so the clear comes first.
    stream.clear();
    stream.seekg(startPosition);
}

bool AttribFile::readLine(std::string_view& line, long long lineNumber)
{
    stream.getline(lineBuffer, lineCapacity);
    const bool atEnd = stream.eof();
    if (stream.fail() && !atEnd) {
        // getline stops after lineCapacity - 1 characters without an LF. Cutting
        // the line there would read a different value, so the file is refused.
        if (stream.gcount() == lineCapacity - 1 && !stream.bad())
            throw "Line " + std::to_string(lineNumber) + " longer than " +
                std::to_string(lineCapacity - 1) + " characters in " + path;
        throw "Could not read " + path;
    }
    // gcount includes the LF when one was consumed.
    std::streamsize length = stream.gcount() - (atEnd ? 0 : 1);
    // For "ab\r\n" gcount is 4 and the view is the 3 characters "ab\r". When the file ends with
    // that LF, one more read gives an empty last line, which is visited too.
    line = std::string_view(lineBuffer, static_cast<size_t>(length));
    return !atEnd;
}

void AttribFile::scan(const std::function<void(std::string_view line)>& visit)
{
    rewind();
    if (stream.peek() == std::ifstream::traits_type::eof())
        return;
    std::string_view line;
    bool more = true;
    for (long long lineNumber = 1; more; ++lineNumber) {
        more = readLine(line, lineNumber);
        visit(line);
    }
}

void AttribFile::readAttrib(const std::string& key, int count, double* out)
{
    scan([&](std::string_view line) {
        // The +1 steps over the separator. Later matches overwrite out, which is how the last one
        // wins.
        if (lineHasKey(line, key))
            readNumbers(line, key.size() + 1, count, "Could not read Attrib", out);
    });
}

void AttribFile::readString(const std::string& key, std::string& out)
{
    scan([&](std::string_view line) {
        if (lineHasKey(line, key))
            out = std::string(firstWord(line, key.size() + 1));
    });
}
