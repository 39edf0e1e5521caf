/*
 * Tracks the project that is current during a step and supplies an in-memory project that answers
 * from what was set up. A CCurrentPrjDocScope replaces g_pCurrentPrjDoc and, unless Keep was
 * called, restores the saved pointer at its end, so nested scopes must close in reverse order.
 * ReleaseCurrentPrjDoc also goes through g_openScopes, because a project being destroyed may be
 * saved in a scope without being current.
 */
#include "model/services/CurrentProject.h"

#include "model/objects/FsmDict.h"
#include "model/objects/FsmTypesDict.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/PrjTypesDict.h"

#include <algorithm>
#include <cassert>

namespace {
ICurrentProject* g_pCurrentPrjDoc = nullptr;
// The scopes still open, so that a project destroyed during one is not put back.
std::vector<CCurrentPrjDocScope*> g_openScopes;

BOOL SetHoldsName(const CFsmTypesDict* set, const std::string& name) {
    if (set == nullptr)
        return FALSE;
    for (WORD i = 0; i < set->GetSize(); ++i) {
        const CFsmDict* dict = set->GetAt(i);
        // An empty slot is skipped, not taken as the end of the set.
        if (dict != nullptr && dict->Find(name) != kNoSlot)
            return TRUE;
    }
    return FALSE;
}
} // namespace

ICurrentProject* GetCurrentPrjDoc() {
    return g_pCurrentPrjDoc;
}

CPrjTypesDict* GetPrjTypesDict() {
    return g_pCurrentPrjDoc != nullptr ? g_pCurrentPrjDoc->GetPrjTypesDict() : nullptr;
}

void SetCurrentPrjDoc(ICurrentProject* pProject) {
    g_pCurrentPrjDoc = pProject;
}

void ReleaseCurrentPrjDoc(ICurrentProject* pProject) {
    if (g_pCurrentPrjDoc == pProject)
        g_pCurrentPrjDoc = nullptr;
    // With A current and a scope opened for B, destroying A leaves B current but turns the scope's
    // saved A into null, so no project is current after the scope.
    for (CCurrentPrjDocScope* scope : g_openScopes)
        scope->Forget(pProject);
}

CCurrentPrjDocScope::CCurrentPrjDocScope(ICurrentProject* pProject) : m_previous(g_pCurrentPrjDoc) {
    g_pCurrentPrjDoc = pProject;
    g_openScopes.push_back(this);
}

CCurrentPrjDocScope::~CCurrentPrjDocScope() {
    // The constructor listed this scope, so find yields an element to erase. Left in the list, it
    // would be a dangling pointer for ReleaseCurrentPrjDoc.
    g_openScopes.erase(std::find(g_openScopes.begin(), g_openScopes.end(), this));
    if (!m_bKeep)
        g_pCurrentPrjDoc = m_previous;
}

WORD AddNewObject(CGenericDict* pDict, const std::string& name, CGenericElement** ppElement) {
    // Cleared first, so each failure exit leaves the caller with null.
    if (ppElement != nullptr)
        *ppElement = nullptr;
    if (pDict == nullptr)
        return kNoSlot;
    std::unique_ptr<CGenericElement> element(pDict->CreateElement(name));
    if (element == nullptr)
        return kNoSlot;
    // The unique_ptr still owns the object during this call, so a refusal deletes it on return;
    // releasing it earlier would leak it.
    const WORD slot = pDict->AddElement(element.get());
    if (slot == kNoSlot)
        return kNoSlot;
    if (ppElement != nullptr)
        *ppElement = element.get();
    element.release(); // the dictionary's now
    return slot;
}

BOOL IsObjectNameUsedIn(const CPrjTypesDict& table, const std::string& name) {
    if (SetHoldsName(table.GetUnitTypes(), name) || SetHoldsName(table.GetFsmTypes(), name))
        return TRUE;
    for (WORD i = 0; i < table.GetSlotCount(); ++i) {
        const CGenericDict* dict = table.GetDict(i);
        if (dict != nullptr && dict->Find(name) != kNoSlot)
            return TRUE;
    }
    return FALSE;
}

// --- CHeadlessProject ---

CHeadlessProject::~CHeadlessProject() {
    ReleaseCurrentPrjDoc(this);
}

BOOL CHeadlessProject::IsObjectNameUsed(const std::string& name) {
    return m_pTypes != nullptr ? IsObjectNameUsedIn(*m_pTypes, name) : FALSE;
}

WORD CHeadlessProject::AddObject(CGenericDict* pDict, const std::string& name, CGenericElement** ppElement) {
    return AddNewObject(pDict, name, ppElement);
}

void CHeadlessProject::RemoveObject(CGenericElement* pElement) {
    // The object must still be alive: GetRef is called on it below. m_removed keeps the bare
    // pointer, which must not be followed once the object is deleted.
    assert(pElement != nullptr);
    m_removed.push_back(pElement);
    if (m_pTypes != nullptr)
        m_pTypes->DropReferences(pElement->GetRef());
    m_bModified = TRUE;
}

CObjRef CHeadlessProject::LookupObjectRef(const std::string& name) const {
    auto it = m_importNames.find(name);
    return it != m_importNames.end() ? it->second : CObjRef();
}

// On a miss the caller's position is left untouched; a null pPosition just asks whether the node
// exists.
BOOL CHeadlessProject::FindNode(CObjRef ref, CPoint* pPosition) const {
    auto it = m_nodes.find(ref.GetValue());
    if (it == m_nodes.end())
        return FALSE;
    if (pPosition != nullptr)
        *pPosition = it->second;
    return TRUE;
}

void CHeadlessProject::QueueMemberXml(const std::string& typeName, std::unique_ptr<IMemberXml> member) {
    // A member already queued under this type name is destroyed by the assignment.
    m_memberXml[typeName] = std::move(member);
}

std::unique_ptr<IMemberXml> CHeadlessProject::OpenMemberXml(const CGenericDict& typeDict) {
    auto it = m_memberXml.find(typeDict.GetTypeName());
    if (it == m_memberXml.end())
        return nullptr;
    // Moved out before its entry is erased, since erasing first would destroy the member.
    std::unique_ptr<IMemberXml> member = std::move(it->second);
    m_memberXml.erase(it);
    return member;
}

BOOL CHeadlessProject::IsValueObjectName(const std::string& upperCasedName) const {
    // The lookup is exact, so the caller has to upper-case the name: "abc" does not find "ABC".
    return m_valueNames.count(upperCasedName) != 0 ? TRUE : FALSE;
}

BOOL CHeadlessProject::IsStringResourceId(const std::string& upperCasedId) const {
    return m_resourceIds.count(upperCasedId) != 0 ? TRUE : FALSE;
}
