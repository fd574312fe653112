/*
 * Holds extractNumber and extractInteger to the results of plain stream extraction. Two local
 * helpers do the streaming, and expectAsStreamed runs a text through both ways and demands the
 * same verdict and the same value. One test feeds it hand-picked forms, the other random decimals.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "scene/LineRules.h"

namespace {

// What the readers gave before plain decimals were read directly: stream
// extraction, and no number beyond a float's range.
bool streamedNumber(const std::string& text, double& out)
{
    std::istringstream stream(text);
    double value = 0.0;
    // 3.5e38 fits a double but exceeds FLT_MAX, about 3.4028e38, so it is refused; 3.4e38 passes.
    if (!(stream >> value) || std::fabs(value) > FLT_MAX)
        return false;
    out = value;
    return true;
}

bool streamedInteger(const std::string& text, int32_t& out)
{
    std::istringstream stream(text);
    int32_t value = 0;
    if (!(stream >> value))
        return false;
    out = value;
    return true;
}

// Compared as bits, -0 and 0 differ, though as doubles they are equal.
uint64_t bitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void expectAsStreamed(const std::string& text)
{
    SCOPED_TRACE("\"" + text + "\"");
    // A failed streamed read leaves its -7 in place, so the comparison below also demands that a
    // failed extractNumber leaves its output untouched.
    double found = -7.0, expected = -7.0;
    const bool read = extractNumber(text, found);
    ASSERT_EQ(read, streamedNumber(text, expected));
    EXPECT_EQ(bitsOf(found), bitsOf(expected)) << found << " instead of " << expected;

    int32_t foundInteger = -7, expectedInteger = -7;
    // The stream takes 2 from " 2.5" and ignores the rest, but fails on 2147483648.
    ASSERT_EQ(extractInteger(text, foundInteger), streamedInteger(text, expectedInteger));
    EXPECT_EQ(foundInteger, expectedInteger);
}

}  // namespace

TEST(ExtractNumber, GivesWhatStreamExtractionGaveForEveryForm)
{
    const char* const texts[] = {
        // The plain forms the level generator writes.
        "0", "-0", "7", "-12", "0.625", "-3.14159265358979", "123456789.123456789", "0.1", "007", "-0.000001",
        "2147483647", "-2147483648",
        // Out of range for an int, a float or any double.
        "2147483648", "-2147483649", "99999999999", "340282356779733661637539395458142568448",
        "340282346638528859811704183484516925440", "-1000000000000000000000000000000000000000000000000",
        // Everything else keeps the stream's rules: signs, spaces, exponents, trailing text.
        "+1.5", " 2.5", "\t3", "1.", ".5", "-.5", "1e3", "1E-2", "1e", "1e+", "3.4e38", "3.5e38", "1.5.3", "2.5\r",
        "5x", "1,5", "--5", "+-5", "-", ".", "", "abc", "nan", "inf", "-inf", "0x1A", "1 2"};
    for (const char* text : texts)
        expectAsStreamed(text);
}

TEST(ExtractNumber, RoundsPlainDecimalsAsTheStreamDoesBitForBit)
{
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> values(-5000.0, 5000.0);
    std::uniform_int_distribution<int> decimals(0, 17);
    // The longest text has a sign, four digits, a point and 17 decimals: 23 characters and the
    // terminator.
    char text[64];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(text, sizeof text, "%.*f", decimals(random), values(random));
        expectAsStreamed(text);
        // A fatal assertion leaves only expectAsStreamed, so the loop has to stop itself.
        if (HasFatalFailure())
            return;
    }
}
