#pragma once
// The output function object (type "Ofun", dictionary "OFun"): a named function of a VFSM or unit
// object, and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_OFUN_FUNCTION = 200,
    PROPID_OFUN_UNIT = 201,
};

class COfunElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(COfunElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_OFUN; }
    BOOL UsesObject(const CObjRef& ref) const override { return m_unitName == ref ? TRUE : FALSE; }
    void DropReference(const CObjRef& ref) override;

    std::string m_strFunctionName;
    CObjRef m_unitName; // a VFSM or unit object
};

class COfunDict : public CTypedDict<COfunElement> {
    DECLARE_STORABLE_CLASS(COfunDict)
public:
    COfunDict();
};
