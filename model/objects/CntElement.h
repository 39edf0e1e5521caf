#pragma once
// The counter object (type "Cnt") and its dictionary. The counter's constant is a number or the
// object that holds it; timers and event counters are counters with more.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_CNT_BY_VALUE = 173,
    PROPID_CNT_OBJECT = 174,
    PROPID_CNT_VALUE = 175,
};

class CCntElement : public CGenericElement {
    // The record: three words, the flag, the constant's low word (by object: the object's
    // name-order position) and its high word; project files before 0.9 hold no third word.
    DECLARE_ELEMENT_TYPE(CCntElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_CNT; }
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;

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
