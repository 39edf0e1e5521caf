/*
 * Builds the value-name lists in constructors that pass the first value to CVfsmEnum and add the
 * names in value order, so moving or removing a name shifts the values of those after it.
 */
#include "model/types/VfsmEnum.h"

#include "model/services/ListBox.h"

const std::string& CVfsmEnum::GetAt(int index) const {
    // The result is a reference, so a miss needs a string that outlives the call; GetName(0) on a
    // list of base 1 arrives here as index -1.
    static const std::string empty;
    return index >= 0 && index < GetSize() ? m_names[static_cast<std::size_t>(index)] : empty;
}

void CVfsmEnum::FillCombo(IListBox* pCombo) const {
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    for (const std::string& name : m_names)
        pCombo->AddString(name);
}

CNT_States::CNT_States() : CVfsmEnum(1) {
    for (const char* name : {"RESET", "STOP", "RUN", "OVER", "OVERSTOP"})
        Add(name);
}

ALA_States::ALA_States() : CVfsmEnum(1) {
    for (const char* name : {"COMING", "GOING", "STAYING", "ACKNOWLEDGE", "COM_GO"})
        Add(name);
}

SWIP_States::SWIP_States() : CVfsmEnum(1) {
    for (const char* name : {"OFF", "LOW", "IN", "HIGH", "UNDEF"})
        Add(name);
}

DI_Enums::DI_Enums() : CVfsmEnum(0) {
    for (const char* name : {"LOW", "HIGH", "UNKNOWN"})
        Add(name);
}

DO_Enums::DO_Enums() : CVfsmEnum(0) {
    for (const char* name : {"Low", "High"})
        Add(name);
}

NO_Enums::NO_Enums() : CVfsmEnum(0) {
    // The empty names hold places: they keep CHANGED at index 3 and so at value 3.
    for (const char* name : {"OFF", "", "", "CHANGED", "INIT", "SET", ""})
        Add(name);
}

DATA_States::DATA_States(WORD base, std::initializer_list<const char*> names) : CVfsmEnum(base) {
    for (const char* name : names)
        Add(name);
}
