#pragma once
// The name dictionaries as Rich Text tables: the row definition every table uses, the escaping of
// the texts and the row number. The dictionaries' AppendRtf build their tables from these.

#include "platform/core/Types.h"

#include <string>
#include <string_view>

// The three texts of an output name's row.
struct COutNameTexts {
    std::string name;
    std::string objectName;
    std::string valueText;
};

// One row definition of cells (at most 4) with fixed right edges; the top and bottom borders only
// where asked for.
void AppendRtfRowDef(std::string& rtf, WORD cells, BOOL topBorder, BOOL bottomBorder);
// The decimal text of n.
std::string FormatRowNumber(WORD n);
// Appends 8-bit text with backslash and braces escaped and the bytes above 127 as \'hh (the code
// page the document declares).
void AppendRtfText(std::string& rtf, std::string_view text);

// The pieces of a table: its title paragraph and bold header row (with its row definition), the
// start of a row, one cell, and the end of the table.
void AppendRtfTableHead(std::string& rtf, UINT titleId, const UINT* headIds, WORD cells);
void AppendRtfCell(std::string& rtf, std::string_view text);
inline constexpr const char* kRtfRowStart = "\\pard\\intbl ";
inline constexpr const char* kRtfRowEnd = "\\row ";
inline constexpr const char* kRtfTableEnd = "\\pard\\par ";
