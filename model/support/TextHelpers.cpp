/*
 * Compares, matches, converts and joins 8-bit texts. Case folding touches ASCII letters only and
 * does not depend on the locale, and the matching, comparing and name-joining functions ignore
 * case that way. The line-end functions work in place on two-character pairs, replacing each pair
 * by another of the same length.
 */
#include "model/support/TextHelpers.h"

#include <algorithm>

std::string ToUpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string ToLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

bool MatchPattern(const std::string& pattern, const std::string& text, bool caseSensitive) {
    std::string p = caseSensitive ? pattern : ToUpperAscii(pattern);
    std::string t = caseSensitive ? text : ToUpperAscii(text);
    if (p.empty() || p == "*")
        return true;
    // Only one star acts as a wildcard, and a leading one is tested first: "*a*" matches texts
    // that end in the literal "a*".
    if (p.front() == '*') {
        std::string tail = p.substr(1);
        return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
    }
    if (p.back() == '*') {
        std::string head = p.substr(0, p.size() - 1);
        // A text shorter than the head compares unequal, so no length check is needed.
        return t.compare(0, head.size(), head) == 0;
    }
    return t.find(p) != std::string::npos;
}

void EscapeNewlines(std::string& text) {
    // Writing the bound as i + 1 < size keeps it right for an empty text, where size - 1 would
    // wrap around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            text[i] = '\\';
            text[i + 1] = 'n';
            ++i;
        }
    }
}

void UnescapeNewlines(std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'n') {
            text[i] = '\r';
            text[i + 1] = '\n';
            ++i;
        }
    }
}

// Pairs are taken from the left: four LFs become CR LF CR LF, and three become CR LF LF.
void RestoreLineEnds(std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\n' && text[i + 1] == '\n') {
            text[i] = '\r';
            ++i; // the pair is done; its second LF starts nothing
        }
    }
}

void SetFileExtension(std::string& path, const std::string& extension) {
    // Both separators: paths read from files written on Windows keep their backslashes.
    std::size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = path.rfind('.');
    // A dot before the name belongs to a directory: "a.b/c" with "txt" becomes "a.b/c.txt". The
    // extension is passed without its dot.
    if (dot == std::string::npos || dot < nameStart)
        path += "." + extension;
    else
        path.replace(dot + 1, std::string::npos, extension);
}

std::string ComposeCommandName(const std::string& first, const std::string& second) {
    std::string lower = ToLowerAscii(second);
    std::size_t drop = 0;
    // "mycmd" must be tried before "mycm", which it also starts with; otherwise "mycmdOpen" would
    // leave "dOpen".
    if (lower.compare(0, 3, "cmd") == 0)
        drop = 3;
    else if (lower.compare(0, 5, "mycmd") == 0)
        drop = 5;
    else if (lower.compare(0, 4, "mycm") == 0)
        drop = 4;
    if (drop != 0) {
        std::string rest = second.substr(drop);
        // A second name that is nothing but the prefix is kept whole, so "cmd" gives first +
        // "_cmd". This also keeps rest non-empty for front().
        if (rest.empty())
            rest = second;
        if (rest.front() != '_')
            rest.insert(rest.begin(), '_');
        return first + rest;
    }

    std::size_t limit = std::min(first.size(), second.size());
    // Tries the end of the first name against the start of the second, shortest overlap first:
    // "FileList" and "ListAll" meet at n = 4 and give "FileListAll", with the first name's
    // spelling kept.
    for (std::size_t n = 1; n <= limit; ++n) {
        if (EqualsNoCase(first.substr(first.size() - n), second.substr(0, n))) {
            if (n >= 2)
                return first + second.substr(n);
            break; // a one-character overlap is no overlap
        }
    }
    return first + "_" + second;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned bytes put characters above 127 after ASCII. Folding to lower case puts '_' (95)
        // before the letters.
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    // Handles empty and all-blank texts, so the search for the end below is sure to find a
    // character.
    if (begin == std::string::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}
