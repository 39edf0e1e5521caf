#pragma once
// Strict number parsing of texts typed into property fields and read from XML attributes, and the
// lenient leading-number reading of value texts and point texts. Everything here ignores the
// process locale: "1.5" is one and a half under every locale.

#include "platform/core/Types.h"

#include <string>

// The whole text must be one number (blanks and TABs around it allowed); the result is stored only
// on success. Formats: "%d", "%u", "%sd" (16-bit signed), "%su" (16-bit unsigned); an "l" after the
// "%" is ignored. 32-bit values beyond the range are clamped to its ends; 16-bit ones fail.
BOOL ParseNumber(const std::string& text, const char* format, void* result);
BOOL ParseInt(const std::string& text, int* result);
BOOL ParseShort(const std::string& text, short* result);
BOOL ParseUShort(const std::string& text, unsigned short* result);
BOOL ParseUInt(const std::string& text, unsigned* result);
// A number as strtod reads it in the C locale; 0 is accepted only when the text starts with "0".
BOOL ParseDouble(const std::string& text, double* result);
BOOL ParseFloat(const std::string& text, float* result);

// The leading decimal number as atoi reads it: leading white space, a sign, digits; anything after
// them is ignored, no digits give 0, values beyond the 32-bit range give its ends.
int ReadLeadingInt(const std::string& text);
// The same from a position; end receives the index after the number (start when there is none).
long long ReadLeadingInteger(const std::string& text, std::size_t start, std::size_t* end);
// As atof reads it, in every locale: blanks, then the longest number; 0 when there is none.
double ReadLeadingDouble(const std::string& text);

// "%.*g" with that many significant digits, in the C locale.
std::string FormatGeneral(double value, int digits = 6);
