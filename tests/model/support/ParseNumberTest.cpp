/*
 * Checks the functions that turn text into numbers, and FormatGeneral for the way back, against
 * tables of texts and expected results. The integer and double tables sit in plain functions,
 * which run once under the default locale and once more under a German one, because the answers
 * must not depend on the decimal mark of the locale.
 */
#include "model/NumericLocale.h"

#include "model/support/ParseNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The value counts only when ok is true. It is a long long so that one table type can hold the
// limits of both int and unsigned.
struct IntCase {
    const char* text;
    bool ok;
    long long value;
};

// Runs one parser over its table; T is the type it stores and a nonzero return means success. The
// trace adds the function name and the text to each failure, since the line number alone would not
// tell which row failed.
template <class T, class F> void RunCases(const char* what, F parse, std::initializer_list<IntCase> cases) {
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string(what) + " \"" + c.text + "\"");
        // No table expects 77, so a parser that fails but stores something, or succeeds without
        // storing, is caught.
        T result = static_cast<T>(77);
        EXPECT_EQ(parse(c.text, &result) != 0, c.ok);
        if (c.ok) {
            EXPECT_EQ(static_cast<long long>(result), c.value);
        } else {
            EXPECT_EQ(result, static_cast<T>(77)) << "stored on failure";
        }
    }
}

// White space around a number is allowed, but any other rest makes the parse fail. Zero passes as
// 0 or 000 and fails with a sign. ParseInt clamps what is too large, so 99999999999 succeeds and
// gives 2147483647.
void IntegerCases() {
    RunCases<int>("ParseInt", ParseInt,
                  {{" 42 ", true, 42},
                   {"\t-17\t", true, -17},
                   {"+5", true, 5},
                   {"0", true, 0},
                   {"000", true, 0},
                   {" 0", true, 0},
                   {"42x", false, 0},
                   {"4 2", false, 0},
                   {"", false, 0},
                   {"   ", false, 0},
                   {"+0", false, 0},
                   {"-0", false, 0},
                   {"abc", false, 0},
                   {"0x10", false, 0},
                   {"1.5", false, 0},
                   {"2147483647", true, INT_MAX},
                   {"-2147483648", true, INT_MIN},
                   {"99999999999", true, INT_MAX},
                   {"-99999999999", true, INT_MIN},
                   {"99999999999999999999999", true, INT_MAX}});
    // The 16-bit parsers refuse what does not fit instead of clamping it: 65535 passes and 65536
    // fails.
    RunCases<unsigned short>("ParseUShort", ParseUShort,
                             {{"40000", true, 40000},
                              {"65535", true, 65535},
                              {"65536", false, 0},
                              {"-1", false, 0},
                              {" -0", false, 0},
                              {"0", true, 0}});
    RunCases<short>("ParseShort", ParseShort,
                    {{"-32768", true, -32768},
                     {"32767", true, 32767},
                     {"32768", false, 0},
                     {"-32769", false, 0},
                     {"99999999999", false, 0}});
    // Too large a number is clamped, so 4294967296 gives 4294967295, but a minus sign is refused.
    // That needs a check of its own, as strtoul accepts the sign and wraps the value round.
    RunCases<unsigned>("ParseUInt", ParseUInt,
                       {{"-1", false, 0},
                        {"\n-1", false, 0}, // a sign after other white space
                        {"4294967295", true, 4294967295LL},
                        {"4294967296", true, 4294967295LL},
                        {"+7", true, 7},
                        {"7 ", true, 7}});
}

// Zero is read from 0 and 0.0, while .0 and -0.0 are refused although .5 and -2.25 pass. Each text
// goes through ParseDouble and ParseFloat, which must agree on success.
void DoubleCases() {
    struct DoubleCase {
        const char* text;
        bool ok;
        double value;
    };
    const DoubleCase cases[] = {
        {"1e3", true, 1000}, {".5", true, 0.5}, {"1.5", true, 1.5},   {" -2.25 ", true, -2.25},
        {"0", true, 0},      {"0.0", true, 0},  {".0", false, 0},     {"-0.0", false, 0},
        {"1,5", false, 0},   {"", false, 0},    {"x", false, 0},      {"1.5x", false, 0},
        {"1e", false, 0},    {"+3", true, 3},   {"1E-2", true, 0.01},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(std::string("ParseDouble \"") + c.text + "\"");
        double d = 77;
        EXPECT_EQ(ParseDouble(c.text, &d) != 0, c.ok);
        // One comparison serves both outcomes: after a failure the 77 from above must still be
        // there.
        EXPECT_DOUBLE_EQ(d, c.ok ? c.value : 77);
        float f = 77;
        EXPECT_EQ(ParseFloat(c.text, &f) != 0, c.ok);
        EXPECT_FLOAT_EQ(f, c.ok ? static_cast<float>(c.value) : 77.0f);
    }
    // 1e300 fits a double but lies far beyond the largest float, about 3.4e38, so the parse fails
    // and f keeps its 1.
    float f = 1;
    EXPECT_FALSE(ParseFloat("1e300", &f)); // no float has that value
    EXPECT_EQ(f, 1);
}

TEST(ParseNumberTest, Integers) {
    IntegerCases();
}

TEST(ParseNumberTest, Doubles) {
    DoubleCases();
}

TEST(ParseNumberTest, FormatsOfParseNumber) {
    int i = 0;
    // The format decides which type is stored through the pointer, so the variable must match it:
    // %ld fills an int here, and %su an unsigned short.
    EXPECT_TRUE(ParseNumber("12", "%ld", &i));
    EXPECT_EQ(i, 12);
    unsigned short us = 0;
    EXPECT_TRUE(ParseNumber("65535", "%su", &us));
    EXPECT_EQ(us, 65535);
    // An unknown format, one without its percent sign, a null format and a null target are all
    // plain failures.
    EXPECT_FALSE(ParseNumber("12", "%x", &i));
    EXPECT_FALSE(ParseNumber("12", "d", &i));
    EXPECT_FALSE(ParseNumber("12", nullptr, &i));
    EXPECT_FALSE(ParseNumber("12", "%d", nullptr));
}

// Reads the number at the start and ignores what follows, giving 0 where there is none. Overflow
// is clamped to the int limits, a case that atoi itself leaves undefined.
TEST(ParseNumberTest, LeadingIntReadsAsAtoi) {
    const std::pair<const char*, int> cases[] = {{" 12a", 12},
                                                 {"-5;", -5},
                                                 {"x", 0},
                                                 {"", 0},
                                                 {"+", 0},
                                                 {"99999999999", INT_MAX},
                                                 {"-99999999999", INT_MIN},
                                                 {"\n\t7", 7}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadLeadingInt(text), value) << text;
}

// The C library serves as the reference, with six significant digits: 123456789 becomes
// 1.23457e+08.
TEST(ParseNumberTest, FormatGeneralIsPrintfG) {
    const double values[] = {0, 1.5, -2.25, 1e6, 123456789, 0.0001, 1e-5, 3.14159265, 100};
    for (double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*g", 6, v);
        EXPECT_EQ(FormatGeneral(v), expected);
    }
}

// The same answers under a locale whose decimal mark is a comma.
TEST(ParseNumberTest, GermanLocaleChangesNothing) {
    CGermanNumericLocale german;
    SKIP_WITHOUT_GERMAN_LOCALE(german);
    // strtod follows the locale. Unless it reads 1,5 as 1.5 here, the checks below would pass
    // without proving anything.
    ASSERT_DOUBLE_EQ(std::strtod("1,5", nullptr), 1.5) << "the locale is not in effect";
    IntegerCases();
    DoubleCases();
    EXPECT_EQ(FormatGeneral(1.5), "1.5");
    EXPECT_EQ(FormatGeneral(-0.25), "-0.25");
}

} // namespace
