/*
 * Turns text into numbers, strictly or leniently, and numbers into text. The strict parsers end in
 * ParseNumber or ParseDouble and store a result only after the whole text has been accounted for,
 * while the lenient readers take a leading number and ignore the rest. ReadLeadingInteger serves
 * both sides: it returns a wide value, and its callers clamp or reject that for their own range.
 */
#include "model/support/ParseNumber.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// White space as the C library's number readers skip it in the C locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t SkipBlanks(const std::string& text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

// The locale is created once and kept for the life of the process, so strtod_l takes '.' as the
// decimal point whatever locale the process has set.
locale_t CLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

long long ReadLeadingInteger(const std::string& text, std::size_t start, std::size_t* end) {
    std::size_t i = start;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t digits = i;
    long long value = 0;
    constexpr long long kSaturated = 1LL << 40; // far beyond every 32-bit range
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Digits beyond the limit are still consumed, so that end lands after the number, but no
        // longer added. The value thus stays near 1.1e13 at most, which cannot overflow and is
        // still out of range for every 32-bit caller.
        if (value < kSaturated)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    // A sign without digits is no number: for "+x", end goes back to start and not to the 'x'.
    if (i == digits) {
        if (end != nullptr)
            *end = start;
        return 0;
    }
    if (end != nullptr)
        *end = i;
    return negative ? -value : value;
}

int ReadLeadingInt(const std::string& text) {
    long long value = ReadLeadingInteger(text, 0, nullptr);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double ReadLeadingDouble(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    // from_chars accepts a minus sign but no plus sign, so a plus is stepped over here.
    if (p < end && *p == '+')
        ++p;
    double value = 0;
    // A number outside the range of a double also ends here and gives 0.
    if (std::from_chars(p, end, value).ec != std::errc())
        return 0;
    return value;
}

// The result is written through a cast, so its real type must match the format: a short for "%sd",
// an unsigned for "%u".
BOOL ParseNumber(const std::string& text, const char* format, void* result) {
    if (format == nullptr || format[0] != '%' || result == nullptr)
        return FALSE;
    const char* f = format + 1;
    bool shortResult = false;
    if (*f == 'l') {
        ++f;
    } else if (*f == 's') {
        shortResult = true;
        ++f;
    }
    if ((*f != 'd' && *f != 'u') || f[1] != '\0')
        return FALSE;
    bool isSigned = *f == 'd';

    std::size_t i = SkipBlanks(text, 0);
    char c = i < text.size() ? text[i] : '\0';
    if (!isSigned && c == '-')
        return FALSE;
    std::size_t end = i;
    long long value = ReadLeadingInteger(text, i, &end);
    if (isSigned) {
        // Clamping comes before the 16-bit check: 3000000000 under "%d" becomes 2147483647, while
        // 40000 under "%sd" passes unchanged and is refused further down.
        value = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value;
    } else {
        if (value < 0) // a sign behind other white space
            return FALSE;
        value = value > UINT_MAX ? UINT_MAX : value;
    }
    // ReadLeadingInteger gives 0 for a text without digits too. Asking for a leading '0' tells the
    // two apart, and it also refuses "-0" and "+0".
    if (value == 0 && c != '0')
        return FALSE;
    if (SkipBlanks(text, end) != text.size())
        return FALSE;

    if (shortResult) {
        if (isSigned) {
            if (value < SHRT_MIN || value > SHRT_MAX)
                return FALSE;
            *static_cast<short*>(result) = static_cast<short>(value);
        } else {
            if (value > USHRT_MAX)
                return FALSE;
            *static_cast<unsigned short*>(result) = static_cast<unsigned short>(value);
        }
    } else if (isSigned) {
        *static_cast<int*>(result) = static_cast<int>(value);
    } else {
        *static_cast<unsigned*>(result) = static_cast<unsigned>(value);
    }
    return TRUE;
}

BOOL ParseInt(const std::string& text, int* result) {
    return ParseNumber(text, "%d", result);
}

BOOL ParseShort(const std::string& text, short* result) {
    return ParseNumber(text, "%sd", result);
}

BOOL ParseUShort(const std::string& text, unsigned short* result) {
    return ParseNumber(text, "%su", result);
}

BOOL ParseUInt(const std::string& text, unsigned* result) {
    return ParseNumber(text, "%u", result);
}

BOOL ParseDouble(const std::string& text, double* result) {
    if (result == nullptr)
        return FALSE;
    std::size_t i = SkipBlanks(text, 0);
    char c = i < text.size() ? text[i] : '\0';
    const char* begin = text.c_str() + i;
    char* stop = nullptr;
    double value = strtod_l(begin, &stop, CLocale());
    // An empty text, a text without a number and an underflow such as "1e-400" all give 0 and fail
    // here, as do "-0" and ".0".
    if (value == 0.0 && c != '0')
        return FALSE;
    // A null character inside the text stops strtod_l early, so end falls short of the size and
    // the text is refused.
    std::size_t end = i + static_cast<std::size_t>(stop - begin);
    if (SkipBlanks(text, end) != text.size())
        return FALSE;
    *result = value;
    return TRUE;
}

BOOL ParseFloat(const std::string& text, float* result) {
    // Parsing into a local keeps the caller's float untouched until the range check has passed; an
    // infinity skips that check and is stored as one.
    double value = 0;
    if (result == nullptr || !ParseDouble(text, &value))
        return FALSE;
    // A finite number beyond the float range has no float value.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return FALSE;
    *result = static_cast<float>(value);
    return TRUE;
}

std::string FormatGeneral(double value, int digits) {
    char buffer[64];
    // to_chars writes no terminating null, so the string is built from the end pointer. With 6
    // digits, 1234567 gives "1.23457e+06".
    auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, res.ptr);
}
