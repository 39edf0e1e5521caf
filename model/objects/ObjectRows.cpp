/*
 * Gathers the small steps that object types repeat when they fill a property grid and read it
 * back. The helpers that take a row accept a null one or hand it on, so calls can be nested
 * without a check between them. Fields are overwritten only when a row yields a value.
 */
#include "model/objects/ObjectRows.h"

#include "model/objects/FsmTypesDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/ObjectOptions.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/services/PropCtrl.h"

CPropInfo* AddOptionRow(CPropCtrl& grid, UINT id, const std::string& name, const std::string& value,
                        int rowType, const std::vector<std::string>& options) {
    CPropInfo* pRow = grid.AddProp(id, name, value, rowType);
    AddOptionChoices(pRow, options);
    return pRow;
}

void AddTypeChoicesOf(CGenericElement& element, CPropInfo* pRow, std::initializer_list<WORD> typeIds) {
    for (WORD typeId : typeIds)
        element.AddTypeChoices(pRow, typeId);
}

void DisableRow(CPropInfo* pRow, bool disabled) {
    if (pRow != nullptr)
        pRow->m_bDisabled = disabled ? TRUE : FALSE;
}

void TakeRowText(const CPropCtrl& grid, UINT id, std::string& field) {
    // The local keeps the field intact when GetText fails.
    std::string text;
    if (grid.GetText(id, text))
        field = std::move(text);
}

CArrayForPrjMessages* ProjectMessages() {
    ICurrentProject* pProject = GetCurrentProject();
    return pProject != nullptr ? pProject->GetMessages() : nullptr;
}

std::string EscapePercent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each character is copied and a percent sign is followed by a second one, so "50%"
        // becomes "50%%" and prints as "50%" when used in a printf-style format.
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

void AddMachineAndUnitChoices(CPropInfo* pRow) {
    const CPrjTypesDict* pTable = GetPrjTypesDict();
    if (pTable == nullptr)
        return;
    // The two dictionaries are tested separately, so a missing one does not suppress the choices
    // of the other.
    if (const CFsmTypesDict* pMachines = pTable->GetFsmTypes())
        pMachines->AddObjectChoices(pRow);
    if (const CUnitTypesDict* pUnits = pTable->GetUnitTypes())
        pUnits->AddObjectChoices(pRow);
}

void ApplyByValueRow(CPropCtrl& grid, UINT flagRowId, BOOL& flag, UINT valueRowId, UINT objectRowId) {
    // The flag has to be read before the next call, which uses it to choose the row to enable.
    grid.GetBool(flagRowId, flag);
    EnableByValuePair(grid, flag, valueRowId, objectRowId);
}

BOOL ReadFlagRow(CPropCtrl& grid, UINT rowId, BOOL& flag, int* pFailedId) {
    // ReadBoolRow fills a DWORD, which is reduced to TRUE or FALSE here; on failure the flag keeps
    // its old value.
    DWORD value = 0;
    if (!CGenericElement::ReadBoolRow(grid, rowId, &value, pFailedId))
        return FALSE;
    flag = value != 0 ? TRUE : FALSE;
    return TRUE;
}
