#pragma once
// The string object (type "Str"): matches the text of an input object against a regular
// expression, given as a text or by an object that holds it, and lists the objects that receive
// the matched substrings; and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

#include <vector>

enum : UINT {
    PROPID_STR_EXPR_OBJECT = 7025,
    PROPID_STR_EXPRESSION = 7026,
    PROPID_STR_BY_VALUE = 7027,
    PROPID_STR_INPUT = 7028,
};

class CStrElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CStrElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_STR; }
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;
    BOOL EditExtra(CPropCtrl& grid, UINT rowId) override;

    // The substring count is the list's length.
    std::vector<CObjRef> m_substrings;
    BOOL m_bByValue = TRUE;
    std::string m_strRegularExpression; // by value
    CObjRef m_expression;               // by object
    CObjRef m_input;
};

class CStrDict : public CTypedDict<CStrElement> {
    DECLARE_STORABLE_CLASS(CStrDict)
public:
    CStrDict();
};
