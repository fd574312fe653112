#pragma once

// GLFW 3 numbers keys by their place on a US keyboard. The game's letter and
// punctuation keys mean what they type on the player's own layout instead: on
// a German keyboard '-' is the key right of '.', on a French one Q sits where
// a US keyboard has A. Cursor, function, Escape, Space, Ctrl and Backspace
// keys keep their place.

// Where the layout's key names come from: GLFW's, or a test's fake layout.
class KeyNames {
public:
    virtual ~KeyNames() = default;
    // What the key types without modifiers, UTF-8; null when the layout says nothing.
    virtual const char* name(int glfwKey, int scancode) = 0;
};

// The layout GLFW reports; it keeps no state of its own.
KeyNames& glfwKeyNames();

// The rule: the upper-case character a printable key types, given its
// layout name. Other keys, and printable keys the layout does not name,
// stay as they are; a key that types something outside ASCII ('ß', 'ö')
// becomes GLFW_KEY_UNKNOWN, so that it never passes for the US key in its place.
int characterOfKey(int glfwKey, const char* layoutName);

// What the key callback hands on: the layout's character for printable keys.
int typedKey(KeyNames& layout, int glfwKey, int scancode);

// The key that types character (upper case for letters) on the layout, for
// polling; GLFW_KEY_UNKNOWN when no key types it. A layout that names no key
// at all leaves every key at its US place.
int keyThatTypes(KeyNames& layout, int character);
