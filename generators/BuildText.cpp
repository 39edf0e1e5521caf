/*
 * Formats text of any length and strips spaces from text.
 */
#include "generators/BuildText.h"

#include <cstdarg>
#include <cstdio>

std::string StrPrintf(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string out;
    if (needed < 0) {
        va_end(again);
        return out;
    }
    // The count leaves out the terminating null: 255 characters fit the buffer, while 256 need the
    // second pass.
    if (static_cast<std::size_t>(needed) < sizeof buffer) {
        out.assign(buffer, static_cast<std::size_t>(needed));
    } else {
        out.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(needed));
    }
    va_end(again);
    return out;
}

std::string RemoveBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Only the space character is dropped; tabs and line ends stay.
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}
