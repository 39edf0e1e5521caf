/*
 * Handles an object that applies a regular expression setting to an input and lists the objects
 * for its substrings. The expression is either a literal text or a reference to another object,
 * and m_bByValue says which of the two fields counts. Storing, comparing, exporting and reading
 * back the grid all branch on that flag, so it must be known before the expression is handled. The
 * input, the expression object and the substrings are references, which UsesObject reports and
 * DropReference removes.
 */
#include "model/objects/StrElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

#include <cstdint>

// Type id 13 of the project's table creates its dictionary by the class name "CStrDict", so the
// name registered here has to match the table's entry.
IMPLEMENT_STORABLE_CLASS(CStrElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CStrDict, CGenericDict, 0)

CStrDict::CStrDict() : CTypedDict("Str", &g_StrStates) {}

// Stream order: base data, input, by-value flag, the one expression form the flag selects, then
// the number of substrings and the substrings. Both directions have to keep it, since the flag is
// all that tells the loader whether a text or a reference follows.
void CStrElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    SerializeExistingRef(ar, m_input);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_bByValue ? 1 : 0);
        if (m_bByValue)
            ar << m_strRegularExpression;
        else
            SerializeExistingRef(ar, m_expression);
        ar << static_cast<std::int32_t>(m_substrings.size());
        SerializeRefItems(ar, m_substrings, m_substrings.size());
        return;
    }
    WORD flag = 0;
    ar >> flag;
    m_bByValue = flag != 0 ? TRUE : FALSE;
    if (m_bByValue)
        ar >> m_strRegularExpression;
    else
        m_expression.Serialize(ar);
    std::int32_t count = 0;
    ar >> count;
    // A negative count from the file is read as 0; cast directly to size_t it would become a huge
    // number of items.
    SerializeRefItems(ar, m_substrings, count > 0 ? static_cast<std::size_t>(count) : 0);
}

// The flag itself is not written. Literal text and object name share the "RegularExpression"
// property, and ReadXml works the flag out again. Substrings that resolve to no object are left
// out.
void CStrElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlTextProperty(writer, "Input", GetObjectName(m_input));
    WriteXmlTextProperty(writer, "RegularExpression",
                         m_bByValue ? m_strRegularExpression : GetObjectName(m_expression));
    for (const CObjRef& ref : m_substrings)
        if (const CGenericElement* pObject = ResolveObject(ref))
            WriteXmlTextProperty(writer, "Substring", pObject->GetName());
    WriteXmlObjectEnd(writer);
}

// The objects named here must already be found by LookupXmlRef when this runs, as names are turned
// into references on the spot.
int CStrElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    std::string text;
    GetXmlTextProperty("Input", text);
    m_input = LookupXmlRef(text);
    // Emptied so that the input's name cannot be carried over into the expression.
    text.clear();
    GetXmlTextProperty("RegularExpression", text);
    const CObjRef expression = LookupXmlRef(text);
    // A text that names an object becomes a reference; any other text is taken as the expression
    // itself. The field of the form not chosen keeps its old contents.
    m_bByValue = expression.IsNull() ? TRUE : FALSE;
    if (m_bByValue)
        m_strRegularExpression = text;
    else
        m_expression = expression;
    m_substrings.clear();
    // "Substring" occurs once for each entry, so all properties are walked instead of fetching one
    // by name. The order in the node becomes the order of the list.
    ForEachXmlProperty(node, [this](const std::string& name, const std::string& value) {
        if (name == "Substring")
            m_substrings.push_back(LookupXmlRef(value));
    });
    return 1;
}

void CStrElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CStrElement>(&source)) {
        m_substrings = pSource->m_substrings;
        m_bByValue = pSource->m_bByValue;
        m_strRegularExpression = pSource->m_strRegularExpression;
        m_expression = pSource->m_expression;
        m_input = pSource->m_input;
    }
}

// Only the expression form in use is compared, so a leftover text or reference in the other field
// makes no difference. The substrings must agree in number and order.
BOOL CStrElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CStrElement>(&other);
    if (pOther == nullptr || !CGenericElement::IsSame(other) || m_bByValue != pOther->m_bByValue)
        return FALSE;
    const bool sameExpression = m_bByValue ? m_strRegularExpression == pOther->m_strRegularExpression
                                           : m_expression == pOther->m_expression;
    return sameExpression && m_input == pOther->m_input && m_substrings == pOther->m_substrings ? TRUE
                                                                                                : FALSE;
}

// The expression is written under the id of the grid row it belongs to, the text row or the object
// row. Substring numbers follow the list position: if the second of three names no object,
// "Substring1" and "Substring3" are written.
void CStrElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    WriteConfigText(out, "Input", PROPID_STR_INPUT, GetObjectName(m_input), *this, 0);
    if (m_bByValue)
        WriteConfigOptionalText(out, "RegularExpression", PROPID_STR_EXPRESSION, m_strRegularExpression,
                                *this);
    else
        WriteConfigText(out, "RegularExpression", PROPID_STR_EXPR_OBJECT, GetObjectName(m_expression), *this,
                        0);
    // Substrings that name no object are left out, but still count in the numbering.
    for (std::size_t i = 0; i < m_substrings.size(); ++i)
        if (const CGenericElement* pObject = ResolveObject(m_substrings[i]))
            WriteConfigQuotedLine(out, "Substring" + std::to_string(i + 1), static_cast<int>(PROPID_GROUP),
                                  pObject->GetName(), *this);
}

// An expression reference left over from before the switch to by value does not count as a use.
BOOL CStrElement::UsesObject(const CObjRef& ref) const {
    return (!m_bByValue && m_expression == ref) || m_input == ref || ContainsRef(m_substrings, ref) ? TRUE
                                                                                                    : FALSE;
}

// Clears m_expression even while the literal text is in use, although UsesObject does not report
// it then. Otherwise, switching back to the object form would bring up a reference to the dropped
// object.
void CStrElement::DropReference(const CObjRef& ref) {
    if (m_input == ref)
        m_input.SetNull();
    if (m_expression == ref)
        m_expression.SetNull();
    RemoveRefs(m_substrings, ref);
}

void CStrElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(6012);
    CPropInfo* pInput = AddObjectRefRow(grid, PROPID_STR_INPUT, "Input", m_input, PROP_CHOICE);
    AddTypeChoicesOf(*this, pInput, {TYPE_PAR, TYPE_DAT});
    grid.AddProp(PROPID_GROUP, "Regular Expression", "", PROP_HEADER);
    grid.AddBool(PROPID_STR_BY_VALUE, "By Value", m_bByValue, PROP_CHOICE)->m_bIndent = TRUE;
    CPropInfo* pObject =
        AddObjectRefRow(grid, PROPID_STR_EXPR_OBJECT, "Object Name", m_expression, PROP_CHOICE);
    pObject->m_bIndent = TRUE;
    AddTypeChoicesOf(*this, pObject, {TYPE_PAR, TYPE_DAT});
    grid.AddProp(PROPID_STR_EXPRESSION, "Expression", m_strRegularExpression, PROP_TEXT)->m_bIndent = TRUE;
    // Has to follow the creation of both expression rows, since it addresses them by their ids.
    EnableByValuePair(grid, m_bByValue, PROPID_STR_EXPRESSION, PROPID_STR_EXPR_OBJECT);
    CPropInfo* pList = grid.AddProp(PROPID_GROUP, "List of substrings", "", PROP_LIST);
    AddTypeChoicesOf(*this, pList, {TYPE_NI, TYPE_PAR, TYPE_DAT});
    AddRefEntries(pList, m_substrings, false);
}

// The by-value row acts at once, because it decides which of the two expression rows can be
// edited. Other rows are left to the base class.
BOOL CStrElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) {
    if (rowId != PROPID_STR_BY_VALUE)
        return CGenericElement::ApplyEdit(grid, rowId, newText);
    ApplyByValueRow(grid, PROPID_STR_BY_VALUE, m_bByValue, PROPID_STR_EXPRESSION, PROPID_STR_EXPR_OBJECT);
    return TRUE;
}

// The flag is read before the expression, as it selects the row to read; the unused form keeps its
// last value in the object. When a row is refused, the fields read before it keep their new
// values.
BOOL CStrElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId) ||
        !ReadRefRow(grid, PROPID_STR_INPUT, &m_input, pFailedId))
        return FALSE;
    if (!ReadFlagRow(grid, PROPID_STR_BY_VALUE, m_bByValue, pFailedId))
        return FALSE;
    if (m_bByValue)
        TakeRowText(grid, PROPID_STR_EXPRESSION, m_strRegularExpression);
    else if (!ReadRefRow(grid, PROPID_STR_EXPR_OBJECT, &m_expression, pFailedId))
        return FALSE;
    if (const CPropInfo* pList = grid.FindProp(PROPID_GROUP))
        m_substrings = RefsFromEntries(*pList);
    return TRUE;
}

// Opens the reference list editor for the substrings, with the SubStrings dialog as the one to
// use.
BOOL CStrElement::EditExtra(CPropCtrl& grid, UINT rowId) {
    return EditRefList(grid, rowId, IObjectDialogs::SubStrings, GetName());
}
