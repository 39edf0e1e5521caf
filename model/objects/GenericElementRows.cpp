// The property-grid rows the object types share: rows that show an object, choices of objects,
// pairs of a constant and an object, and value rows that follow the type of their input object.
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/CurrentProject.h"
#include "model/services/PropCtrl.h"

namespace {
// The row's data is the reference's raw value. ReadRefRow feeds the same number back through
// SetValue, so a reference survives the trip through the grid.
int AsRowData(const CObjRef& ref) {
    return static_cast<int>(ref.GetValue());
}
} // namespace

// Shows the object's name while the reference travels as the row's data. The row is returned so
// that the caller can add choices to it, as CInputValue::AddRows does.
CPropInfo* CGenericElement::AddObjectRefRow(CPropCtrl& grid, UINT rowId, const std::string& rowName,
                                            const CObjRef& ref, int rowType) {
    CPropInfo* row = grid.AddProp(rowId, rowName, GetObjectName(ref), rowType);
    row->SetValueData(AsRowData(ref));
    return row;
}

// Does nothing when the project has no type table, the type has no dictionary or the row is null;
// the row then simply gets no choices from here.
void CGenericElement::AddTypeChoices(CPropInfo* pRow, WORD typeId) {
    const CPrjTypesDict* table = GetPrjTypesDict();
    CGenericDict* dict = table != nullptr ? table->GetDict(typeId) : nullptr;
    if (dict != nullptr && pRow != nullptr)
        dict->FillObjectRefList(pRow);
}

// Offers the value names of this object's own type, found through the dictionary that owns it.
// FillValueRow does the same for an input object.
void CGenericElement::FillValueChoices(CPropInfo* pRow) {
    if (m_pOwnerDict != nullptr && pRow != nullptr)
        m_pOwnerDict->FillValueNameList(pRow);
}

// Keeps one row of the pair editable: with byValue set the constant is enabled and the object
// disabled, otherwise the reverse.
void EnableByValuePair(CPropCtrl& grid, BOOL byValue, UINT valueRowId, UINT objectRowId) {
    grid.EnableProp(valueRowId, byValue);
    grid.EnableProp(objectRowId, !byValue);
}

// Sets text and data together so they agree: ReadValueRow looks at the text of a number row, while
// the data holds the same number.
void SetValueRowNumber(CPropInfo* pRow, int number) {
    pRow->m_value.text = std::to_string(number);
    pRow->m_value.data = number;
}

void SetRowToObject(CPropInfo* pRow, const CObjRef& ref) {
    // A reference that resolves to no object shows as an empty row with -1, not as the raw number.
    const CGenericElement* element = ResolveObject(ref);
    if (element == nullptr) {
        pRow->m_value = CPropValue("", -1);
        return;
    }
    pRow->m_value = CPropValue(element->GetName(), AsRowData(ref));
}

// Reads the chosen half and resets the other, so the pair never keeps a constant and an object at
// once. The reference is nulled before the constant is read, so it is gone even if that read
// fails.
BOOL CGenericElement::ReadByValueOrObject(CPropCtrl& grid, BOOL byValue, UINT valueRowId, float* pValue,
                                          UINT objectRowId, CObjRef* pRef, int* pFailedId) {
    if (byValue) {
        pRef->SetNull();
        return ReadFloatRow(grid, valueRowId, pValue, pFailedId) ? 1 : 0;
    }
    *pValue = 0.0F;
    ReadRefRow(grid, objectRowId, pRef, pFailedId); // never fails: a row without a value gives null
    return 1;
}

// The value row exists once but under one of two ids: choiceId for an input with named values,
// numberId for one with plain values. This finds it under either, switches id and row type to suit
// the input, then has FillValueRow set its contents.
void CGenericElement::SetupValueRow(CPropCtrl& grid, const CObjRef& input, UINT choiceId, UINT numberId,
                                    WORD valueIndex) {
    // An earlier input may have switched the id already, so both are tried before giving up.
    CPropInfo* row = grid.FindProp(choiceId);
    if (row == nullptr)
        row = grid.FindProp(numberId);
    if (row == nullptr)
        return;
    const CGenericElement* inputObject = input.IsNull() ? nullptr : ResolveObject(input);
    if (inputObject == nullptr) {
        row->m_value = CPropValue("", -1);
        // Without an input there is nothing to choose from: the row is emptied and disabled but
        // keeps its current id, which the next call finds again.
        grid.EnableProp(row->m_nId, FALSE);
        return;
    }
    const UINT wanted = inputObject->HasPlainValues() ? numberId : choiceId;
    const int rowType = inputObject->HasPlainValues() ? PROP_TEXT : PROP_CHOICE;
    // The id changes before EnableProp and FillValueRow, since both look for the row under the
    // wanted id.
    if (row->m_nId != wanted)
        grid.ChangePropId(row->m_nId, wanted, rowType);
    grid.EnableProp(wanted, TRUE);
    FillValueRow(grid, choiceId, numberId, input, valueIndex);
}

void CGenericElement::FillValueRow(CPropCtrl& grid, UINT choiceId, UINT numberId, const CObjRef& input,
                                   WORD valueIndex) {
    const CGenericElement* inputObject = input.IsNull() ? nullptr : ResolveObject(input);
    if (inputObject == nullptr)
        return;
    if (inputObject->HasPlainValues()) {
        CPropInfo* row = grid.FindProp(numberId);
        if (row == nullptr)
            return;
        // Names left from a previous input must not stay on a row that now takes a number.
        row->ClearChoices();
        if (valueIndex == 0xFFFF)
            row->m_value = CPropValue("", -1);
        else
            SetValueRowNumber(row, valueIndex);
        row->m_dwEditorFlags = 1;
        // Five characters are enough for the largest WORD, 65535.
        row->m_nTextLimit = 5;
        return;
    }
    CPropInfo* row = grid.FindProp(choiceId);
    if (row == nullptr)
        return;
    CGenericDict* dict = inputObject->GetOwnerDict();
    if (dict != nullptr)
        dict->FillValueNameList(row);
    // An index of 0xFFFF goes in as 65535 and is cast back to 0xFFFF by ReadValueRow.
    row->m_value = CPropValue(dict != nullptr ? dict->GetValueName(valueIndex) : std::string(), valueIndex);
}

// Must be given the same input the row was set up for, because the input's type decides which id
// is read. No input and an empty number both give 0xFFFF and succeed; only a number that is no
// WORD fails.
BOOL CGenericElement::ReadValueRow(CPropCtrl& grid, UINT choiceId, UINT numberId, const CObjRef& input,
                                   WORD* pValue) {
    const CGenericElement* inputObject = input.IsNull() ? nullptr : ResolveObject(input);
    if (inputObject == nullptr) {
        *pValue = 0xFFFF;
        return 1;
    }
    if (inputObject->HasPlainValues()) {
        std::string text;
        grid.GetText(numberId, text);
        if (text.empty()) {
            *pValue = 0xFFFF;
            return 1;
        }
        // The message is shown here but no row id is passed on; the caller reports numberId
        // itself, as CInputValue::ReadRows does.
        return ReadUShortRow(grid, numberId, pValue, nullptr) ? 1 : 0;
    }
    // A choice row without a selection holds -1, which the cast below turns into 0xFFFF, the mark
    // for no value.
    int data = -1;
    grid.GetChoice(choiceId, data);
    *pValue = static_cast<WORD>(data);
    return 1;
}
