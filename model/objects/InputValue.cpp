/*
 * Keeps an input reference and a value index in step while the pair moves between XML, the
 * property grid and its owner. The index means something only together with the input, so choosing
 * another input or reading a null one resets it to none. The grid side relies on the element's
 * SetupValueRow and ReadValueRow, which pick the row id from the input's type.
 */
#include "model/objects/InputValue.h"

#include "model/objects/GenericElement.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/CurrentProject.h"
#include "model/services/PropCtrl.h"

CGenericElement* CInputValue::Input() const {
    return ResolveObject(m_input);
}

WORD CInputValue::OutValue() const {
    const CGenericElement* pInput = Input();
    return pInput != nullptr ? pInput->IndexToValue(m_nValue) : kNone;
}

UINT CInputValue::ValueRowId(UINT choiceId, UINT numberId) const {
    const CGenericElement* pInput = Input();
    return pInput != nullptr && pInput->HasPlainValues() ? numberId : choiceId;
}

void CInputValue::SetValueFromNumber(BOOL present, WORD number) {
    const CGenericElement* pInput = Input();
    // The none mark is caught before the lookup, so it is never translated as a value.
    if (!present || number == kNone)
        m_nValue = kNone;
    else
        m_nValue = pInput != nullptr ? pInput->ValueToIndex(number) : number;
}

void CInputValue::AddRows(CGenericElement& element, CPropCtrl& grid, UINT inputId,
                          const std::string& inputName, UINT choiceId, UINT numberId,
                          const std::string& valueName) const {
    CPropInfo* pInputRow = element.AddObjectRefRow(grid, inputId, inputName, m_input, PROP_CHOICE);
    if (const CPrjTypesDict* pTable = GetPrjTypesDict())
        pTable->AddObjectChoicesNoUnits(pInputRow);
    // Starts as a choice row; SetupValueRow then changes its id and type if the input has plain
    // values.
    grid.AddProp(choiceId, valueName, "", PROP_CHOICE);
    element.SetupValueRow(grid, m_input, choiceId, numberId, m_nValue);
}

void CInputValue::ApplyInput(CGenericElement& element, CPropCtrl& grid, UINT inputId, UINT choiceId,
                             UINT numberId) {
    int value = -1;
    grid.GetChoice(inputId, value);
    m_input.SetValue(static_cast<DWORD>(value));
    m_nValue = kNone;
    element.SetupValueRow(grid, m_input, choiceId, numberId, m_nValue);
}

BOOL CInputValue::ReadRows(CGenericElement& element, CPropCtrl& grid, UINT inputId, UINT choiceId,
                           UINT numberId, int* pFailedId) {
    if (!CGenericElement::ReadRefRow(grid, inputId, &m_input, pFailedId))
        return FALSE;
    if (m_input.IsNull()) {
        m_nValue = kNone;
        return TRUE;
    }
    if (element.ReadValueRow(grid, choiceId, numberId, m_input, &m_nValue))
        return TRUE;
    // ReadValueRow fails only for a number row, so numberId is the row to report.
    if (pFailedId != nullptr)
        *pFailedId = static_cast<int>(numberId);
    return FALSE;
}
