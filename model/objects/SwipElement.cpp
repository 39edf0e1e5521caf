/*
 * Keeps an input reference with a low and a high limit, and carries them between the binary
 * record, XML, the config text and the property grid. Both limits go through the same helper
 * functions, which take their key and row ids from a LimitRows table. In each limit m_bByValue
 * decides whether the float or the parameter slot counts, so it is settled before either field is
 * read. FillPropertyGrid shows the members as rows and ReadBackEdits carries the rows back, base
 * class first.
 */
#include "model/objects/SwipElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CSwipElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CSwipDict, CGenericDict, 0)

CSwipDict::CSwipDict() : CTypedDict("Swip", &g_SwipStates) {}

namespace {

// The rows of one limit.
struct LimitRows {
    // Names the limit in the XML and in the config text alike, so a change here also stops ReadXml
    // from finding limits already written.
    const char* key;
    UINT byValue;
    UINT object;
    UINT value;
};
// The ids are listed one by one because they follow no common order: by value, object and value
// are 195, 193, 194 here but 176, 177, 178 for the high limit.
constexpr LimitRows kLowRows{"LimitLow", PROPID_SWIP_LOW_BY_VALUE, PROPID_SWIP_LOW_OBJECT,
                             PROPID_SWIP_LOW_VALUE};
constexpr LimitRows kHighRows{"LimitHigh", PROPID_SWIP_HIGH_BY_VALUE, PROPID_SWIP_HIGH_OBJECT,
                              PROPID_SWIP_HIGH_VALUE};

// The record is a 16-bit flag and then one field, the float for 1 or the parameter's number for 0.
// Loading leaves the other field as it was.
void SerializeLimit(CArchive& ar, CSwipLimit& limit) {
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(limit.m_bByValue ? 1 : 0);
        // By object, the number stored is the position GetRefSortedPos gives for the slot, not
        // m_nParSlot itself.
        if (limit.m_bByValue)
            ar << limit.m_fValue;
        else
            ar << GetRefSortedPos(TYPE_PAR, limit.m_nParSlot);
        return;
    }
    WORD flag = 0;
    ar >> flag;
    limit.m_bByValue = flag != 0 ? TRUE : FALSE;
    if (limit.m_bByValue)
        ar >> limit.m_fValue;
    else
        ar >> limit.m_nParSlot;
}

void WriteXmlLimit(CXMLWriter& writer, const char* key, const CSwipLimit& limit) {
    if (limit.m_bByValue)
        CGenericElement::WriteXmlFloatProperty(writer, key, limit.m_fValue);
    else
        CGenericElement::WriteXmlTextProperty(writer, key, limit.ParName());
}

// A text that names an object is a limit by object; a name of another type than a parameter
// leaves the limit without an object instead of taking that slot among the parameters.
void ReadXmlLimit(const char* key, CSwipLimit& limit) {
    std::string text;
    // Without a property under this key the limit stays as it was.
    if (!CGenericElement::GetXmlTextProperty(key, text))
        return;
    const CObjRef ref = LookupXmlRef(text);
    // Text that names no object is read as a number, so "12.5" gives a limit by value of 12.5.
    // Empty text must not come in here: it is what WriteXmlLimit writes for a limit by object
    // without a parameter, and it has to come back as by object with slot 0xFFFF.
    if (ref.IsNull() && !text.empty()) {
        limit.m_bByValue = TRUE;
        CGenericElement::GetXmlFloatProperty(key, &limit.m_fValue);
        return;
    }
    limit.m_bByValue = FALSE;
    limit.m_fValue = 0.0f;
    limit.m_nParSlot = !ref.IsNull() && ref.GetTypeId() == TYPE_PAR ? ref.GetSlot() : WORD{0xFFFF};
}

void WriteConfigLimit(CTextOutput& out, const LimitRows& rows, const CSwipLimit& limit,
                      const CGenericElement& element) {
    if (limit.m_bByValue)
        WriteConfigFloat(out, rows.key, static_cast<int>(rows.value), limit.m_fValue, element, 0.0f);
    else
        WriteConfigText(out, rows.key, static_cast<int>(rows.object), limit.ParName(), element, 0);
}

void AddLimitRows(CSwipElement& element, CPropCtrl& grid, const LimitRows& rows, const CSwipLimit& limit) {
    grid.AddBool(rows.byValue, rows.byValue == PROPID_SWIP_LOW_BY_VALUE ? "By Value" : "By value",
                 limit.m_bByValue, PROP_CHOICE)
        ->m_bIndent = TRUE;
    CPropInfo* pObject =
        element.AddObjectRefRow(grid, rows.object, "Object Name", limit.ParRef(), PROP_CHOICE);
    pObject->m_bIndent = TRUE;
    element.AddTypeChoices(pObject, TYPE_PAR);
    grid.AddFloat(rows.value, "Const Value", limit.m_fValue, PROP_TEXT)->m_bIndent = TRUE;
    // Both rows are added whatever the flag says. This call finds them by id, so it has to follow
    // them.
    EnableByValuePair(grid, limit.m_bByValue, rows.value, rows.object);
}

BOOL ReadLimitRows(CSwipElement& element, CPropCtrl& grid, const LimitRows& rows, CSwipLimit& limit,
                   int* pFailedId) {
    // The flag is read first because the next call needs the new choice, not the old one, to pick
    // between constant and object.
    if (!ReadFlagRow(grid, rows.byValue, limit.m_bByValue, pFailedId))
        return FALSE;
    CObjRef ref;
    if (!element.ReadByValueOrObject(grid, limit.m_bByValue, rows.value, &limit.m_fValue, rows.object, &ref,
                                     pFailedId))
        return FALSE;
    // Only the slot is kept, as ParRef puts TYPE_PAR back. A limit by value gets 0xFFFF, so no
    // earlier parameter stays behind it.
    limit.m_nParSlot = limit.m_bByValue || ref.IsNull() ? WORD{0xFFFF} : ref.GetSlot();
    return TRUE;
}
} // namespace

CObjRef CSwipLimit::ParRef() const {
    return m_nParSlot == 0xFFFF ? CObjRef() : CObjRef(TYPE_PAR, m_nParSlot);
}

std::string CSwipLimit::ParName() const {
    return GetObjectName(ParRef());
}

bool CSwipLimit::operator==(const CSwipLimit& other) const {
    if (m_bByValue != other.m_bByValue)
        return false;
    // Just the field in use counts: two limits by value 5 are equal even if their slots differ.
    return m_bByValue ? m_fValue == other.m_fValue : m_nParSlot == other.m_nParSlot;
}

void CSwipElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    SerializeLimit(ar, m_low);
    SerializeLimit(ar, m_high);
    SerializeRefValue(ar, m_input);
}

void CSwipElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlTextProperty(writer, "Input", GetObjectName(m_input));
    WriteXmlLimit(writer, kLowRows.key, m_low);
    WriteXmlLimit(writer, kHighRows.key, m_high);
    WriteXmlObjectEnd(writer);
}

int CSwipElement::ReadXml(CXmlNode& node) {
    // The getters take a key but no node, so the properties must be collected before the first of
    // them runs.
    CollectXmlProperties(node);
    std::string name;
    GetXmlTextProperty("Input", name);
    m_input = LookupXmlRef(name);
    ReadXmlLimit(kLowRows.key, m_low);
    ReadXmlLimit(kHighRows.key, m_high);
    return 1;
}

void CSwipElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CSwipElement>(&source)) {
        m_input = pSource->m_input;
        m_low = pSource->m_low;
        m_high = pSource->m_high;
    }
}

BOOL CSwipElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CSwipElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_input == pOther->m_input &&
                   m_low == pOther->m_low && m_high == pOther->m_high
               ? TRUE
               : FALSE;
}

void CSwipElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    WriteConfigText(out, "Input", PROPID_SWIP_INPUT, GetObjectName(m_input), *this, 0);
    WriteConfigLimit(out, kLowRows, m_low, *this);
    WriteConfigLimit(out, kHighRows, m_high, *this);
}

BOOL CSwipElement::UsesObject(const CObjRef& ref) const {
    if (m_input == ref)
        return TRUE;
    // A slot number means something only within its type, so the type is tested first: slot 3 of
    // another type must not match parameter 3.
    return ref.GetTypeId() == TYPE_PAR && (m_low.UsesPar(ref.GetSlot()) || m_high.UsesPar(ref.GetSlot()))
               ? TRUE
               : FALSE;
}

void CSwipElement::DropReference(const CObjRef& ref) {
    // The input may itself be a parameter, so a match here does not end the method: the limits can
    // hold the same one. A limit that loses its parameter stays by object, with slot 0xFFFF.
    if (m_input == ref)
        m_input.SetNull();
    if (ref.GetTypeId() != TYPE_PAR)
        return;
    for (CSwipLimit* pLimit : {&m_low, &m_high})
        if (pLimit->UsesPar(ref.GetSlot()))
            pLimit->m_nParSlot = 0xFFFF;
}

BOOL CSwipElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    if (rowId == PROPID_SWIP_LOW_VALUE || rowId == PROPID_SWIP_HIGH_VALUE)
        return ValidateValue(text, "float");
    return CGenericElement::ValidateEdit(grid, rowId, text);
}

void CSwipElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(136);
    CPropInfo* pInput = AddObjectRefRow(grid, PROPID_SWIP_INPUT, "Input", m_input, PROP_CHOICE);
    AddTypeChoicesOf(*this, pInput, {TYPE_NI, TYPE_PAR, TYPE_DAT, TYPE_UDC});
    grid.AddProp(PROPID_GROUP, "Limit Low", "", PROP_HEADER);
    AddLimitRows(*this, grid, kLowRows, m_low);
    grid.AddProp(PROPID_LIST, "Limit High", "", PROP_HEADER);
    AddLimitRows(*this, grid, kHighRows, m_high);
}

BOOL CSwipElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) {
    // Row 195 leads to m_low and row 176 to m_high; other rows fall through to the base class.
    for (auto [pRows, pLimit] : {std::pair{&kLowRows, &m_low}, std::pair{&kHighRows, &m_high}}) {
        if (rowId != pRows->byValue)
            continue;
        ApplyByValueRow(grid, rowId, pLimit->m_bByValue, pRows->value, pRows->object);
        return TRUE;
    }
    return CGenericElement::ApplyEdit(grid, rowId, newText);
}

BOOL CSwipElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId) ||
        !ReadRefRow(grid, PROPID_SWIP_INPUT, &m_input, pFailedId))
        return FALSE;
    return ReadLimitRows(*this, grid, kLowRows, m_low, pFailedId) &&
                   ReadLimitRows(*this, grid, kHighRows, m_high, pFailedId)
               ? TRUE
               : FALSE;
}
