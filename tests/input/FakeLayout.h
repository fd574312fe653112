#pragma once
#include <GLFW/glfw3.h>
#include <map>
#include <string>
#include "input/KeyLayout.h"

// A keyboard layout given as (US key place -> what it types), handed to a
// world's controls or to the layout rule. Keys it does not list have no name.
class FakeLayout : public KeyNames {
public:
    explicit FakeLayout(std::map<int, std::string> names_) : names(std::move(names_)) {}
    FakeLayout(const FakeLayout&) = delete;
    FakeLayout& operator=(const FakeLayout&) = delete;

    const char* name(int glfwKey, int) override
    {
        const auto found = names.find(glfwKey);
        return found == names.end() ? nullptr : found->second.c_str();
    }

    std::map<int, std::string> names;
};

// The keys that differ from a US keyboard and matter to the game.
inline std::map<int, std::string> germanLayout()
{
    return {{GLFW_KEY_Q, "q"},     {GLFW_KEY_W, "w"},      {GLFW_KEY_A, "a"},      {GLFW_KEY_S, "s"},
            {GLFW_KEY_D, "d"},     {GLFW_KEY_M, "m"},      {GLFW_KEY_R, "r"},      {GLFW_KEY_Y, "z"},
            {GLFW_KEY_Z, "y"},     {GLFW_KEY_MINUS, "\xc3\x9f"},  // ß
            {GLFW_KEY_SLASH, "-"}, {GLFW_KEY_PERIOD, "."}, {GLFW_KEY_SEMICOLON, "\xc3\xb6"}};  // ö
}

inline std::map<int, std::string> frenchLayout()
{
    return {{GLFW_KEY_Q, "a"},      {GLFW_KEY_W, "z"},         {GLFW_KEY_A, "q"}, {GLFW_KEY_Z, "w"},
            {GLFW_KEY_S, "s"},      {GLFW_KEY_D, "d"},         {GLFW_KEY_R, "r"}, {GLFW_KEY_SEMICOLON, "m"},
            {GLFW_KEY_M, ","},      {GLFW_KEY_6, "-"},         {GLFW_KEY_MINUS, ")"},
            {GLFW_KEY_PERIOD, ":"}, {GLFW_KEY_COMMA, ";"}};
}
