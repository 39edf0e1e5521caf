#pragma once
// The project's table of object dictionaries: slot i holds the dictionary of type id i (0 to 19;
// 1 and 16 stay empty), and the table reaches the VFSM-type and unit-type sets, so that every
// object reference resolves through it. It runs what concerns all objects: archive, XML,
// configuration text, the editors' lists, the users of an object and the dropping of references.
//
// The dictionary of a slot is created by its class name (CDiDict, CParDict, ...), so the table
// works with whichever object types are linked; a type whose class is missing gets a generic
// dictionary of its type name.

#include "model/messages/ObjRef.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

class CFsmTypesDict;
class CGenericDict;
class CGenericElement;
class CPropInfo;
class CTextOutput;
class CUnitTypesDict;
class CXMLWriter;
class CXmlNode;
class IListBox;

class CPrjTypesDict : public CObject {
    DECLARE_STORABLE_CLASS(CPrjTypesDict)
public:
    static constexpr WORD kTypeCount = 20;

    CPrjTypesDict();
    ~CPrjTypesDict() override;
    CPrjTypesDict(const CPrjTypesDict&) = delete;
    CPrjTypesDict& operator=(const CPrjTypesDict&) = delete;

    void Serialize(CArchive& ar) override;
    // Every non-empty slot's VFSM element, in slot order; the number of dictionaries.
    virtual WORD WriteXml(CXMLWriter& writer);
    // Nothing: the project's import fills the table.
    virtual int ReadXml(CXmlNode& node);
    // Deletes every dictionary and empties the table.
    virtual void DeleteAll();

    // A new empty dictionary of the slot's class; null for 1, 16 and ids above 19.
    static std::unique_ptr<CGenericDict> NewDict(WORD typeId);
    // The class name and the type name of a slot; empty for 1, 16 and ids above 19.
    static std::string GetDictClassName(WORD typeId);
    static std::string GetSlotTypeName(WORD typeId);
    // Slots 0 to 19; type count 20.
    void CreateDicts();
    // Appends the entry (null: an empty slot); a dictionary gets the new index as its type id.
    WORD AddDict(std::unique_ptr<CGenericDict> pDict);

    // The dictionary of a type id: the table's slot below 1000, the VFSM type id - 1000, the unit
    // type id - 2000; null for anything else or an empty entry.
    CGenericDict* GetDict(WORD typeId) const;
    CFsmTypesDict* GetFsmTypes() const { return m_pFsmTypes; }
    CUnitTypesDict* GetUnitTypes() const { return m_pUnitTypes; }
    // The sets are the project document's.
    void SetFsmTypes(CFsmTypesDict* pTypes) { m_pFsmTypes = pTypes; }
    void SetUnitTypes(CUnitTypesDict* pTypes) { m_pUnitTypes = pTypes; }
    // found is TRUE while the index is inside the VFSM-type set (the entry may be null).
    CGenericDict* GetFsmTypeDict(WORD index, BOOL* pFound) const;
    CGenericElement* ResolveRef(const CObjRef& ref) const;
    // The slot's position in the name order of the type's dictionary; 0xFFFF without dictionary.
    WORD GetSortedPos(WORD typeId, WORD slot) const;
    // VFSM types first, then unit types, then the slots; ignoring case; 0xFFFF when none.
    WORD FindTypeId(const std::string& name) const;
    CGenericDict* GetNthDict(WORD n) const;
    WORD GetDictCount() const;
    WORD GetSlotCount() const { return static_cast<WORD>(m_slots.size()); }
    WORD GetTypeCount() const { return m_nTypeCount; }

    // Every non-empty slot's section of the configuration file; the number of dictionaries.
    WORD WriteConfig(CTextOutput& out);
    BOOL FindUsers(const CObjRef& ref, std::string* pNames) const;
    void DropReferences(const CObjRef& ref);

    // Lists for the editors.
    void FillTypeList(IListBox* pList, BOOL texts) const;
    BOOL FillComboWithObjects(IListBox* pCombo) const;
    BOOL FillComboWithObjectsNoCmd(IListBox* pCombo) const;
    BOOL AddObjectChoices(CPropInfo* pRow) const;
    BOOL AddObjectChoicesNoUnits(CPropInfo* pRow) const;
    BOOL FillListWithObjects(IListBox* pList) const;

private:
    std::vector<std::unique_ptr<CGenericDict>> m_slots;
    CFsmTypesDict* m_pFsmTypes = nullptr;   // not owned
    CUnitTypesDict* m_pUnitTypes = nullptr; // not owned
    WORD m_nTypeCount = 0;

    void Load(CArchive& ar);
    // Puts a dictionary into a slot (growing the table), warning when one with objects is dropped.
    void PlaceDict(WORD slot, std::unique_ptr<CGenericDict> pDict);
    void GrowTo(WORD count);
    static void WarnDropped(const CGenericDict* pDict);
};

// The current project's VFSM-type set, or null.
CFsmTypesDict* GetCurrentFsmTypesDict();
