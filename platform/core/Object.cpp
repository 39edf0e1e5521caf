#include "platform/core/Object.h"

#include <map>
#include <string>

namespace {

// One registry for the whole program; a function-local static so that classes registering
// themselves during static initialisation of other files find it constructed.
std::map<std::string, const CRuntimeClass*, std::less<>>& Registry() {
    static std::map<std::string, const CRuntimeClass*, std::less<>> registry;
    return registry;
}

} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr, false};

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr)
        return false;
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return true;
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    const auto& registry = Registry();
    auto it = registry.find(name);
    return it != registry.end() ? it->second : nullptr;
}

void CRuntimeClass::Register(const CRuntimeClass* pClass) {
    if (pClass == nullptr || pClass->m_lpszClassName == nullptr)
        return;
    // The first registration of a name wins: a file names its class by name only.
    Registry().emplace(pClass->m_lpszClassName, pClass);
}

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

bool CObject::IsSerializable() const {
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}
