#pragma once
// The version texts of a program file. The program's own file carries the values compiled in by the
// build; any other file has none, and every key then gives an empty text.

#include <map>
#include <string>

class CVersion {
public:
    // The file is a path; the program's own file is the running program's path.
    explicit CVersion(const std::string& fileName);

    // The value of the key, or an empty text when the file holds none.
    std::string GetString(const std::string& key) const;
    std::string GetFileDescription() const { return GetString("FileDescription"); }
    std::string GetProductVersion() const { return GetString("ProductVersion"); }
    std::string GetLegalCopyright() const { return GetString("LegalCopyright"); }
    std::string GetComments() const { return GetString("Comments"); }

    // The running program's file.
    static std::string ProgramFile();

private:
    std::string m_fileName;
    std::map<std::string, std::string> m_values;
};
