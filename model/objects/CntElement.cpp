/*
 * Keeps a counter's constant in two members that must change together: m_bByValue tells whether
 * m_dwConst is a plain number or a CObjRef value. Archive, XML, configuration file and grid each
 * convert this pair to and from their own form. A number uses the low 16 bits, since XML and the
 * grid deliver it as a WORD. WriteXmlConst and ReadXmlConst leave out the object's head and end,
 * so that derived types can put properties of their own beside the constant.
 */
#include "model/objects/CntElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "model/support/PrjFileVersion.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CCntElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CCntDict, CGenericDict, 0)

CCntDict::CCntDict() : CTypedDict("Cnt", &g_CntStates) {}

void CCntElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring()) {
        const CObjRef ref = GetConstRef();
        // By object, the archive gets the position in name order instead of the slot, and loading
        // uses that position as the slot. By value, GetSlot is simply the low word of the number.
        const WORD low = m_bByValue ? ref.GetSlot() : GetRefSortedPos(ref.GetTypeId(), ref.GetSlot());
        ar << static_cast<WORD>(m_bByValue ? 1 : 0) << low << ref.GetTypeId();
        return;
    }
    WORD flag = 0;
    WORD low = 0;
    ar >> flag >> low;
    m_bByValue = flag != 0 ? TRUE : FALSE;
    // The return before the third word matters: files this old do not hold it, and reading it
    // would consume bytes of the next field.
    if (IsPrjFileOlderThan(0, 9)) {
        // Object constants of these files are always parameters.
        m_dwConst = m_bByValue ? low : CObjRef::MakeValue(11, low);
        return;
    }
    WORD high = 0;
    ar >> high;
    // The type goes in the high word and the position in the low one: type 11 at position 3 gives
    // 0x000B0003. For a number up to 65535 the stored high word is 0, so the number comes back
    // unchanged.
    m_dwConst = CObjRef::MakeValue(high, low);
}

void CCntElement::WriteXmlConst(CXMLWriter& writer) const {
    if (m_bByValue)
        WriteXmlIntProperty(writer, "Const", static_cast<int>(m_dwConst & 0xFFFF));
    else
        WriteXmlTextProperty(writer, "Const", GetObjectName(GetConstRef()));
}

void CCntElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlConst(writer);
    WriteXmlObjectEnd(writer);
}

// A text that names an object is that object, even when it also reads as a number.
void CCntElement::ReadXmlConst() {
    std::string text;
    // Without the property both members keep their values.
    if (!GetXmlTextProperty("Const", text))
        return;
    const CObjRef ref = LookupXmlRef(text);
    // An unknown, non-empty text is read as a number; an empty one counts as by object. So "12" is
    // the number 12 unless an object is called "12".
    if (ref.IsNull() && !text.empty()) {
        m_bByValue = TRUE;
        WORD number = 0;
        GetXmlWordProperty("Const", &number, PROPID_CNT_VALUE);
        m_dwConst = number;
    } else {
        m_bByValue = FALSE;
        m_dwConst = ref.GetValue();
    }
}

int CCntElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    ReadXmlConst();
    return 1;
}

void CCntElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CCntElement>(&source)) {
        m_bByValue = pSource->m_bByValue;
        m_dwConst = pSource->m_dwConst;
    }
}

BOOL CCntElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CCntElement>(&other);
    // Types derived from the counter pass the downcast too, so the runtime classes must match
    // exactly.
    return pOther != nullptr && other.GetRuntimeClass() == GetRuntimeClass() &&
                   CGenericElement::IsSame(other) && m_bByValue == pOther->m_bByValue &&
                   m_dwConst == pOther->m_dwConst
               ? TRUE
               : FALSE;
}

void CCntElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    if (m_bByValue)
        WriteConfigNumber(out, "Const", PROPID_CNT_VALUE, static_cast<WORD>(m_dwConst), *this);
    else
        WriteConfigText(out, "Const", PROPID_CNT_OBJECT, GetObjectName(GetConstRef()), *this, 0);
}

BOOL CCntElement::UsesObject(const CObjRef& ref) const {
    // A plain number can have the same bits as a reference, so the flag has to be tested along
    // with the value.
    return !m_bByValue && m_dwConst == ref.GetValue() ? TRUE : FALSE;
}

// Leaves the constant by object with a null reference; it does not turn into a number. The types
// tested are those FillPropertyGrid offers as choices.
void CCntElement::DropReference(const CObjRef& ref) {
    const WORD type = ref.GetTypeId();
    if (!m_bByValue && (type == TYPE_NI || type == TYPE_PAR || type == TYPE_DAT) &&
        m_dwConst == ref.GetValue())
        m_dwConst = CObjRef::kNull;
}

BOOL CCntElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    // The configuration file and XML hold the constant in 16 bits: the check is that of the field.
    if (rowId == PROPID_CNT_VALUE)
        return ValidateValue(text, "ushort");
    return CGenericElement::ValidateEdit(grid, rowId, text);
}

void CCntElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(151);
    grid.AddProp(PROPID_GROUP, "Const", "", PROP_HEADER);
    grid.AddBool(PROPID_CNT_BY_VALUE, "By Value", m_bByValue, PROP_CHOICE)->m_bIndent = TRUE;
    // By value, m_dwConst is no reference, so the object row starts empty; by object, the value
    // row below shows 0 for the same reason.
    CPropInfo* pObject =
        m_bByValue ? grid.AddProp(PROPID_CNT_OBJECT, "Object Name", "", PROP_CHOICE)
                   : AddObjectRefRow(grid, PROPID_CNT_OBJECT, "Object Name", GetConstRef(), PROP_CHOICE);
    pObject->m_bIndent = TRUE;
    AddTypeChoicesOf(*this, pObject, {TYPE_PAR, TYPE_DAT, TYPE_NI});
    pObject->SortChoices();
    grid.AddInt(PROPID_CNT_VALUE, "Const Value", m_bByValue ? static_cast<int>(m_dwConst) : 0, PROP_TEXT)
        ->m_bIndent = TRUE;
    EnableByValuePair(grid, m_bByValue, PROPID_CNT_VALUE, PROPID_CNT_OBJECT);
}

BOOL CCntElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) {
    if (rowId != PROPID_CNT_BY_VALUE)
        return CGenericElement::ApplyEdit(grid, rowId, newText);
    // The flag decides between the value row and the object row, so its edit needs the ids of
    // both.
    ApplyByValueRow(grid, PROPID_CNT_BY_VALUE, m_bByValue, PROPID_CNT_VALUE, PROPID_CNT_OBJECT);
    return TRUE;
}

BOOL CCntElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    // The flag must be read first, because it decides which row supplies m_dwConst; the other row
    // is ignored.
    if (!ReadFlagRow(grid, PROPID_CNT_BY_VALUE, m_bByValue, pFailedId))
        return FALSE;
    if (m_bByValue) {
        WORD number = 0;
        if (!ReadUShortRow(grid, PROPID_CNT_VALUE, &number, pFailedId))
            return FALSE;
        m_dwConst = number;
        return TRUE;
    }
    CObjRef ref;
    if (!ReadRefRow(grid, PROPID_CNT_OBJECT, &ref, pFailedId))
        return FALSE;
    m_dwConst = ref.GetValue();
    return TRUE;
}
