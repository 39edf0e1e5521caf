#pragma once
// The four name dictionaries of a machine as one Rich Text document, for the clipboard.

#include <string>

class CFsmDoc;

// The object-id, input, output and state tables in the document frame: code page windows-1250, the
// table font in the font table, 11-point text.
std::string DictionariesRtf(const CFsmDoc& doc, const std::string& fontFace);
// The text of Rich Text as plain text: cells end with a tab, rows and paragraphs with a line end.
std::string RtfPlainText(const std::string& rtf);
// Puts the dictionaries on the clipboard as Rich Text, with their plain text beside it.
void CopyDictionariesAsRtf(const CFsmDoc& doc, const std::string& fontFace);
