#pragma once
// The project's sets of VFSM types (type ids 1000 + index) and unit types (2000 + index). A removed
// type leaves its entry empty, so the other types keep their ids. The set owns its dictionaries.

#include "model/messages/ObjRef.h"
#include "model/objects/FsmDict.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

class CFsmDict;
class CGenericDict;
class CPropInfo;
class CTextOutput;
class CXMLWriter;
class CXmlNode;
class IListBox;

// Whether a type id is one of the two sets', by their id bases (see GetIdBase).
namespace fsm_type_ids {
inline bool IsVfsmOrUnitTypeId(WORD typeId) {
    return typeId >= 1000 && typeId <= 2999;
}
inline bool IsUnitTypeId(WORD typeId) {
    return typeId >= 2000 && typeId <= 2999;
}
} // namespace fsm_type_ids

class CFsmTypesDict : public CObject {
    DECLARE_STORABLE_CLASS(CFsmTypesDict)
public:
    CFsmTypesDict() = default;
    ~CFsmTypesDict() override;
    CFsmTypesDict(const CFsmTypesDict&) = delete;
    CFsmTypesDict& operator=(const CFsmTypesDict&) = delete;

    // The object-array record: count, then each dictionary (null for an empty entry).
    void Serialize(CArchive& ar) override;
    virtual int WriteXml(CXMLWriter& writer);
    virtual int ReadXml(CXmlNode& node);
    virtual void DeleteAll();
    // Index + the set's id base of the first type of that name (ignoring case); 0xFFFF when none.
    virtual WORD FindTypeId(const std::string& name) const;
    // 1000 for VFSM types, 2000 for unit types.
    virtual WORD GetIdBase() const { return 1000; }

    // Appends it; its type id becomes index + the id base.
    WORD AddDict(std::unique_ptr<CFsmDict> pDict);
    // Removes each object from the project, empties the entry and deletes the dictionary.
    void RemoveDict(CFsmDict* pDict);
    CFsmDict* FindByName(const std::string& name) const;
    // Entry by index (null for an empty one or past the end).
    CFsmDict* GetAt(WORD index) const;
    WORD GetSize() const { return static_cast<WORD>(m_dicts.size()); }
    WORD GetDictCount() const;

    int WriteConfig(CTextOutput& out);
    void ResolveAttribTypes();
    BOOL FindUsers(const CObjRef& ref, std::string* pNames) const;
    void DropReferences(const CObjRef& ref);

    // Lists for the editors, over every non-empty entry in index order.
    void FillTypeList(IListBox* pList, BOOL texts) const;
    void FillComboWithObjects(IListBox* pCombo) const;
    void AddObjectChoices(CPropInfo* pRow) const;
    void FillListWithObjects(IListBox* pList) const;
    void FillComboBasedOn(const std::string& templateName, IListBox* pCombo) const;
    void FillChoicesBasedOn(const std::string& templateName, CPropInfo* pRow) const;
    void FillListBasedOn(const std::string& templateName, IListBox* pList) const;
    BOOL FindObjectBasedOn(CObjRef* pRef, const std::string& templateName,
                           const std::string& objectName) const;

protected:
    const CRuntimeClass* GetDictClass() const;

private:
    std::vector<std::unique_ptr<CFsmDict>> m_dicts;
};

class CUnitTypesDict : public CFsmTypesDict {
    DECLARE_STORABLE_CLASS(CUnitTypesDict)
public:
    CUnitTypesDict() = default;
    int WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    WORD FindTypeId(const std::string& name) const override;
    WORD GetIdBase() const override { return 2000; }
};
