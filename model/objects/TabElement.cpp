/*
 * Keeps an ordered list of object references and carries it between the binary record, XML, the
 * config text and one list row of the property grid. The position in m_rows is the row's index, so
 * the readers and writers go through the list from front to back. Edits in the grid reach m_rows
 * when ReadBackEdits rebuilds it from the list entries.
 */
#include "model/objects/TabElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CTabElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CTabDict, CGenericDict, 0)

CTabDict::CTabDict() : CTypedDict("Tab", nullptr) {}

void CTabElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_rows.size());
        SerializeRefItems(ar, m_rows, m_rows.size());
        return;
    }
    WORD count = 0;
    ar >> count;
    // Old rows go first, so that loading into a used element does not mix two tables. The empty
    // list cannot tell how many items follow, hence the separate count.
    m_rows.clear();
    SerializeRefItems(ar, m_rows, count);
}

void CTabElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    for (const CObjRef& ref : m_rows)
        WriteXmlTextProperty(writer, "Input", GetObjectName(ref));
    WriteXmlObjectEnd(writer);
}

// Every Property is a row, whatever its name.
int CTabElement::ReadXml(CXmlNode& node) {
    m_rows.clear();
    // The rows share the key "Input", so they are taken one after the other instead of being
    // looked up by key. A name that finds no object still adds an empty reference, which keeps the
    // later rows at their index.
    ForEachXmlProperty(node, [this](const std::string&, const std::string& value) {
        m_rows.push_back(LookupXmlRef(value));
    });
    return 1;
}

void CTabElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CTabElement>(&source))
        m_rows = pSource->m_rows;
}

BOOL CTabElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CTabElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_rows == pOther->m_rows ? TRUE : FALSE;
}

void CTabElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        WriteConfigQuotedLine(out, "Tab[" + std::to_string(i) + "]", static_cast<int>(PROPID_GROUP),
                              GetObjectName(m_rows[i]), *this);
}

BOOL CTabElement::UsesObject(const CObjRef& ref) const {
    return ContainsRef(m_rows, ref) ? TRUE : FALSE;
}

void CTabElement::DropReference(const CObjRef& ref) {
    RemoveRefs(m_rows, ref);
}

void CTabElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(142);
    CPropInfo* pList = grid.AddProp(PROPID_GROUP, "Table Rows", "", PROP_LIST);
    pList->m_bNumbered = TRUE;
    pList->AddChoice("NULL", -1);
    AddTypeChoicesOf(*this, pList, {TYPE_PAR, TYPE_DAT, TYPE_NI});
    AddRefEntries(pList, m_rows, true);
}

BOOL CTabElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    // The list is replaced as a whole; if the grid has no such row, m_rows stays unchanged.
    if (const CPropInfo* pList = grid.FindProp(PROPID_GROUP))
        m_rows = RefsFromEntries(*pList);
    return TRUE;
}

BOOL CTabElement::EditExtra(CPropCtrl& grid, UINT rowId) {
    // The dialog works on the grid row and is not given m_rows, which therefore changes only with
    // ReadBackEdits.
    return EditRefList(grid, rowId, IObjectDialogs::TableRows, GetName());
}
