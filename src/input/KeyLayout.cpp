/*
 * Translates between GLFW's US key places and the characters the player's layout types. Both
 * directions rest on characterOfKey: typedKey applies it to the one key of an event, keyThatTypes
 * runs it over the key table until the wanted character turns up. Keys outside the table pass
 * through typedKey unchanged.
 */
#include "input/KeyLayout.h"
#include <GLFW/glfw3.h>
#include <cctype>
#include <iterator>

namespace {

// The keys whose meaning follows the layout: every key GLFW can name except
// Space and the keypad (whose keys were always keys of their own).
const int printableKeys[] = {
    GLFW_KEY_APOSTROPHE, GLFW_KEY_COMMA,        GLFW_KEY_MINUS,         GLFW_KEY_PERIOD, GLFW_KEY_SLASH,
    GLFW_KEY_0,          GLFW_KEY_1,            GLFW_KEY_2,             GLFW_KEY_3,      GLFW_KEY_4,
    GLFW_KEY_5,          GLFW_KEY_6,            GLFW_KEY_7,             GLFW_KEY_8,      GLFW_KEY_9,
    GLFW_KEY_SEMICOLON,  GLFW_KEY_EQUAL,        GLFW_KEY_A,             GLFW_KEY_B,      GLFW_KEY_C,
    GLFW_KEY_D,          GLFW_KEY_E,            GLFW_KEY_F,             GLFW_KEY_G,      GLFW_KEY_H,
    GLFW_KEY_I,          GLFW_KEY_J,            GLFW_KEY_K,             GLFW_KEY_L,      GLFW_KEY_M,
    GLFW_KEY_N,          GLFW_KEY_O,            GLFW_KEY_P,             GLFW_KEY_Q,      GLFW_KEY_R,
    GLFW_KEY_S,          GLFW_KEY_T,            GLFW_KEY_U,             GLFW_KEY_V,      GLFW_KEY_W,
    GLFW_KEY_X,          GLFW_KEY_Y,            GLFW_KEY_Z,             GLFW_KEY_LEFT_BRACKET,
    GLFW_KEY_BACKSLASH,  GLFW_KEY_RIGHT_BRACKET, GLFW_KEY_GRAVE_ACCENT, GLFW_KEY_WORLD_1, GLFW_KEY_WORLD_2,
};

bool isPrintable(int glfwKey)
{
    for (int key : printableKeys)
        if (key == glfwKey)
            return true;
    return false;
}

class GlfwKeyNames : public KeyNames {
public:
    const char* name(int glfwKey, int scancode) override { return glfwGetKeyName(glfwKey, scancode); }
};

}  // namespace

KeyNames& glfwKeyNames()
{
    static GlfwKeyNames stateless;
    return stateless;
}

int characterOfKey(int glfwKey, const char* layoutName)
{
    if (!isPrintable(glfwKey) || layoutName == nullptr || layoutName[0] == '\0')
        return glfwKey;
    const unsigned char first = static_cast<unsigned char>(layoutName[0]);
    // A second byte means the name is more than one ASCII character: 'ß' is 0xC3 0x9F in UTF-8 and
    // ends here.
    if (layoutName[1] != '\0' || first < 0x21 || first > 0x7e)
        return GLFW_KEY_UNKNOWN;
    // GLFW numbers letters by their upper-case ASCII codes, so "q" gives 81, which is GLFW_KEY_Q.
    return std::toupper(first);
}

int typedKey(KeyNames& layout, int glfwKey, int scancode)
{
    if (!isPrintable(glfwKey))
        return glfwKey;
    return characterOfKey(glfwKey, layout.name(glfwKey, scancode));
}

int keyThatTypes(KeyNames& layout, int character)
{
    // The first match in table order wins. On a French layout 'A' is found at GLFW_KEY_Q, whose
    // name there is "a". Scancode 0 does no harm, as GLFW looks at it only for GLFW_KEY_UNKNOWN.
    for (int key : printableKeys)
        if (characterOfKey(key, layout.name(key, 0)) == character)
            return key;
    return GLFW_KEY_UNKNOWN;
}
