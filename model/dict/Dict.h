#pragma once
// The name dictionary: items in stable 16-bit slots, and a second order over the same items sorted by
// the dictionary's compare operation. Tables, tokens and other dictionaries store slots, so a slot
// never changes while its item lives and is never handed out twice between two clears.
//
// Ownership: items given to Add, InsertAt, SetAtSlot and ReplaceAt become the dictionary's only when
// the operation succeeds; RemoveAt and ReplaceAt hand the removed item back.
//
// Look-ups by name and by slot are answered through indexes that give the same answers as walks of
// the sorted order; walks are used where the indexes cannot be trusted (duplicate names made by
// renaming an item from outside).

#include "model/dict/DictItem.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CArchive;
class CDC;
class CXMLWriter;
class CXmlNode;
struct CDictPrintPos;

inline constexpr WORD kNoSlot = 0xFFFF; // "none" in every slot, position and index result

class CDict : public CObject {
    DECLARE_STORABLE_CLASS(CDict)
public:
    CDict();
    ~CDict() override;
    CDict(const CDict&) = delete;
    CDict& operator=(const CDict&) = delete;

    void Serialize(CArchive& ar) override;

    // Prints from the position as much as fits; non-zero when the page is full and more remains.
    virtual int PrintPage(CDC* pDC, CDictPrintPos* pPos);
    // The slot of the new item, or kNoSlot (name exists, no free slot left).
    virtual WORD Add(CDictItem* pItem);
    // Copies the source into the slot's item without re-sorting; 0 when another slot has its name.
    virtual int Modify(WORD slot, const CDictItem& source);
    virtual void WriteXml(CXMLWriter& writer);
    virtual int ReadXml(CXmlNode& node);
    // The sort relation: 0 only for equal names, else -1 or 1.
    virtual int Compare(const CDictItem* a, const CDictItem* b) const;
    // Places an occupied slot in the sorted order; 1, or kNoSlot when an equal item is there.
    virtual WORD InsertSorted(WORD slot);

    // The class every item of this dictionary must be of (checked when a record is loaded).
    virtual const CRuntimeClass* GetItemClass() const { return RUNTIME_CLASS(CDictItem); }

    // Adding.
    WORD InsertAt(WORD position, CDictItem* pItem);
    int SetAtSlot(WORD slot, CDictItem* pItem);
    // The same, deleting the item when it is refused.
    WORD AddOwned(std::unique_ptr<CDictItem> item);

    // Removing and replacing.
    std::unique_ptr<CDictItem> RemoveAt(WORD slot);
    // The old item, or null (then the new item stays the caller's).
    std::unique_ptr<CDictItem> ReplaceAt(WORD slot, CDictItem* pNewItem);
    void RemoveAll();

    // Changing an item.
    int ModifyAt(WORD slot, const CDictItem& source);
    WORD MoveTo(WORD slot, WORD position);
    void Resort();
    // Gives the items the slots 0 to n-1 in sorted order (the order itself unchanged); whatever
    // referred to the old slots must be renumbered by the caller.
    void RenumberSlots();

    // Looking up.
    WORD GetCount() const { return static_cast<WORD>(m_order.size()); }
    WORD GetSlotCount() const { return m_nNextFree; }
    CDictItem* GetAt(WORD slot) const;
    CDictItem* GetAtSorted(WORD position) const;
    WORD GetSlotAt(WORD position) const;
    WORD GetSortedPos(WORD slot) const;
    WORD Find(const std::string& name) const;
    WORD FindSortedPos(const std::string& name) const;
    WORD FindSlotOf(const CDictItem* pItem) const;
    // Empty for an empty slot.
    const std::string& GetName(WORD slot) const;
    // Null at or beyond the live count.
    const std::string* GetNameAtSorted(WORD position) const;

    bool KeepsSlots() const { return m_bKeepSlots != 0; }
    // The slots in sorted order.
    const std::vector<WORD>& SortedSlots() const { return m_order; }

protected:
    void SetKeepSlots(bool keep) { m_bKeepSlots = keep ? 1 : 0; }
    // Empties this dictionary and fills it with copies of the other's items in the same slots, in
    // the same order, with the same next free slot and flag. The copy function returns null for an
    // item it cannot copy; then this dictionary is left empty and the result is 0.
    int CopySlotsFrom(const CDict& other, const std::function<CDictItem*(const CDictItem&)>& copy);
    // Puts the slot at the sorted position (clamped), without comparing.
    void InsertIntoOrder(WORD position, WORD slot);

private:
    std::vector<CDictItem*> m_slots; // owned; null for an empty slot
    WORD m_bKeepSlots = 0;
    WORD m_nNextFree = 0;
    std::vector<WORD> m_order;

    // Name to slot; trusted only while m_nameIndexValid (names unique).
    mutable std::unordered_map<std::string, WORD> m_nameIndex;
    mutable bool m_nameIndexValid = true;
    mutable bool m_nameIndexRetry = false; // something changed since the index was found invalid
    // Slot to sorted position, rebuilt lazily after the order changed.
    mutable std::vector<WORD> m_posOfSlot;
    mutable bool m_posValid = false;

    friend class CDictItem;
    void OnItemRenamed(CDictItem& item, const std::string& oldName);
    void Attach(WORD slot, CDictItem* pItem);
    CDictItem* Detach(WORD slot);
    void OrderChanged() { m_posValid = false; }
    void RebuildNameIndex() const;
    WORD WalkFind(const std::string& name) const;
    WORD FindOtherSlotNamed(const std::string& name, WORD exceptSlot) const;
    // The item can go into the next free slot: it exists, has no dictionary and its name is free.
    bool CanTakeIntoNextSlot(const CDictItem* pItem) const;
    void EraseFromOrder(WORD position);
    WORD PositionInOrder(WORD slot) const;
    void LoadWithSlots(CArchive& ar);
    void LoadWithoutSlots(CArchive& ar);
};
