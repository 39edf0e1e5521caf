#pragma once
// The one pair of conversions between the model's 8-bit text (windows-1250 bytes, as the files hold
// them) and the Unicode text of the windows. Nothing else converts.

#include <QString>

#include <string>
#include <string_view>

// Every byte has a character; the five bytes that windows-1250 leaves undefined keep their value.
QString ToQt(std::string_view text);
// Characters that windows-1250 lacks become '?'; replaced (when given) tells whether any did.
std::string FromQt(const QString& text, bool* replaced = nullptr);
// Whether windows-1250 holds the character.
bool IsCodePageChar(char32_t c);
