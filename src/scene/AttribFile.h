#pragma once
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

// Reader of the game's keyed, line-oriented text files (scene, mesh, material).
// A line belongs to a key when it starts with it; one separator character follows
// the key; the last matching line wins. Lines keep their CR. Every lookup is a
// full pass over the file. Errors are thrown as C strings (or as a string object
// when the message names the file).
class AttribFile {
public:
    // Says openingMessage and the path on the console first, unless it is null.
    AttribFile(const std::string& path, const char* openingMessage);
    virtual ~AttribFile();
    AttribFile(const AttribFile&) = delete;
    AttribFile& operator=(const AttribFile&) = delete;

    // The next line read is the first line of the file.
    void rewind();
    // Numbers of the last line that belongs to key; out untouched when none does.
    void readAttrib(const std::string& key, int count, double* out);
    // First word of the last line that belongs to key; out untouched when none does.
    void readString(const std::string& key, std::string& out);

    std::string path;

protected:
    static constexpr int lineCapacity = 100;  // 99 characters and the terminator

    // One pass over the file: visit(line) for every line, first to last, the
    // final one also when it has no LF. Throws a string naming the file when a
    // line does not fit lineBuffer.
    void scan(const std::function<void(std::string_view line)>& visit);

    std::ifstream stream;
    std::streampos startPosition;
    char lineBuffer[lineCapacity] = {};

private:
    // Reads the next line into lineBuffer; false once the end of the file is reached.
    bool readLine(std::string_view& line, long long lineNumber);
};
