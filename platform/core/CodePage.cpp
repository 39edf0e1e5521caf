/*
 * Converts text between Unicode and the two 8-bit code pages by table lookup. The forward tables
 * map a byte to its character; MakeReverse inverts them into arrays indexed by character, which
 * Reverse builds once and shares among the calls. The UTF-16 and UTF-8 readers decode one
 * character at a time and pass it to ByteOrQuestionMark, while the public UTF-8 variants differ
 * just in how FromUtf8 reports a loss. The way to UTF-8 needs no reverse table.
 */
#include "platform/core/CodePage.h"

#include <array>
#include <cstdio>

namespace {

// The characters of the bytes 0x80 to 0xFF; 0 where the byte is undefined.
constexpr std::array<char16_t, 128> kWindows1250 = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// iso-8859-2: the bytes 0x80 to 0x9F are the C1 controls of the same number; these are 0xA0 to
// 0xBF. From 0xC0 on both code pages hold the same letters.
constexpr std::array<char16_t, 32> kIso8859_2 = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, // A0
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, // A8
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, // B0
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, // B8
};

// Both code pages end below U+2123 ("TM"); 0 stands for "lacking" (U+0000 is handled apart).
constexpr char32_t kReverseSize = 0x2123;
using ReverseTable = std::array<unsigned char, kReverseSize>;

ReverseTable MakeReverse(CodePage page) {
    ReverseTable table{};
    for (unsigned c = 1; c < 0x80; ++c)
        table[c] = static_cast<unsigned char>(c);
    if (page == CodePage::Windows1250) {
        for (unsigned i = 0; i < kWindows1250.size(); ++i)
            if (kWindows1250[i] != 0)
                table[kWindows1250[i]] = static_cast<unsigned char>(0x80 + i);
    } else {
        for (unsigned c = 0x80; c < 0xA0; ++c)
            table[c] = static_cast<unsigned char>(c);
        // The index counts from 0xA0 here: U+0104 at index 1 becomes byte 0xA1, whereas
        // windows-1250 has it at 0xA5.
        for (unsigned i = 0; i < kIso8859_2.size(); ++i)
            table[kIso8859_2[i]] = static_cast<unsigned char>(0xA0 + i);
        // Index 0x40 of the windows-1250 table is byte 0xC0, where the shared upper part begins.
        for (unsigned i = 0x40; i < kWindows1250.size(); ++i)
            table[kWindows1250[i]] = static_cast<unsigned char>(0x80 + i);
    }
    return table;
}

const ReverseTable& Reverse(CodePage page) {
    // The first call builds both tables, whichever page it asks for; local statics make that
    // thread-safe, and the returned reference stays valid.
    static const ReverseTable windows1250 = MakeReverse(CodePage::Windows1250);
    static const ReverseTable iso8859_2 = MakeReverse(CodePage::Iso8859_2);
    return page == CodePage::Windows1250 ? windows1250 : iso8859_2;
}

char ByteOrQuestionMark(char32_t character, const ReverseTable& table) {
    if (character == 0)
        return '\0';
    // The range test has to come first, since a character from UTF-8 can lie far beyond the end of
    // the table.
    if (character >= kReverseSize || table[character] == 0)
        return '?';
    return static_cast<char>(table[character]);
}

std::string FromUtf8(std::string_view utf8, CodePage page, bool* lost, bool showCodes) {
    const ReverseTable& table = Reverse(page);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            // A run of ASCII is the same in every code page: taken whole.
            std::size_t end = i + 1;
            while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80)
                ++end;
            out.append(utf8.substr(i, end - i));
            i = end;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC, which is byte
        // 0x80 in windows-1250 and lacking in iso-8859-2.
        char32_t character = lead & (0x7F >> length);
        std::size_t taken = 1;
        // A byte that does not continue the sequence is left for the next round, so E2 41 gives
        // "?" and then "A".
        while (taken < length && i + taken < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
            character = (character << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        // A stray continuation byte or a cut sequence is one unknown character.
        const bool malformed = length == 1 || taken < length;
        const char byte = malformed ? '?' : ByteOrQuestionMark(character, table);
        // A question mark stored as its ASCII byte was copied with the run above and does not set
        // lost.
        if (byte == '?') {
            if (lost != nullptr)
                *lost = true;
            if (showCodes && !malformed) {
                // Four lead and continuation bytes carry at most 21 bits, so the longest code,
                // "<U+1FFFFF>", fits with its terminator.
                char code[16];
                std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(character));
                out += code;
                i += taken;
                continue;
            }
        }
        out += byte;
        i += taken;
    }
    return out;
}

} // namespace

char16_t Windows1250Char(unsigned char byte) {
    return byte < 0x80 ? char16_t(byte) : kWindows1250[byte - 0x80u];
}

std::string CodePageFromUtf16(const std::uint16_t* units, std::size_t count, CodePage page) {
    const ReverseTable& table = Reverse(page);
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t unit = units[i];
        // The table lookup would turn each half of a pair into its own "?"; D83D DE00 has to count
        // as one character.
        if (unit >= 0xD800 && unit < 0xE000) {
            // A character beyond the first plane: one "?" for the pair (or for a unit left alone).
            if (unit < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
                ++i;
            out += '?';
            continue;
        }
        out += ByteOrQuestionMark(unit, table);
    }
    return out;
}

std::string CodePageFromUtf8(std::string_view utf8, CodePage page) {
    return CodePageFromUtf8(utf8, page, nullptr);
}

std::string CodePageFromUtf8(std::string_view utf8, CodePage page, bool* lost) {
    return FromUtf8(utf8, page, lost, false);
}

std::string CodePageShowingCodes(std::string_view utf8, CodePage page) {
    return FromUtf8(utf8, page, nullptr, true);
}

std::string Utf8FromWindows1250(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
            continue;
        }
        const char16_t ch = IsDefinedInWindows1250(byte) ? Windows1250Char(byte) : char16_t(byte);
        // Two bytes hold 11 bits, so U+0105 becomes C4 85; larger characters such as U+20AC take
        // three. The final six bits are written after the branch for both forms.
        if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
        } else {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}
