#include <gtest/gtest.h>
#include "server/HtmlText.h"
#include "server/NameFolding.h"
#include "server/PlayerKey.h"
#include "base/PlayerName.h"

TEST(PlayerNameTest, NamesOfLettersOfAnyScriptDigitsSpaceDashAndUnderscore)
{
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"Anna", true},
        {"a", true},
        {"J\xc3\xbcrgen M\xc3\xbcller-L\xc3\xbc_2", true},          // German umlauts
        {"\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0", true},                    // Cyrillic
        {"\xe5\xb0\x8f\xe6\x9e\x97", true},                            // CJK
        {"\xd9\xa3\xd9\xa4 \xd8\xb9\xd9\x84\xd9\x8a", true},           // Arabic-Indic digits and letters
        {"12345678901234567890", true},                                // 20 characters
        {"\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
         "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4", true},  // 20 characters, 40 bytes
        {"", false},
        {"123456789012345678901", false},  // 21
        {"<b>", false},
        {"Anna\n", false},
        {"An\tna", false},
        {"Anna\x7f", false},
        {"a\xc2\x85", false},                // C1 control
        {"Anna.", false},
        {"O'Brien", false},
        {"a\xe2\x80\x8b" "b", false},        // zero-width space
        {"a\xcc\x88", false},                // a + combining diaeresis
        {"\xf0\x9f\x90\x8c", false},         // the snail emoji is no letter
        {"\xc3", false},                     // cut short
        {"\xc0\xaf", false},                 // overlong '/'
        {"\xed\xa0\x80", false},             // a surrogate
        {"\xe4", false},                     // Latin-1, not UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPlayerName(c.name), c.valid) << c.name;
    EXPECT_FALSE(isPlayerName(std::string("a\0b", 3)));
}

TEST(PlayerNameTest, KeysAreSixtyFourHexDigitsAndHashedCaseBlind)
{
    const std::string key(64, 'a');
    EXPECT_TRUE(isPlayerKey(key));
    EXPECT_TRUE(isPlayerKey(std::string(32, 'F') + std::string(32, '0')));
    EXPECT_FALSE(isPlayerKey(std::string(63, 'a')));
    EXPECT_FALSE(isPlayerKey(std::string(65, 'a')));
    EXPECT_FALSE(isPlayerKey(std::string(63, 'a') + "g"));
    EXPECT_FALSE(isPlayerKey(""));
    EXPECT_EQ(keyHashOf(std::string(64, 'A')), keyHashOf(std::string(64, 'a')));
    EXPECT_NE(keyHashOf(std::string(64, 'a')), keyHashOf(std::string(64, 'b')));
    // The known digest of "abc".
    EXPECT_EQ(sha256Hex(reinterpret_cast<const uint8_t*>("abc"), 3),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(PlayerNameTest, TextsForPagesAreEscaped)
{
    EXPECT_EQ(htmlEscaped("<b>\"A&B\"</b> 'x'"), "&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt; &#39;x&#39;");
}

TEST(PlayerNameTest, LookAlikeNamesFoldTheSame)
{
    const struct {
        const char* first;
        const char* second;
        bool alike;
    } cases[] = {
        {"Anna", "\xd0\x90nna", true},                          // a Cyrillic A
        {"Anna", "ANNA", true},                                   // case
        {"Anna", "\xef\xbc\xa1\xef\xbd\x8e\xef\xbd\x8e\xef\xbd\x81", true},  // full-width letters
        {"Anna", "\xce\x91nn\xce\xb1", true},                     // Greek Alpha and alpha
        {"Anna", " Anna", true},                                  // a space in front
        {"Anna Lena", "Anna  Lena", true},                        // two spaces for one
        {"Paul", "PauI", true},                                   // a capital I for the l
        {"Bob0", "BobO", true},                                   // a zero for the O
        {"J\xc3\xbcrgen", "Ju\xcc\x88rgen", true},                // composed and decomposed
        {"Anna", "Anne", false},
        {"Anna", "Hanna", false},
        {"J\xc3\xbcrgen", "Jurgen", false},                        // the umlaut is a letter of its own
        {"\xd0\x9c\xd0\xb0\xd1\x88\xd0\xb0", "Mawa", false},  // Маша is not a Latin name
    };
    for (const auto& c : cases)
        EXPECT_EQ(foldedName(c.first) == foldedName(c.second), c.alike) << c.first << " / " << c.second << ": "
                                                                       << foldedName(c.first) << " / " << foldedName(c.second);
}

TEST(PlayerNameTest, InvisibleAndFillerCharactersAreFound)
{
    const struct {
        const char* name;
        bool invisible;
    } cases[] = {
        {"Anna", false},
        {"J\xc3\xbcrgen M\xc3\xbcller", false},
        {"\xe5\xb0\x8f\xe6\x9e\x97", false},
        {"\xe3\x85\xa4", true},              // U+3164 Hangul filler, a letter by its category
        {"Anna\xe3\x85\xa4", true},
        {"\xe1\x85\x9f" "Anna", true},       // U+115F Hangul choseong filler
        {"An\xc2\xadna", true},               // a soft hyphen
        {"Anna\xef\xb8\x8f", true},          // a variation selector
        {"\xef\xbe\xa0", true},              // U+FFA0 half-width Hangul filler
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasInvisibleCharacters(c.name), c.invisible) << c.name;
}
