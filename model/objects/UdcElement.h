#pragma once
// The up/down counter object (type "Udc"): a unit and three input objects with one value each, for
// counting up, counting down and clearing; and its dictionary.

#include "model/objects/GenericElement.h"
#include "model/objects/InputValue.h"
#include "model/objects/TypedDict.h"

#include <array>

enum : UINT {
    PROPID_UDC_UNIT = 271,
    PROPID_UDC_UP_INPUT = 202,  // Down and Clear follow
    PROPID_UDC_UP_VALUE = 205,  // the value rows while the input's type has value names
    PROPID_UDC_UP_NUMBER = 223, // while its values are plain numbers
};

class CUdcElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(CUdcElement)
public:
    enum Pair { Up = 0, Down = 1, Clear = 2 };

    CUdcElement() = default;
    explicit CUdcElement(std::string name) : CGenericElement(std::move(name)) {}

    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_UDC; }
    void WriteConfig(CTextOutput& out) override;
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    std::string m_strUnit;
    std::array<CInputValue, 3> m_pairs; // Up, Down, Clear
};

class CUdcDict : public CTypedDict<CUdcElement> {
    DECLARE_STORABLE_CLASS(CUdcDict)
public:
    CUdcDict();
};
