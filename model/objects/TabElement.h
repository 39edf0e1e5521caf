#pragma once
// The table object (type "Tab"): an ordered list of rows, each naming an object; and its
// dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

#include <vector>

class CTabElement : public CGenericElement {
    // The record: a 16-bit row count, then the rows.
    DECLARE_ELEMENT_TYPE(CTabElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_TAB; }
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    BOOL EditExtra(CPropCtrl& grid, UINT rowId) override;

    std::vector<CObjRef> m_rows;
};

class CTabDict : public CTypedDict<CTabElement> {
    DECLARE_STORABLE_CLASS(CTabDict)
public:
    CTabDict();
};
