/*
 * Holds the grid's rows in the order they were added and finds them through a map from id to row.
 * The vector owns the rows and the map only points at them, so both must change together. Values
 * go in as text, and the typed getters parse that text again, except GetChoice, which reads the
 * row's integer. Hooks tell a derived grid about added, changed and cleared rows.
 */
#include "model/services/PropCtrl.h"

#include "model/support/ParseNumber.h"
#include "model/support/TextHelpers.h"

CPropInfo* CPropCtrl::AddProp(UINT id, const std::string& name, const std::string& text, int rowType) {
    std::string stored = text;
    if ((rowType & PROP_MULTILINE) != 0)
        EscapeNewlines(stored);
    m_rows.push_back(std::make_unique<CPropInfo>(id, name, stored, rowType));
    CPropInfo* row = m_rows.back().get();
    // An earlier row with the same id stays in m_rows but can no longer be found by id.
    m_byId[id] = row;
    OnRowAdded(*row);
    return row;
}

CPropInfo* CPropCtrl::AddBool(UINT id, const std::string& name, BOOL flag, int rowType) {
    // OnRowAdded runs inside this call, before the row has its choices or its integer.
    CPropInfo* row = AddProp(id, name, flag ? "True" : "False", rowType);
    row->AddChoice("False", 0);
    row->AddChoice("True", 1);
    row->SetValueData(flag);
    row->SortChoices();
    // Must follow the sort, because the selection is stored as a position in the choices.
    row->SelectChoiceByText();
    return row;
}

CPropInfo* CPropCtrl::AddFloat(UINT id, const std::string& name, float value, int rowType) {
    // Six digits do not keep every float exactly: 1234567 becomes "1.23457e+06", so GetFloat may
    // return a slightly different value.
    return AddProp(id, name, FormatGeneral(value, 6), rowType);
}

CPropInfo* CPropCtrl::AddInt(UINT id, const std::string& name, int value, int rowType) {
    return AddProp(id, name, std::to_string(value), rowType);
}

CPropInfo* CPropCtrl::AddUInt(UINT id, const std::string& name, unsigned value, int rowType) {
    return AddProp(id, name, std::to_string(value), rowType);
}

CPropInfo* CPropCtrl::ChangePropId(UINT oldId, UINT newId, int newRowType) {
    auto old = m_byId.find(oldId);
    // The same id is allowed for both, which changes just the row type.
    if (old == m_byId.end() || (newId != oldId && m_byId.count(newId) != 0))
        return nullptr;
    CPropInfo* row = old->second;
    // Erased before the new entry is made; with equal ids, the other order would remove the row
    // from the map.
    m_byId.erase(old);
    row->m_nId = newId;
    row->m_nType = newRowType;
    m_byId[newId] = row;
    OnRowChanged(*row);
    return row;
}

void CPropCtrl::Clear() {
    // Called first, while the rows still exist, so that a derived grid can drop its pointers to
    // them.
    OnCleared();
    m_byId.clear();
    m_rows.clear();
}

void CPropCtrl::EnableProp(UINT id, BOOL enable) {
    CPropInfo* row = FindProp(id);
    if (row == nullptr)
        return;
    row->m_bDisabled = enable ? FALSE : TRUE;
    OnRowChanged(*row);
}

CPropInfo* CPropCtrl::FindProp(UINT id) const {
    auto it = m_byId.find(id);
    return it != m_byId.end() ? it->second : nullptr;
}

BOOL CPropCtrl::GetText(UINT id, std::string& text) const {
    const CPropInfo* row = FindProp(id);
    if (row == nullptr)
        return FALSE;
    text = row->m_value.text;
    if ((row->m_nType & PROP_MULTILINE) != 0)
        UnescapeNewlines(text);
    return TRUE;
}

BOOL CPropCtrl::GetBool(UINT id, BOOL& flag) const {
    const CPropInfo* row = FindProp(id);
    if (row == nullptr)
        return FALSE;
    const std::string& text = row->m_value.text;
    // For "  TRUE " begin is 2 and end is 5, giving the four characters "TRUE". A blank text finds
    // no position and counts as FALSE.
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    std::string trimmed = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    // The grid writes "True"; any case counts.
    flag = EqualsNoCase(trimmed, "true") ? TRUE : FALSE;
    return TRUE;
}

BOOL CPropCtrl::GetChoice(UINT id, int& value) const {
    const CPropInfo* row = FindProp(id);
    value = row != nullptr ? row->m_value.data : -1;
    return TRUE;
}

BOOL CPropCtrl::GetInt(UINT id, int& value) const {
    std::string text;
    // Without a row the parser is not reached and value keeps what it had; the other number
    // getters work the same way.
    return GetText(id, text) && ParseInt(text, &value);
}

BOOL CPropCtrl::GetShort(UINT id, short& value) const {
    std::string text;
    return GetText(id, text) && ParseShort(text, &value);
}

BOOL CPropCtrl::GetUShort(UINT id, unsigned short& value) const {
    std::string text;
    return GetText(id, text) && ParseUShort(text, &value);
}

BOOL CPropCtrl::GetUInt(UINT id, unsigned& value) const {
    std::string text;
    return GetText(id, text) && ParseUInt(text, &value);
}

BOOL CPropCtrl::GetFloat(UINT id, float& value) const {
    std::string text;
    return GetText(id, text) && ParseFloat(text, &value);
}
