#pragma once
// Small text helpers shared by the model, the documents and the builds.

#include <string>

// The object-list filter: an empty pattern and "*" match everything; "*x" matches texts ending in
// x, "x*" texts beginning with x, anything else texts that contain it.
bool MatchPattern(const std::string& pattern, const std::string& text, bool caseSensitive);

// In place, same length: every CR LF becomes backslash "n".
void EscapeNewlines(std::string& text);
// In place: every backslash "n" becomes CR LF.
void UnescapeNewlines(std::string& text);
// In place, same length: every pair LF LF (as an XML parser gives a CR LF written in text mode)
// becomes CR LF.
void RestoreLineEnds(std::string& text);

// Replaces the extension of the path's last element (what follows its last "."), or appends "." and
// the extension when that element has none. A "." in a directory name is no extension.
void SetFileExtension(std::string& path, const std::string& extension);

// Joins two names into a command name: a second name starting with "cmd", "mycmd" or "mycm" gives
// first + "_" + the rest; else an overlap of two or more characters is written once; else
// first + "_" + second.
std::string ComposeCommandName(const std::string& first, const std::string& second);

// ASCII case conversions of 8-bit texts.
std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);
bool EqualsNoCase(const std::string& a, const std::string& b);
// Orders two texts with ASCII letters compared without case: < 0, 0 or > 0.
int CompareNoCase(const std::string& a, const std::string& b);

// The text without its leading and trailing blanks (space, tab, CR, LF).
std::string TrimBlanks(const std::string& text);
