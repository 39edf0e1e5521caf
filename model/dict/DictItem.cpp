/*
 * Gives a dictionary entry its name, its comparisons and its storage in an archive. Loading,
 * Assign and SetName all end in StoreName, which replaces the name and then tells the owning
 * dictionary, if there is one. The constructors set the name directly, as a new item has no owner
 * yet.
 */
#include "model/dict/DictItem.h"

#include "model/dict/Dict.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CDictItem, CObject, 0)

CDictItem::CDictItem(std::string name) : m_strName(std::move(name)) {}

CDictItem::CDictItem(const CDictItem& other) : CObject(other), m_strName(other.m_strName) {}

void CDictItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName;
    } else {
        std::string name;
        ar >> name;
        StoreName(std::move(name));
    }
}

bool CDictItem::IsLess(const CDictItem& other) const {
    return m_strName < other.m_strName;
}
bool CDictItem::IsGreater(const CDictItem& other) const {
    return m_strName > other.m_strName;
}
bool CDictItem::IsEqual(const CDictItem& other) const {
    return m_strName == other.m_strName;
}

void CDictItem::Assign(const CDictItem& source) {
    if (&source != this)
        StoreName(source.m_strName);
}

void CDictItem::SetName(const std::string& text) {
    StoreName(text);
}

void CDictItem::WriteXml(CXMLWriter&) {}

int CDictItem::ReadXml(CXmlNode&) {
    return 1;
}

void CDictItem::StoreName(std::string name) {
    // An unchanged name ends here, so the owner gets no rename call for it.
    if (name == m_strName)
        return;
    // The old name is kept for OnItemRenamed, which runs when GetName already returns the new one.
    std::string old = std::move(m_strName);
    m_strName = std::move(name);
    if (m_pOwner != nullptr)
        m_pOwner->OnItemRenamed(*this, old);
}
