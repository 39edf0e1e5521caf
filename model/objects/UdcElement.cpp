/*
 * Keeps a unit and three pairs of input object and value, and carries them between the binary
 * record, XML, the config text and the property grid. The methods walk the pairs by index 0 to 2,
 * from which small helpers build the text keys and row ids. What a value means depends on its
 * input's type, so the input is set before its value is looked at. The handling of a single pair
 * in the grid is left to CInputValue.
 */
#include "model/objects/UdcElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectOptions.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "model/support/PrjFileVersion.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CUdcElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CUdcDict, CGenericDict, 0)

CUdcDict::CUdcDict() : CTypedDict("Udc", &g_UdcStates) {}

namespace {

// The order must match the Pair enum, because the index into m_pairs also picks the name.
const char* const kPairNames[] = {"Up", "Down", "Clear"};

// Serves for keys and for row labels: pair 1 gives "DownInput" with "Input" and "Down Input" with
// " Input".
std::string Key(int pair, const char* what) {
    return std::string(kPairNames[pair]) + what;
}
// The three id helpers count up from the Up row, so each group of ids must stay consecutive: Clear
// has input row 204, choice row 207 and number row 225.
UINT InputId(int pair) {
    return PROPID_UDC_UP_INPUT + static_cast<UINT>(pair);
}
UINT ChoiceId(int pair) {
    return PROPID_UDC_UP_VALUE + static_cast<UINT>(pair);
}
UINT NumberId(int pair) {
    return PROPID_UDC_UP_NUMBER + static_cast<UINT>(pair);
}
} // namespace

void CUdcElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    // Project files older than 0.07 hold no unit; reading one there would take bytes of the first
    // input and shift the rest of the record.
    if (ar.IsStoring())
        ar << m_strUnit;
    else if (!IsPrjFileOlderThan(0, 7))
        ar >> m_strUnit;
    // All three inputs come before the first value in the record, so the two loops cannot be
    // merged.
    for (CInputValue& pair : m_pairs)
        SerializeRefValue(ar, pair.m_input);
    for (CInputValue& pair : m_pairs) {
        if (ar.IsStoring())
            ar << pair.m_nValue;
        else
            ar >> pair.m_nValue;
    }
}

void CUdcElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlTextProperty(writer, "Unit", m_strUnit);
    for (int i = 0; i < 3; ++i) {
        // A pair without an input is left out together with its value, which has no meaning on its
        // own.
        if (const CGenericElement* pInput = m_pairs[i].Input()) {
            WriteXmlTextProperty(writer, Key(i, "Input"), pInput->GetName());
            WriteXmlIntProperty(writer, Key(i, "Value"), m_pairs[i].OutValue());
        }
    }
    WriteXmlObjectEnd(writer);
}

int CUdcElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    GetXmlTextProperty("Unit", m_strUnit);
    for (int i = 0; i < 3; ++i) {
        CInputValue& pair = m_pairs[i];
        std::string name;
        if (!GetXmlTextProperty(Key(i, "Input"), name))
            continue;
        // The input must be in place before ValueRowId is asked, as its type decides between the
        // choice and the number row. If the name finds no object, the value is not read.
        pair.m_input = LookupXmlRef(name);
        if (pair.m_input.IsNull())
            continue;
        WORD number = CInputValue::kNone;
        const BOOL present =
            GetXmlWordProperty(Key(i, "Value"), &number, pair.ValueRowId(ChoiceId(i), NumberId(i)));
        pair.SetValueFromNumber(present, number);
    }
    return 1;
}

void CUdcElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CUdcElement>(&source)) {
        m_strUnit = pSource->m_strUnit;
        m_pairs = pSource->m_pairs;
    }
}

BOOL CUdcElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CUdcElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_strUnit == pOther->m_strUnit &&
                   m_pairs == pOther->m_pairs
               ? TRUE
               : FALSE;
}

void CUdcElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    WriteConfigText(out, "Unit", PROPID_UDC_UNIT, m_strUnit, *this, 1);
    for (int i = 0; i < 3; ++i) {
        const CInputValue& pair = m_pairs[i];
        const CGenericElement* pInput = pair.Input();
        // Nothing is written for a missing input. Its empty text is only checked, at level 1 like
        // a present input, and the value is skipped.
        if (pInput == nullptr) {
            CheckConfigText(Key(i, "Input"), static_cast<int>(InputId(i)), std::string(), *this, 1);
            continue;
        }
        WriteConfigText(out, Key(i, "Input"), static_cast<int>(InputId(i)), pInput->GetName(), *this, 1);
        // The up value is recommended, the down and clear values are required.
        WriteConfigIndexOrZero(out, Key(i, "Value"),
                               static_cast<int>(pair.ValueRowId(ChoiceId(i), NumberId(i))), pair.OutValue(),
                               *this, i == Up ? 1 : 0);
    }
}

BOOL CUdcElement::UsesObject(const CObjRef& ref) const {
    for (const CInputValue& pair : m_pairs)
        if (pair.m_input == ref)
            return TRUE;
    return FALSE;
}

void CUdcElement::DropReference(const CObjRef& ref) {
    // The same object may serve several pairs, so the loop does not stop at the first match.
    for (CInputValue& pair : m_pairs)
        pair.DropInput(ref);
}

BOOL CUdcElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    // Covers rows 223 to 225, the plain numbers; the choice rows go to the base class.
    if (rowId >= NumberId(Up) && rowId <= NumberId(Clear))
        return ValidateUShortText(text);
    return CGenericElement::ValidateEdit(grid, rowId, text);
}

void CUdcElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(141);
    AddOptionRow(grid, PROPID_UDC_UNIT, "Unit", m_strUnit, PROP_CHOICE_EDIT, UnitOptions());
    for (int i = 0; i < 3; ++i)
        m_pairs[i].AddRows(*this, grid, InputId(i), Key(i, " Input"), ChoiceId(i), NumberId(i),
                           Key(i, " Value"));
}

BOOL CUdcElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) {
    if (rowId < InputId(Up) || rowId > InputId(Clear))
        return CGenericElement::ApplyEdit(grid, rowId, newText);
    // Row 203 gives 203 - 202 = 1, the Down pair.
    const int i = static_cast<int>(rowId - InputId(Up));
    m_pairs[i].ApplyInput(*this, grid, InputId(i), ChoiceId(i), NumberId(i));
    return TRUE;
}

BOOL CUdcElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    TakeRowText(grid, PROPID_UDC_UNIT, m_strUnit);
    for (int i = 0; i < 3; ++i)
        if (!m_pairs[i].ReadRows(*this, grid, InputId(i), ChoiceId(i), NumberId(i), pFailedId))
            return FALSE;
    return TRUE;
}
