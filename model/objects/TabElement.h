#pragma once
// The table object (type "Tab"): an ordered list of rows, each naming an object; and its
// dictionary.

#include "model/objects/GenericElement.h"
#include "model/objects/TypedDict.h"

#include <vector>

class CTabElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(CTabElement)
public:
    CTabElement() = default;
    explicit CTabElement(std::string name) : CGenericElement(std::move(name)) {}

    // A 16-bit row count, then the rows.
    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_TAB; }
    void WriteConfig(CTextOutput& out) override;
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;
    BOOL EditExtra(CPropCtrl& grid, UINT rowId) override;

    std::vector<CObjRef> m_rows;
};

class CTabDict : public CTypedDict<CTabElement> {
    DECLARE_STORABLE_CLASS(CTabDict)
public:
    CTabDict();
};
