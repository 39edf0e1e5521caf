// A stand-in for the run-time library's header of embedded tables, enough to compile "spec.cpp".
#pragma once

#include <map>
#include <string>

using std::string;

class CEmbeddedFile {
public:
    typedef std::map<std::string, const string*> TMap;
    TMap m_Tables;
    bool initTables();
};
