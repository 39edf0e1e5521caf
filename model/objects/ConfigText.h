#pragma once
// The property lines of the objects in the configuration file, with the checks for missing and
// default values. A check adds a message to the current project's list and never stops the build
// nor suppresses the line. Every line begins with two blanks and the key.
//
// A quoted value cannot hold a quotation mark (the reader would end the value there) nor, on a
// single-line value, a line break: such a value is reported as an error and written as empty quotes.

#include "platform/core/Types.h"

#include <string>

class CGenericElement;
class CTextOutput;

// key = "text"; an empty text adds 177 (warning flag 0) or 185 (flag 1).
void WriteConfigText(CTextOutput& out, const std::string& key, int id, const std::string& text,
                     const CGenericElement& element, int warningFlag);
// Only the check of WriteConfigText.
void CheckConfigText(const std::string& key, int id, const std::string& text, const CGenericElement& element,
                     int warningFlag);
// key = "text"; an empty text adds 178.
void WriteConfigOptionalText(CTextOutput& out, const std::string& key, int id, const std::string& text,
                             const CGenericElement& element);
// key = number; 0 adds 178.
void WriteConfigNumber(CTextOutput& out, const std::string& key, int id, WORD number,
                       const CGenericElement& element);
// key = value ("%g"); a value equal to the default adds 178.
void WriteConfigFloat(CTextOutput& out, const std::string& key, int id, float value,
                      const CGenericElement& element, float defaultValue);
// key = value; 65535 writes nothing after " = " and adds 177 (flag 0) or 185 (flag 1).
void WriteConfigIndex(CTextOutput& out, const std::string& key, int id, WORD value,
                      const CGenericElement& element, int warningFlag);
// As WriteConfigIndex, but 65535 is written as 0.
void WriteConfigIndexOrZero(CTextOutput& out, const std::string& key, int id, WORD value,
                            const CGenericElement& element, int warningFlag);

// The building blocks of the quoted lines, for the types with lines of their own.
// TRUE when the text can stand between quotes; otherwise an error about the key is added.
// Multi-line values (an alarm's text) may hold line breaks.
BOOL CheckConfigQuotable(const std::string& key, int id, const std::string& text,
                         const CGenericElement& element, BOOL multiLine = FALSE);
// Two blanks, key, " = ", the text between quotes (empty quotes when it cannot be quoted).
void WriteConfigQuotedLine(CTextOutput& out, const std::string& key, int id, const std::string& text,
                           const CGenericElement& element, BOOL multiLine = FALSE);
// The name of an object's head line between quotes, and the line end (checked as the key "Name").
void WriteConfigHeadName(CTextOutput& out, const CGenericElement& element);
// The float as the configuration file writes it ("%g").
std::string FormatConfigFloat(float value);
