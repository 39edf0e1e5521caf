#pragma once
// The object dictionary of one type: a name dictionary of elements that knows its type name, its
// type id in the project's table, and whether its values are plain numbers or named by a value-name
// list. The per-type dictionaries differ only in the type they set up and the element they create.

#include "model/dict/Dict.h"
#include "model/messages/ObjRef.h"
#include "platform/core/Types.h"

#include <string>

class CGenericElement;
class CPropInfo;
class CTextOutput;
class CVfsmEnum;
class IListBox;

class CGenericDict : public CDict {
    DECLARE_STORABLE_CLASS(CGenericDict)
public:
    // The framework creates it as "Generic"; the record read next gives the real type name.
    CGenericDict();
    explicit CGenericDict(std::string typeName);
    ~CGenericDict() override = default;

    // Type name, type id, then the dictionary record (objects in name order, each given to Add).
    void Serialize(CArchive& ar) override;
    // The dictionary's Add; on success the element's owner becomes this dictionary and the current
    // project is marked modified. The slot, or 0xFFFF (the element then stays the caller's).
    WORD Add(CDictItem* pItem) override;
    // The type's VFSM element with every object; nothing for an empty dictionary.
    void WriteXml(CXMLWriter& writer) override;
    // Nothing: the project's import builds the objects itself.
    int ReadXml(CXmlNode& node) override;
    const CRuntimeClass* GetItemClass() const override;

    // The type's section of the configuration file; the number of objects.
    virtual int WriteConfig(CTextOutput& out);
    // A new element of the dictionary's class with that name and default properties; not added.
    virtual CGenericElement* CreateElement(const std::string& name);
    virtual void FillValueNameList(CPropInfo* pRow);
    virtual void FillValueCombo(IListBox* pCombo);
    virtual WORD IndexToValue(WORD index) const;
    virtual WORD ValueToIndex(WORD value) const;
    virtual WORD GetValuePosition(WORD value) const { return value; }
    virtual WORD GetValueAtPosition(WORD position) const { return position; }
    // The object type code of the dictionary's objects.
    virtual WORD GetDictTypeId() const { return m_nTypeId; }
    // Every object as an object choice, in name order.
    virtual void FillObjectRefList(CPropInfo* pRow, int unused = 0);
    // Every object whose name matches the filter (ignoring case; none: all), element as item data.
    virtual void FillObjectList(IListBox* pList, const std::string* pFilter = nullptr);
    virtual void RefillCombo(IListBox* pCombo);
    virtual void FillCombo(IListBox* pCombo);
    // Removes and deletes every object.
    virtual void DeleteAll();
    // Empty without value names or for 0xFFFF.
    virtual std::string GetValueName(WORD index) const;

    const std::string& GetTypeName() const { return m_strTypeName; }
    WORD GetTypeId() const { return m_nTypeId; }
    void SetTypeId(WORD typeId) { m_nTypeId = typeId; }
    WORD GetNoValueFlag() const { return m_nNoValue; }
    const CVfsmEnum* GetValueNames() const { return m_pValueNames; }
    // The element in a slot, or null.
    CGenericElement* GetElement(WORD slot) const;
    CGenericElement* GetElementSorted(WORD position) const;

    // The body of Add.
    WORD AddElement(CGenericElement* pElement);
    // TRUE when an object refers to the reference; with names, each such object adds "\n" + its name.
    BOOL FindUsers(const CObjRef& ref, std::string* pNames) const;
    void DropReferences(const CObjRef& ref);
    // Makes the name free in this dictionary ("base:NNN"); FALSE when it was changed, TRUE when it
    // already ends in five digits and is left as it is.
    BOOL MakeUniqueName(std::string& name) const;

protected:
    void SetTypeName(std::string typeName) { m_strTypeName = std::move(typeName); }
    void SetValueNames(WORD noValueFlag, const CVfsmEnum* pValueNames) {
        m_nNoValue = noValueFlag;
        m_pValueNames = pValueNames;
    }

private:
    std::string m_strTypeName;
    WORD m_nTypeId = 0xFFFF;
    WORD m_nNoValue = 1;
    const CVfsmEnum* m_pValueNames = nullptr; // static, not owned
};

// Display order of the dictionaries in the project window: -1, 0 or 1.
int CompareTypeDicts(const CGenericDict* a, const CGenericDict* b);
