#include "platform/qt/TextCodec.h"

#include <QList>

#include <array>
#include <iconv.h>
#include <unordered_map>

namespace {

struct CCodePage {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;
};

// Built once from the system's converter, so that the table cannot drift from the standard one.
const CCodePage& CodePage() {
    static const CCodePage page = [] {
        CCodePage p;
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            char16_t out = char16_t(b);
            if (cd != iconv_t(-1)) {
                char* inPtr = &in;
                std::size_t inLeft = 1;
                char* outPtr = reinterpret_cast<char*>(&out);
                std::size_t outLeft = sizeof(out);
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
                    out = char16_t(b);
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
            p.toUnicode[std::size_t(b)] = out;
            p.fromUnicode.emplace(char32_t(out), static_cast<unsigned char>(b));
        }
        if (cd != iconv_t(-1))
            iconv_close(cd);
        return p;
    }();
    return page;
}

} // namespace

QString ToQt(std::string_view text) {
    const CCodePage& page = CodePage();
    QString result;
    result.resize(qsizetype(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i)
        result[qsizetype(i)] = QChar(page.toUnicode[static_cast<unsigned char>(text[i])]);
    return result;
}

std::string FromQt(const QString& text, bool* replaced) {
    const CCodePage& page = CodePage();
    std::string result;
    result.reserve(std::size_t(text.size()));
    bool any = false;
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
    return CodePage().fromUnicode.count(c) != 0;
}
