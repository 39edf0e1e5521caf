#pragma once
// The 8-bit code pages of the texts against Unicode: windows-1250, in which every model string is
// held, and iso-8859-2, which XML files of the older writers declare. Conversions into a code page
// turn a character it lacks, and a malformed sequence, into one "?".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class CodePage { Windows1250, Iso8859_2 };

// False for the five bytes that windows-1250 leaves undefined. Inline: writers test every byte.
inline bool IsDefinedInWindows1250(unsigned char byte) {
    return byte < 0x81 || byte > 0x98 ||
           (byte != 0x81 && byte != 0x83 && byte != 0x88 && byte != 0x90 && byte != 0x98);
}

// The character of a windows-1250 byte; 0 for an undefined one.
char16_t Windows1250Char(unsigned char byte);

std::string CodePageFromUtf16(const std::uint16_t* units, std::size_t count,
                              CodePage page = CodePage::Windows1250);
std::string CodePageFromUtf8(std::string_view utf8, CodePage page = CodePage::Windows1250);
// The same; lost becomes true when a character turned into "?" (left as it is otherwise), so that a
// caller may refuse or report the text.
std::string CodePageFromUtf8(std::string_view utf8, CodePage page, bool* lost);
// The same for a message that names the text: a character the code page lacks is written as its
// code, "<U+0416>"; a malformed sequence as "?".
std::string CodePageShowingCodes(std::string_view utf8, CodePage page = CodePage::Windows1250);
// The UTF-8 form of a windows-1250 text. A byte that windows-1250 leaves undefined becomes the
// control character of its number, so that the way back keeps it.
std::string Utf8FromWindows1250(std::string_view text);
