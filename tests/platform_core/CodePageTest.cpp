/*
 * Checks the conversion from UTF-8 to single-byte code pages, using iconv as an independent
 * reference. The first test takes each byte from 1 to 255, lets iconv turn it into UTF-8 and
 * expects the code under test to turn that back into the same byte. The other two use fixed cases
 * for characters the page lacks and for malformed input, including the loss flag and the form that
 * shows codes.
 */
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// The C library's own conversion of one byte to UTF-8; empty when the code page leaves it undefined.
std::string LibraryUtf8Of(unsigned char byte, const char* codePage) {
    iconv_t convert = iconv_open("UTF-8", codePage);
    if (convert == reinterpret_cast<iconv_t>(-1))
        return "no conversion";
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* src = in;
    char* dst = out;
    std::size_t srcLeft = 1;
    std::size_t dstLeft = sizeof(out);
    // iconv reports an undefined byte as (size_t)-1. On success dstLeft has shrunk by what was
    // written, so three bytes of output leave 5 and the length is 8 - 5 = 3.
    const bool ok = iconv(convert, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    iconv_close(convert);
    return ok ? std::string(out, sizeof(out) - dstLeft) : std::string();
}

TEST(CodePage, EveryByteAgreesWithTheLibrary) {
    const struct {
        const char* name;
        CodePage page;
    } pages[] = {{"WINDOWS-1250", CodePage::Windows1250}, {"ISO-8859-2", CodePage::Iso8859_2}};
    for (const auto& p : pages) {
        for (unsigned b = 0x01; b <= 0xFF; ++b) {
            SCOPED_TRACE(std::string(p.name) + " byte " + std::to_string(b));
            const std::string utf8 = LibraryUtf8Of(static_cast<unsigned char>(b), p.name);
            // This text marks a page iconv does not know, so a missing page fails the test instead
            // of passing as undefined bytes.
            ASSERT_NE(utf8, "no conversion");
            // The definedness check exists for Windows-1250 alone; for the other page undefined
            // bytes are simply skipped.
            if (p.page == CodePage::Windows1250) {
                EXPECT_EQ(IsDefinedInWindows1250(static_cast<unsigned char>(b)), !utf8.empty());
            }
            if (!utf8.empty()) {
                EXPECT_EQ(CodePageFromUtf8(utf8, p.page), std::string(1, static_cast<char>(b)));
            }
        }
    }
}

TEST(CodePage, LackingAndMalformedCharactersBecomeOneQuestionMark) {
    const struct {
        const char* utf8;
        const char* windows1250;
    } cases[] = {
        {"a\xC5\xA1z", "a\x9Az"},    // s caron
        {"\xE2\x82\xAC", "\x80"},    // the euro sign
        {"\xC3\xB1", "?"},           // n tilde is not in the code page
        {"\xE4\xB8\xADx", "?x"},     // a CJK character
        {"\xF0\x9F\x98\x80y", "?y"}, // beyond the first plane
        {"\x80z", "?z"},             // a stray continuation byte
        {"q\xC5", "q?"},             // a cut sequence
    };
    // No page is passed, so this also pins Windows-1250 as the default.
    for (const auto& c : cases)
        EXPECT_EQ(CodePageFromUtf8(c.utf8), c.windows1250) << c.utf8;
}

TEST(CodePage, TellsWhetherATextLostCharactersAndShowsTheirCodes) {
    const struct {
        const char* utf8;
        bool lost;
        const char* shown;
    } cases[] = {
        {"plain ?", false, "plain ?"},
        {"\xC4\x8C"
         "erpadlo",
         false,
         "\xC8"
         "erpadlo"},
        {"\xD0\x96\xD1\x83\xD0\xBA", true, "<U+0416><U+0443><U+043A>"}, // Cyrillic
        {"a\xF0\x9F\x98\x80", true, "a<U+1F600>"},
        {"\x80z", true, "?z"},
    };
    for (const auto& c : cases) {
        // Reset for each case, so a loss in one cannot show up in the next. A question mark that
        // was already in the text is no loss, as the first case shows. A malformed byte has no
        // code to show and stays a question mark, while D0 96 decodes to U+0416.
        bool lost = false;
        CodePageFromUtf8(c.utf8, CodePage::Windows1250, &lost);
        EXPECT_EQ(lost, c.lost) << c.utf8;
        EXPECT_EQ(CodePageShowingCodes(c.utf8), c.shown) << c.utf8;
    }
}

} // namespace
