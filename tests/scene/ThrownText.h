#pragma once
#include <string>

// What a reader call threw, as start-up would print it, tagged with the kind
// of exception: the readers' contract fixes C strings for the documented
// messages and string objects for messages that name the file.
template <typename F>
std::string thrownText(F&& call)
{
    try {
        call();
    } catch (const char* text) {
        return std::string("C string: ") + text;
    } catch (const std::string& text) {
        return "string: " + text;
    }
    return "nothing";
}

inline std::string cString(const std::string& text) { return "C string: " + text; }
