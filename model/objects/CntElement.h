#pragma once
// The counter object (type "Cnt") and its dictionary. The counter's constant is a number or the
// object that holds it; timers and event counters are counters with more.

#include "model/objects/GenericElement.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_CNT_BY_VALUE = 173,
    PROPID_CNT_OBJECT = 174,
    PROPID_CNT_VALUE = 175,
};

class CCntElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(CCntElement)
public:
    CCntElement() = default;
    explicit CCntElement(std::string name) : CGenericElement(std::move(name)) {}

    // Three words: the flag, the constant's low word (by object: the object's name-order
    // position), its high word (project files before 0.9 hold no third word).
    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_CNT; }
    void WriteConfig(CTextOutput& out) override;
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    BOOL m_bByValue = TRUE;
    DWORD m_dwConst = 0; // the number, or the CObjRef value of the object holding it

    CObjRef GetConstRef() const { return CObjRef(m_dwConst); }

protected:
    // The members of XML and grid that timers and event counters extend.
    void WriteXmlConst(CXMLWriter& writer) const;
    void ReadXmlConst();
};

class CCntDict : public CTypedDict<CCntElement> {
    DECLARE_STORABLE_CLASS(CCntDict)
public:
    CCntDict();
};
