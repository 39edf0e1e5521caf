#pragma once
// The object base: run-time class information, creation by class name through one registry,
// and the derivation test. Every stored class of the model derives from CObject.

#include "platform/core/Types.h"

#include <string>
#include <string_view>

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    WORD m_wSchema;                       // 0xFFFF: the class is not storable
    CObject* (*m_pfnCreateObject)();      // null: not creatable by name
    const CRuntimeClass* m_pBaseClass;    // null for CObject
    bool m_bVersionable;                  // accepts any stored schema when read

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registry of creatable classes, filled by the IMPLEMENT_ macros at start-up.
    static const CRuntimeClass* FromName(std::string_view name);
    static void Register(const CRuntimeClass* pClass);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // One operation writes and reads the object's record; the base stores nothing.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* pClass) const;
    bool IsSerializable() const;

    static const CRuntimeClass classCObject;
    // The class of T for templates, where RUNTIME_CLASS(T) cannot paste the name.
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

// In the class body: run-time class only.
#define DECLARE_RUNTIME_CLASS(cls)                                                                       \
public:                                                                                                  \
    static const CRuntimeClass class##cls;                                                               \
    static const CRuntimeClass* GetThisClass() { return &class##cls; }                                   \
    const CRuntimeClass* GetRuntimeClass() const override;

// In the class body: run-time class, creatable by name and storable.
#define DECLARE_STORABLE_CLASS(cls)                                                                      \
    DECLARE_RUNTIME_CLASS(cls)                                                                           \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIME_CLASS(cls, base)                                                               \
    const CRuntimeClass cls::class##cls = {#cls, 0xFFFF, nullptr, RUNTIME_CLASS(base), false};           \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

#define IMPLEMENT_STORABLE_CLASS_EX(cls, base, schema, versionable)                                      \
    CObject* cls::CreateObject() { return new cls; }                                                     \
    const CRuntimeClass cls::class##cls = {#cls, static_cast<WORD>(schema), &cls::CreateObject,          \
                                           RUNTIME_CLASS(base), versionable};                            \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }                     \
    static const bool s_registered_##cls = (CRuntimeClass::Register(RUNTIME_CLASS(cls)), true);

#define IMPLEMENT_STORABLE_CLASS(cls, base, schema) IMPLEMENT_STORABLE_CLASS_EX(cls, base, schema, false)
#define IMPLEMENT_VERSIONABLE_CLASS(cls, base, schema) IMPLEMENT_STORABLE_CLASS_EX(cls, base, schema, true)

// The object as T when it is of class T or derived from it, else null.
template <class T> T* DynamicDowncast(CObject* p) {
    return p != nullptr && p->IsKindOf(T::GetThisClass()) ? static_cast<T*>(p) : nullptr;
}
template <class T> const T* DynamicDowncast(const CObject* p) {
    return p != nullptr && p->IsKindOf(T::GetThisClass()) ? static_cast<const T*>(p) : nullptr;
}
