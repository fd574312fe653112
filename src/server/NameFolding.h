#pragma once
#include <string>

// Names as a reader of the board tells them apart. Two names that look
// alike ("Anna" and "Аnna" with a Cyrillic А, "ANNA", "Αnnα", "Ａｎｎａ") fold
// to the same text: compatibility forms unified (NFKC), case folded, and
// each character replaced by the one it is confused with (Unicode's
// confusable skeleton). The store keeps one player per folded name.
std::string foldedName(const std::string& utf8);

// True when the name holds a character that shows as nothing or as blank
// space (Unicode's default-ignorable code points: fillers such as U+3164,
// joiners, variation selectors, soft hyphens). Such a name is refused
// outright: it would look like another, or like nothing.
bool hasInvisibleCharacters(const std::string& utf8);
