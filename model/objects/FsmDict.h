#pragma once
// The objects of one VFSM type (one machine of the project), with the type's attributes: one per
// object id of the member file, indexed by the id's slot, and their order by the ids' names.

#include "model/objects/FsmAttrib.h"
#include "model/objects/GenericDict.h"

#include <memory>
#include <vector>

class CIdDict;
class CFsmElement;
class ITemplate;

class CFsmDict : public CGenericDict {
    DECLARE_STORABLE_CLASS(CFsmDict)
public:
    // "Generic" until the first synchronisation.
    CFsmDict();
    ~CFsmDict() override;

    // The attribute array, the attribute order, then the object dictionary's record.
    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    CGenericElement* CreateElement(const std::string& name) override;
    const CRuntimeClass* GetItemClass() const override;
    // The values are the states of the machine's template (looked up by the type name).
    void FillValueNameList(CPropInfo* pRow) override;
    void FillValueCombo(IListBox* pCombo) override;
    WORD IndexToValue(WORD index) const override;
    WORD ValueToIndex(WORD value) const override;
    WORD GetValuePosition(WORD value) const override;
    WORD GetValueAtPosition(WORD position) const override;
    WORD GetDictTypeId() const override { return 1; }
    // Empties the attribute list; the objects stay.
    void DeleteAll() override;
    std::string GetValueName(WORD index) const override;

    // Rebuilds the attributes from the member's object-id dictionary; the type name becomes the
    // file's base name.
    void SyncWithDoc(const CIdDict& ids, const std::string& filePath);
    // Narrows the machine and unit attributes by their descriptions.
    void ResolveAttribTypes();

    int GetAttribCount() const { return static_cast<int>(m_order.size()); }
    int GetAttribArraySize() const { return static_cast<int>(m_attribs.size()); }
    // The attribute index at a position of the order; 0xFFFF past the end.
    WORD GetAttribIndex(WORD position) const;
    CFsmAttrib* GetAttribAt(WORD index) const;
    std::string GetAttribName(WORD index) const;
    WORD GetAttribTypeId(WORD index) const;
    // The table's dictionary of the attribute's type; null for 1, 16, 999 and ids without one.
    CGenericDict* GetAttribDict(WORD index) const;
    BOOL IsBasedOn(const std::string& templateName) const;
    // Every object's value of that attribute becomes null.
    void ResetAttribValue(WORD index);
    CFsmElement* GetFsmElement(WORD slot) const;

    // Set while a VFSM or unit dictionary is read or written.
    static bool IsInTypeArchive();

protected:
    virtual bool IsUnitType() const { return false; }
    ITemplate* GetTemplate() const;
    // The XML of a VFSM or unit type, with the comment suffix and the type attribute.
    void WriteTypeXml(CXMLWriter& writer, const char* commentSuffix, const char* typeAttr);

private:
    std::vector<std::unique_ptr<CFsmAttrib>> m_attribs; // by slot; null for a deleted id
    std::vector<WORD> m_order;                          // attribute indexes in the ids' name order

    void SetAttrib(WORD index, std::unique_ptr<CFsmAttrib> attrib);
    void SizeObjectValues();
};
