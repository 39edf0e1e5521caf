/*
 * Maps template names, ignoring ASCII case, to templates that the map owns. Pointers handed out by
 * Lookup last until their entry is replaced or removed.
 */
#include "model/services/TmplMap.h"

#include "model/support/TextHelpers.h"

std::string CTmplMap::MakeKey(const std::string& name) {
    return ToLowerAscii(name);
}

BOOL CTmplMap::Lookup(const std::string& name, ITemplate*& out) const {
    out = Lookup(name);
    return out != nullptr;
}

ITemplate* CTmplMap::Lookup(const std::string& name) const {
    auto it = m_map.find(MakeKey(name));
    return it != m_map.end() ? it->second.get() : nullptr;
}

void CTmplMap::SetAt(const std::string& name, std::unique_ptr<ITemplate> pTemplate) {
    // A null template removes the entry, so null is not stored under a name.
    if (pTemplate == nullptr) {
        m_map.erase(MakeKey(name));
        return;
    }
    // Creates an empty entry for a new name; for a known one, the assignment below deletes the
    // former template.
    std::unique_ptr<ITemplate>& entry = m_map[MakeKey(name)];
    if (entry.get() == pTemplate.get()) {
        pTemplate.release(); // registered already; deleting it would leave the map dangling
        return;
    }
    entry = std::move(pTemplate);
}

BOOL CTmplMap::IsTmlTemplate(const std::string& name) const {
    ITemplate* pTemplate = Lookup(name);
    return pTemplate != nullptr && pTemplate->IsTemplateFile();
}

void CTmplMap::RemoveAllTemplates() {
    m_map.clear();
}
