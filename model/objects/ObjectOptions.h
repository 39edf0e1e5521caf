#pragma once
// The option lists of the object properties (formats, units, scale modes, clocks, categories) and
// the format and unit texts as the archive, XML and configuration file hold them.

#include <string>
#include <vector>

class CPropInfo;

const std::vector<std::string>& NumericIoFormats(); // No and Ni
const std::vector<std::string>& ParameterFormats();
const std::vector<std::string>& DataFormats();
const std::vector<std::string>& UnitOptions();
const std::vector<std::string>& ScaleModeOptions();
const std::vector<std::string>& ClockOptions();
const std::vector<std::string>& ParameterCategories();

// Each option as a choice, its position as the integer.
void AddOptionChoices(CPropInfo* pRow, const std::vector<std::string>& options);

// "string", "char" and "uchar" (case-sensitive): the value is a text, not a number.
bool IsTextFormat(const std::string& format);
// Names of older project files: "int" is now "short" and "uint" "ushort".
std::string ReplaceLegacyFormat(const std::string& format);
// The configuration file keeps the old names: "short" is "int", "ushort" is "uint".
std::string ConfigFormatName(const std::string& format);
// "none" and "<none>" are written as a single blank in XML and in the configuration file.
std::string UnitOutText(const std::string& unit);
// A unit read from XML that is empty or begins with a blank is "<none>".
std::string UnitFromXml(const std::string& text);
