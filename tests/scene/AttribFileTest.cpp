/*
 * Pins down how attribute files are read: which line a key matches, how its numbers or its word
 * are cut out, and which errors are thrown. Tables of small files are written to a temporary
 * folder, opened as an AttribFile and queried with readAttrib or readString. Results start from
 * marker values, so a slot that was left alone can be told from one that was written. Opening a
 * file prints its path, so a CaptureStreams has to exist before the AttribFile is built.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "scene/AttribFile.h"
#include "scene/ThrownText.h"
#include "support/CaptureStreams.h"
#include "support/TempDir.h"

namespace {

// One file text and one lookup in it. A row has either expected values, as many as count, or an
// error.
struct AttribCase {
    const char* name;
    std::string file;
    const char* key;
    int count;
    std::vector<double> expected;  // empty when an error is expected
    // Null means that the lookup must succeed.
    const char* error;
};

// One character after the key is skipped whatever it is, then the values are split at single
// spaces. So key "c" on "cl0.5 1 1 1" skips the l and reads 0.5, while on "color" it skips the o
// and fails on "lor". The last character of a line is dropped as if it were the CR, which turns a
// final "45" without CR into 4. With several values wanted, too few separators give "Could not
// read Attrib"; a piece that is there but holds no number gives "Unable to read Value".
const AttribCase attribCases[] = {
    {"four numbers", "pa 1 2 3 4\r\n", "pa", 4, {1, 2, 3, 4}, nullptr},
    {"signs, fractions and exponents", "pa -2.5e1 +3 .5 4E-1\r\n", "pa", 4, {-25, 3, 0.5, 0.4}, nullptr},
    {"any separator after the key", "pa:1 2 3 4\r\n", "pa", 4, {1, 2, 3, 4}, nullptr},
    {"one value too few", "pa 1 2 3\r\n", "pa", 4, {}, "Could not read Attrib"},
    {"space before the CR leaves the last value empty", "pa 1 2 3 \r\n", "pa", 4, {}, "Unable to read Value"},
    {"four numbers and a space before the CR", "pa 1 2 3 4 \r\n", "pa", 4, {1, 2, 3, 4}, nullptr},
    {"surplus values are ignored", "pa 1 2 3 4 5 6\r\n", "pa", 4, {1, 2, 3, 4}, nullptr},
    {"trailing letters are ignored", "pa 1.5x 2 3 4\r\n", "pa", 4, {1.5, 2, 3, 4}, nullptr},
    {"a value starting with a letter", "pa x1 2 3 4\r\n", "pa", 4, {}, "Unable to read Value"},
    {"double spaces give an empty value", "pa 1  2 3 4\r\n", "pa", 4, {}, "Unable to read Value"},
    {"tabs are no separator", "pa 1\t2\t3\t4\r\n", "pa", 4, {}, "Could not read Attrib"},
    {"leading white space of a value is skipped", "pa \t1 2 3 4\r\n", "pa", 4, {1, 2, 3, 4}, nullptr},
    {"the last line without LF loses its final character", "pa 1 2 3 45", "pa", 4, {1, 2, 3, 4}, nullptr},
    {"LF only: the last value's final digit is lost", "pa 1 2 3 45\n", "pa", 4, {1, 2, 3, 4}, nullptr},
    {"the last matching line wins", "pa 1 1 1 1\r\nx\r\npa 2 3 4 5\r\nq 9 9 9 9\r\n", "pa", 4, {2, 3, 4, 5}, nullptr},
    {"a longer word that starts with the key", "cl0.5 1 1 1\r\n", "c", 4, {0.5, 1, 1, 1}, nullptr},
    {"c claims a colour word and finds no number", "color 1 2 3 4\r\n", "c", 4, {}, "Unable to read Value"},
    {"key l1n does not match light 10", "l10n sun\r\nl1e 7\r\n", "l1e", 1, {7}, nullptr},
    // A line that is only the key must not read before or after its text.
    {"key alone as last line, one value", "x\r\nl1e", "l1e", 1, {}, "Unable to read Value"},
    {"key alone with CR, one value", "l1e\r\n", "l1e", 1, {}, "Unable to read Value"},
    {"key alone, several values", "pa\r\n", "pa", 4, {}, "Could not read Attrib"},
    // Every number ends up in a float; one beyond its range is no number of ours.
    {"beyond the float range", "pa 1 2 3 1e39\r\n", "pa", 4, {}, "Unable to read Value"},
    {"beyond the double range", "pa 1e999 2 3 4\r\n", "pa", 4, {}, "Unable to read Value"},
    {"tiny numbers are kept", "pa 1e-300 0 0 0\r\n", "pa", 4, {1e-300, 0, 0, 0}, nullptr},
};

TEST(AttribFileReadAttrib, FollowsTheLineRules)
{
    TempDir dir;
    for (const AttribCase& c : attribCases) {
        SCOPED_TRACE(c.name);
        CaptureStreams quiet;
        AttribFile file(dir.write("case.txt", c.file), "Open Test: ");
        // No row expects -7, so a value that readAttrib fails to write shows up in the comparison.
        // The vector needs its full size here because readAttrib writes through a bare pointer.
        std::vector<double> out(c.count, -7.0);
        std::string thrown = thrownText([&] { file.readAttrib(c.key, c.count, out.data()); });
        if (c.error) {
            // Error rows stop here: their expected list is empty and must not be indexed below.
            EXPECT_EQ(thrown, cString(c.error));
            continue;
        }
        // An unexpected throw ends the whole test, so the rows after it do not run.
        ASSERT_EQ(thrown, "nothing");
        for (int i = 0; i < c.count; ++i)
            EXPECT_DOUBLE_EQ(out[i], c.expected[i]) << "value " << i;
    }
}

TEST(AttribFileReadAttrib, LeavesTheValuesAloneWhenNoLineMatches)
{
    TempDir dir;
    CaptureStreams quiet;
    // "p" is shorter than the key and must not match it.
    AttribFile file(dir.write("m.txt", "p\r\nxpa 1 2 3 4\r\n\r\n"), "Open Test: ");
    double out[4] = {7, 7, 7, 7};
    // In "xpa" the key is not at the start of the line, so that line does not match either. A
    // lookup without a match is no error: it returns normally and the caller's defaults stand.
    file.readAttrib("pa", 4, out);
    for (double v : out)
        EXPECT_EQ(v, 7);
}

// One file text and the word that key td1 must give; no row expects an error.
struct StringCase {
    const char* name;
    std::string file;
    std::string expected;
};

// Unlike the number lookup, this one does not drop the last character: "td1 grass.tga" gives the
// full name with CR LF, with LF alone or with no line end. The word ends at the first space or CR,
// but a CR in first place is kept, so "td1 " before CR LF gives "\r". A second space ends the word
// at once and leaves it empty.
const StringCase stringCases[] = {
    {"word and CR", "td1 grass.tga\r\n", "grass.tga"},
    {"only the first word", "td1 grass.tga more text\r\n", "grass.tga"},
    {"last line without line end", "x\r\ntd1 grass.tga", "grass.tga"},
    {"LF only", "td1 grass.tga\n", "grass.tga"},
    {"the first CR ends the word", "td1 a\rb\r\n", "a"},
    {"a CR as the first character stays", "td1 \r\n", "\r"},
    {"key alone with CR", "td1\r\n", ""},
    {"key alone as last line", "td1", ""},
    {"last matching line wins", "td1 first\r\ntd1 second\r\ntd2 other\r\n", "second"},
    {"double space gives an empty word", "td1  grass.tga\r\n", ""},
};

TEST(AttribFileReadString, TakesTheFirstWordOfTheLastMatchingLine)
{
    TempDir dir;
    for (const StringCase& c : stringCases) {
        SCOPED_TRACE(c.name);
        CaptureStreams quiet;
        AttribFile file(dir.write("case.txt", c.file), "Open Test: ");
        // A marker instead of an empty string: some rows expect "", and only this shows that the
        // lookup really wrote it.
        std::string word = "untouched";
        file.readString("td1", word);
        EXPECT_EQ(word, c.expected);
    }
}

TEST(AttribFileReadString, LeavesTheWordAloneWhenNoLineMatches)
{
    TempDir dir;
    CaptureStreams quiet;
    // "td2" differs from the key in its last character and "td" is a part of it; neither may count
    // as a match.
    AttribFile file(dir.write("m.txt", "td2 x\r\ntd\r\n"), "Open Test: ");
    std::string word = "untouched";
    file.readString("td1", word);
    EXPECT_EQ(word, "untouched");
}

TEST(AttribFileOpening, PrintsThePathBeforeFailing)
{
    TempDir dir;
    const std::string missing = (dir.path / "missing.material").string();
    const std::string empty = dir.write("empty.material", "");
    struct Case {
        std::string path;
        // A missing file and an empty one fail with different texts, and both do so in the
        // constructor.
        const char* error;
    } cases[] = {{missing, "Unable to open file"}, {empty, "File empty, no Data to read"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CaptureStreams captured;
        // The object is built inside the lambda so that the constructor's throw is caught and
        // turned into text. The output is read afterwards and must hold the path line even though
        // no object came into being.
        EXPECT_EQ(thrownText([&] { AttribFile file(c.path, "Open Material: "); }), cString(c.error));
        EXPECT_EQ(captured.stdoutText(), "Open Material: " + c.path + "\n");
    }
}

TEST(AttribFileLines, ReadsAgainFromTheStartOnEveryLookup)
{
    TempDir dir;
    CaptureStreams quiet;
    AttribFile file(dir.write("m.txt", "a 1\r\nb 2\r\n"), "Open Test: ");
    double a = 0, b = 0, again = 0;
    // Line b comes after line a, so finding a next works only if the search restarts at the top.
    // The third lookup shows that earlier searches do not use the file up.
    file.readAttrib("b", 1, &b);
    file.readAttrib("a", 1, &a);
    file.readAttrib("b", 1, &again);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(again, 2);
}

// The line buffer holds 99 characters, the CR included. A longer line must be
// refused, not cut into a different value and not looped on.
TEST(AttribFileLines, RefusesLinesLongerThanTheBufferAndNamesTheFile)
{
    // "pa 1 2 3 1." has 11 characters; 87 zeros and the CR bring it to 99. The fourth value is
    // exactly 1.
    const std::string value99 = "pa 1 2 3 1." + std::string(87, '0') + "\r";  // 99 characters
    ASSERT_EQ(value99.size(), 99u);
    struct Case {
        const char* name;
        std::string file;
        bool refused;
    } cases[] = {
        {"99 characters and LF", value99 + "\n", false},
        {"99 characters at the end of the file", "x\n" + value99, false},
        {"100 characters and LF", "x\n" + value99 + "5\n", true},
        {"100 characters at the end of the file", value99 + "5", true},
        {"a very long line", std::string(100000, 'q') + "\r\npa 1 2 3 4\r\n", true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureStreams quiet;
        const std::string path = dir.write("long.txt", c.file);
        AttribFile file(path, "Open Test: ");
        double out[4] = {};
        std::string thrown = thrownText([&] { file.readAttrib("pa", 4, out); });
        if (!c.refused) {
            EXPECT_EQ(thrown, "nothing");
            EXPECT_EQ(out[3], 1.0);
            continue;
        }
        // This error is expected with the prefix "string: " and checked in parts, since its text
        // includes the path of the temporary file.
        EXPECT_EQ(thrown.rfind("string: ", 0), 0u) << thrown;
        EXPECT_NE(thrown.find("longer than 99 characters"), std::string::npos) << thrown;
        EXPECT_NE(thrown.find(path), std::string::npos) << thrown;
    }
}

}  // namespace
