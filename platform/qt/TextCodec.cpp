/*
 * Converts between windows-1250 bytes and Unicode with two tables, an array indexed by byte and a
 * map keyed by character. One loop fills both on first use, so they agree with each other.
 */
#include "platform/qt/TextCodec.h"

#include "platform/core/CodePage.h"

#include <QList>

#include <array>
#include <unordered_map>

namespace {

struct CCodePage {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;
};

// An undefined byte keeps its value both ways, so that no byte of a model string is lost.
const CCodePage& Page() {
    static const CCodePage page = [] {
        CCodePage p;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char16_t c = IsDefinedInWindows1250(byte) ? Windows1250Char(byte) : char16_t(byte);
            p.toUnicode[std::size_t(b)] = c;
            p.fromUnicode.emplace(char32_t(c), byte);
        }
        return p;
    }();
    return page;
}

} // namespace

QString ToQt(std::string_view text) {
    const CCodePage& page = Page();
    QString result;
    result.resize(qsizetype(text.size()));
    // The cast matters where char is signed: byte 0xE1 would otherwise be -31 and index far
    // outside the table.
    for (std::size_t i = 0; i < text.size(); ++i)
        result[qsizetype(i)] = QChar(page.toUnicode[static_cast<unsigned char>(text[i])]);
    return result;
}

std::string FromQt(const QString& text, bool* replaced) {
    const CCodePage& page = Page();
    std::string result;
    result.reserve(std::size_t(text.size()));
    bool any = false;
    // Going by whole code points turns a surrogate pair, such as an emoji, into one '?' instead of
    // two.
    for (char32_t c : text.toUcs4()) {
        auto it = page.fromUnicode.find(c);
        if (it == page.fromUnicode.end()) {
            result += '?';
            any = true;
        } else {
            result += char(it->second);
        }
    }
    if (replaced != nullptr)
        *replaced = any;
    return result;
}

bool IsCodePageChar(char32_t c) {
    return Page().fromUnicode.count(c) != 0;
}
