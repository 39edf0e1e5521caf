/*
 * Builds the generators' strings from formats and inserts, with helpers that share no state and
 * don't call one another.
 */
#include "build/BuildText.h"

#include <cstdarg>
#include <cstdio>

std::string StrPrintf(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs this copy; both return paths
    // close it.
    va_copy(again, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string out;
    if (needed < 0) {
        va_end(again);
        return out;
    }
    if (static_cast<std::size_t>(needed) < sizeof buffer) {
        out.assign(buffer, static_cast<std::size_t>(needed));
    } else {
        // One extra byte takes the terminator and is cut off afterwards. A length of exactly 256
        // comes here too, as the buffer would have no room for its terminator.
        out.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(needed));
    }
    va_end(again);
    return out;
}

std::string FormatString2(const std::string& format, const std::string& insert1, const std::string& insert2) {
    std::string out;
    out.reserve(format.size() + insert1.size() + insert2.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A final "%" or one before another character is copied unchanged.
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            out += format[i + 1] == '1' ? insert1 : insert2;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string RemoveBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}
