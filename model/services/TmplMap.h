#pragma once
// The templates of the open project, by name. Keys are lower-cased, so a name finds its template
// whatever its case. The map owns the templates.

#include "model/services/Template.h"
#include "platform/core/Types.h"

#include <map>
#include <memory>
#include <string>

class CTmplMap {
public:
    CTmplMap() = default;
    ~CTmplMap() { RemoveAllTemplates(); }
    CTmplMap(const CTmplMap&) = delete;
    CTmplMap& operator=(const CTmplMap&) = delete;

    // TRUE with the template when one of that name is registered; out is null otherwise.
    BOOL Lookup(const std::string& name, ITemplate*& out) const;
    ITemplate* Lookup(const std::string& name) const;
    // Registers the template under the lower-cased name; an earlier template of that name is deleted.
    // A null template removes the name.
    void SetAt(const std::string& name, std::unique_ptr<ITemplate> pTemplate);
    // TRUE when a template of that name is registered and was read from a template file.
    BOOL IsTmlTemplate(const std::string& name) const;
    // Deletes every template.
    void RemoveAllTemplates();

    int GetCount() const { return static_cast<int>(m_map.size()); }
    // Lower-cased name to template, in name order.
    const std::map<std::string, std::unique_ptr<ITemplate>>& Templates() const { return m_map; }

    static std::string MakeKey(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<ITemplate>> m_map;
};
