/*
 * Converts references between the slot used in memory and the name-order position used in the
 * archive, and finds objects by reference or name. Everything depends on the current project;
 * without one the look-ups give null.
 */
#include "model/objects/ObjectRefForms.h"

#include "model/objects/PrjTypesDict.h"
#include "model/services/CurrentProject.h"
#include "platform/core/Archive.h"

WORD GetRefSortedPos(WORD typeId, WORD slot) {
    const CPrjTypesDict* pTable = GetPrjTypesDict();
    return pTable != nullptr ? pTable->GetSortedPos(typeId, slot) : WORD{0xFFFF};
}

void SerializeRefValue(CArchive& ar, CObjRef& ref) {
    if (ar.IsLoading()) {
        ref.Serialize(ar);
        return;
    }
    // The position goes into a copy, so the live reference keeps its slot. Loading does no reverse
    // step: the reference then holds the stored position.
    CObjRef stored = ref;
    if (!ref.IsNull())
        stored.Set(ref.GetTypeId(), GetRefSortedPos(ref.GetTypeId(), ref.GetSlot()));
    stored.Serialize(ar);
}

void SerializeExistingRef(CArchive& ar, CObjRef& ref) {
    if (ar.IsLoading()) {
        ref.Serialize(ar);
        return;
    }
    CObjRef stored;
    // A reference whose object is gone leaves the copy null, whereas SerializeRefValue would keep
    // its type id.
    if (NamesObject(ref))
        stored.Set(ref.GetTypeId(), GetRefSortedPos(ref.GetTypeId(), ref.GetSlot()));
    stored.Serialize(ar);
}

CGenericElement* ResolveObject(const CObjRef& ref) {
    const CPrjTypesDict* pTable = GetPrjTypesDict();
    return pTable != nullptr && !ref.IsNull() ? pTable->ResolveRef(ref) : nullptr;
}

CObjRef LookupXmlRef(const std::string& name) {
    ICurrentProject* pProject = GetCurrentPrjDoc();
    if (name.empty() || pProject == nullptr)
        return CObjRef();
    return pProject->LookupObjectRef(name);
}
