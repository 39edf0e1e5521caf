#pragma once
// Value-name lists of the object properties that hold a state of an object: the name at index i
// stands for the value i + base. One list per type that has states; built before anything else runs.

#include "platform/core/Types.h"

#include <initializer_list>
#include <string>
#include <vector>

class IListBox;

class CVfsmEnum {
public:
    explicit CVfsmEnum(WORD base = 1) : m_nBase(base) {}
    virtual ~CVfsmEnum() = default;

    virtual int IndexToValue(int index) const { return index + m_nBase; }
    virtual int ValueToIndex(int value) const { return value - m_nBase; }
    // Empties the box and adds every name in order; nothing without a box.
    void FillCombo(IListBox* pCombo) const;

    WORD GetBase() const { return m_nBase; }
    int GetSize() const { return static_cast<int>(m_names.size()); }
    // Empty outside the list.
    const std::string& GetAt(int index) const;
    // The name of a value; empty when the value is outside the list.
    const std::string& GetName(int value) const { return GetAt(ValueToIndex(value)); }
    const std::vector<std::string>& GetNames() const { return m_names; }

protected:
    void Add(const char* name) { m_names.emplace_back(name); }
    WORD m_nBase;
    std::vector<std::string> m_names;
};

class CNT_States : public CVfsmEnum {
public:
    CNT_States();
};

class ALA_States : public CVfsmEnum {
public:
    ALA_States();
};

class SWIP_States : public CVfsmEnum {
public:
    SWIP_States();
};

class DI_Enums : public CVfsmEnum {
public:
    DI_Enums();
};

class DO_Enums : public CVfsmEnum {
public:
    DO_Enums();
};

// Seven entries; the values 1, 2 and 6 have empty names.
class NO_Enums : public CVfsmEnum {
public:
    NO_Enums();
    int IndexToValue(int index) const override { return index + m_nBase; }
    int ValueToIndex(int value) const override { return value - m_nBase; }
};

// A list given by a base and its names.
class DATA_States : public CVfsmEnum {
public:
    DATA_States(WORD base, std::initializer_list<const char*> names);
};

// The lists of the types that have them (CNT, ECNT and TI share one).
inline const CNT_States g_CntStates;
inline const ALA_States g_AlaStates;
inline const SWIP_States g_SwipStates;
inline const DI_Enums g_DiEnums;
inline const DO_Enums g_DoEnums;
inline const NO_Enums g_NoEnums;
inline const DATA_States g_NiStates(1, {"UNDEF", "DEF", "CHANGED"});
inline const DATA_States g_DatStates(1, {"UNDEF", "DEF", "CHANGED"});
inline const DATA_States g_ParStates(1, {"UNDEF", "DEF", "CHANGED", "INIT"});
inline const DATA_States g_UdcStates(2, {"DEF", "CHANGED", "INIT"});
inline const DATA_States g_StrStates(1, {"OFF", "INIT", "MATCH", "NOMATCH", "DEF", "ERROR"});
