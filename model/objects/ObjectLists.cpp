/*
 * Supports objects that keep a vector of references, from loading and storing to editing in a grid
 * row. For editing, AddRefEntries turns references into named entries that carry the reference
 * value as an integer, EditRefList lets the user change those entries, and RefsFromEntries turns
 * them back. The object's own vector is not touched until its owner stores that last result.
 */
#include "model/objects/ObjectLists.h"

#include "model/objects/GenericElement.h"
#include "model/objects/ObjectRefForms.h"
#include "model/services/PropCtrl.h"
#include "model/xml/XmlNode.h"
#include "platform/core/Archive.h"
#include "platform/core/UiServices.h"

#include <algorithm>

// The count matters for loading only. Storing goes by the size of refs and writes no count, so the
// caller has to store that itself beforehand.
void SerializeRefItems(CArchive& ar, std::vector<CObjRef>& refs, std::size_t count) {
    if (ar.IsStoring()) {
        for (CObjRef& ref : refs)
            SerializeExistingRef(ar, ref);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        CObjRef ref;
        ref.Serialize(ar);
        refs.push_back(ref);
    }
}

void RemoveRefs(std::vector<CObjRef>& refs, const CObjRef& ref) {
    // std::remove only moves the kept entries forward, in their order; erase then cuts off the
    // leftover tail.
    refs.erase(std::remove(refs.begin(), refs.end(), ref), refs.end());
}

bool ContainsRef(const std::vector<CObjRef>& refs, const CObjRef& ref) {
    return std::find(refs.begin(), refs.end(), ref) != refs.end();
}

void ForEachXmlProperty(CXmlNode& objectNode,
                        const std::function<void(const std::string&, const std::string&)>& fn) {
    CXmlNode property;
    if (!objectNode.FindChild("Property", property))
        return;
    do {
        // Both texts are fresh for each property, so one without a value element reports an empty
        // value, not that of the property before it.
        std::string name;
        std::string value;
        CXmlNode nameNode;
        if (property.GetFirstChild(nameNode)) {
            nameNode.GetText(name);
            CXmlNode valueNode;
            if (nameNode.GetNextSibling(valueNode))
                valueNode.GetText(value);
        }
        fn(name, value);
    } while (property.GetNextSibling(property));
}

void AddRefEntries(CPropInfo* pRow, const std::vector<CObjRef>& refs, bool nullEntries) {
    if (pRow == nullptr)
        return;
    for (const CObjRef& ref : refs) {
        if (const CGenericElement* pObject = ResolveObject(ref))
            pRow->AddRow(pObject->GetName(), static_cast<int>(ref.GetValue()));
        else if (nullEntries)
            pRow->AddRow("NULL", -1);
    }
}

std::vector<CObjRef> RefsFromEntries(const CPropInfo& row) {
    std::vector<CObjRef> refs;
    refs.reserve(row.m_rows.size());
    // The cast reverses the one in AddRefEntries; the -1 of a "NULL" entry becomes 0xFFFFFFFF, the
    // null reference.
    for (const CPropValue& entry : row.m_rows)
        refs.emplace_back(static_cast<DWORD>(entry.data));
    return refs;
}

BOOL EditRefList(CPropCtrl& grid, UINT rowId, IObjectDialogs::ListKind kind, const std::string& objectName) {
    CPropInfo* pRow = grid.FindProp(rowId);
    if (pRow == nullptr)
        return FALSE;
    // The dialog fills a separate vector, so cancelling leaves the row's entries as they were.
    std::vector<CPropValue> result;
    if (ObjectDialogs().RunListDlg(kind, objectName, pRow->m_rows, pRow->m_choices, result) != IDOK)
        return FALSE;
    pRow->m_rows = std::move(result);
    return TRUE;
}
