#pragma once
// The program's resources, compiled in: the string table of the windows and the command table.

#include <string_view>

class CCommandTable;

// Puts the texts of strings.txt into the string table; callable again at no cost.
bool RegisterResourceStrings();
// Makes the icons of resources/icons and the program's own ("pendral") known by name; callable
// again at no cost.
bool RegisterResourcePictures();
// The text of commands.txt (its form: platform/qt/CommandTable.h).
std::string_view CommandTableData();
// The command table read from it, once.
const CCommandTable& ProgramCommandTable();
