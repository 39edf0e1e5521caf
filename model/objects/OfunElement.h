#pragma once
// The output function object (type "Ofun", dictionary "OFun"): a named function of a VFSM or unit
// object, and its dictionary.

#include "model/objects/GenericElement.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_OFUN_FUNCTION = 200,
    PROPID_OFUN_UNIT = 201,
};

class COfunElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(COfunElement)
public:
    COfunElement() = default;
    explicit COfunElement(std::string name) : CGenericElement(std::move(name)) {}

    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_OFUN; }
    void WriteConfig(CTextOutput& out) override;
    BOOL UsesObject(const CObjRef& ref) const override { return m_unitName == ref ? TRUE : FALSE; }
    void DropReference(const CObjRef& ref) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    std::string m_strFunctionName;
    CObjRef m_unitName; // a VFSM or unit object
};

class COfunDict : public CTypedDict<COfunElement> {
    DECLARE_STORABLE_CLASS(COfunDict)
public:
    COfunDict();
};
