/*
 * Extends the counter with an input object and a value that belongs to it, both held in m_up. Most
 * methods run the CCntElement version first and then let m_up handle the addition. The value
 * depends on the input: either of two grid rows can hold it, and ValueRowId picks the one that
 * applies, so the input must be set before the value is read.
 */
#include "model/objects/EcntElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectRefForms.h"
#include "model/services/PropCtrl.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CEcntElement, CCntElement, 0)
IMPLEMENT_STORABLE_CLASS(CEcntDict, CGenericDict, 0)

CEcntDict::CEcntDict() : CTypedDict("Ecnt", &g_CntStates) {}

void CEcntElement::Serialize(CArchive& ar) {
    CCntElement::Serialize(ar);
    // The input and its value follow the counter's complete record; reading relies on the same
    // order.
    SerializeRefValue(ar, m_up.m_input);
    if (ar.IsStoring())
        ar << m_up.m_nValue;
    else
        ar >> m_up.m_nValue;
}

void CEcntElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    // CCntElement::WriteXml would also write the object's head and end, so only its constant is
    // reused here.
    WriteXmlConst(writer);
    const CGenericElement* pInput = m_up.Input();
    WriteXmlTextProperty(writer, "Input", pInput != nullptr ? pInput->GetName() : std::string());
    WriteXmlIntProperty(writer, "UpValue", m_up.OutValue());
    WriteXmlObjectEnd(writer);
}

int CEcntElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    ReadXmlConst();
    std::string name;
    GetXmlTextProperty("Input", name);
    m_up.m_input = LookupXmlRef(name);
    // A value means nothing without its input, so it is reset and an UpValue in the XML is
    // ignored.
    if (m_up.m_input.IsNull()) {
        m_up.m_nValue = CInputValue::kNone;
        return 1;
    }
    WORD number = CInputValue::kNone;
    // ValueRowId relies on the input set above. The flag lets SetValueFromNumber tell a missing
    // property from a number that was read.
    const BOOL present =
        GetXmlWordProperty("UpValue", &number, m_up.ValueRowId(PROPID_ECNT_UP_VALUE, PROPID_ECNT_UP_NUMBER));
    m_up.SetValueFromNumber(present, number);
    return 1;
}

void CEcntElement::CopyProperties(const CGenericElement& source) {
    CCntElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CEcntElement>(&source))
        m_up = pSource->m_up;
}

BOOL CEcntElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CEcntElement>(&other);
    return pOther != nullptr && CCntElement::IsSame(other) && m_up == pOther->m_up ? TRUE : FALSE;
}

void CEcntElement::WriteConfig(CTextOutput& out) {
    CCntElement::WriteConfig(out);
    if (const CGenericElement* pInput = m_up.Input()) {
        WriteConfigText(out, "Input", PROPID_ECNT_INPUT, pInput->GetName(), *this, 0);
        WriteConfigIndex(out, "UpValue",
                         static_cast<int>(m_up.ValueRowId(PROPID_ECNT_UP_VALUE, PROPID_ECNT_UP_NUMBER)),
                         m_up.OutValue(), *this, 0);
        return;
    }
    // This only checks, so without an input no Input line is written. The UpValue line still is,
    // and its check points to the input row, where the user has to act first.
    CheckConfigText("UpInput", PROPID_ECNT_INPUT, std::string(), *this, 0);
    WriteConfigIndex(out, "UpValue", PROPID_ECNT_INPUT, CInputValue::kNone, *this, 0);
}

BOOL CEcntElement::UsesObject(const CObjRef& ref) const {
    return CCntElement::UsesObject(ref) || m_up.m_input == ref ? TRUE : FALSE;
}

// The same object can be both the constant and the input, so both places are cleared.
void CEcntElement::DropReference(const CObjRef& ref) {
    CCntElement::DropReference(ref);
    m_up.DropInput(ref);
}

BOOL CEcntElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    // The counter's own number row is checked by the base, which the other rows go to.
    if (rowId == PROPID_ECNT_UP_NUMBER)
        return ValidateUShortText(text);
    return CCntElement::ValidateEdit(grid, rowId, text);
}

void CEcntElement::FillPropertyGrid(CPropCtrl& grid) {
    CCntElement::FillPropertyGrid(grid);
    // Must follow the base call, which sets the counter's help topic.
    grid.SetHelpId(152);
    m_up.AddRows(*this, grid, PROPID_ECNT_INPUT, "Input", PROPID_ECNT_UP_VALUE, PROPID_ECNT_UP_NUMBER,
                 "Up Value");
}

BOOL CEcntElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) {
    if (rowId != PROPID_ECNT_INPUT)
        return CCntElement::ApplyEdit(grid, rowId, newText);
    // A new input affects the value rows as well, so m_up gets all three row ids.
    m_up.ApplyInput(*this, grid, PROPID_ECNT_INPUT, PROPID_ECNT_UP_VALUE, PROPID_ECNT_UP_NUMBER);
    return TRUE;
}

BOOL CEcntElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CCntElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    // Runs only when the counter's rows were accepted; after a failure there m_up stays unchanged.
    return m_up.ReadRows(*this, grid, PROPID_ECNT_INPUT, PROPID_ECNT_UP_VALUE, PROPID_ECNT_UP_NUMBER,
                         pFailedId);
}
