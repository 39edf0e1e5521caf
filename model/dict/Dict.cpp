/*
 * Keeps named items in numbered slots and, apart from them, a sorted list of slot numbers,
 * m_order. Adding checks that the name is free, attaches the item to slot m_nNextFree and lets
 * InsertSorted place it, undoing the attachment when that is refused. Removing empties the slot
 * without lowering m_nNextFree, so Add does not hand the number out again until RemoveAll or
 * RenumberSlots restarts the count. Look-ups use two lazily repaired indexes: Attach, Detach and
 * OnItemRenamed maintain name to slot, InsertIntoOrder and EraseFromOrder slot to position.
 * Loading either restores stored slots or adds the items anew.
 */
#include "model/dict/Dict.h"

#include "model/support/FileVersion.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"

#include <algorithm>

IMPLEMENT_STORABLE_CLASS(CDict, CObject, 0)

namespace {
// Slot records appeared with file version 0.93.
constexpr BYTE kSlotRecordMajor = 0;
constexpr BYTE kSlotRecordMinor = 93;

// Throws and never returns, so the loaders need no code after a call; items they still hold in
// unique_ptrs are deleted on the way out.
[[noreturn]] void RefuseRecord(CArchive& ar) {
    throw CArchiveException(CArchiveException::badIndex, ar.GetFilePath());
}

// GetName returns a reference, so the answer for an empty slot must outlive the call.
const std::string kEmptyName;

// Room for one more entry before the item is attached, so that the insert that follows cannot fail;
// the room grows by half at a time, as push_back's would.
void ReserveOneMore(std::vector<WORD>& order) {
    // An empty vector gets room for 16 entries; from a capacity of 16 it goes to 24, then to 36.
    if (order.size() == order.capacity())
        order.reserve(std::max<std::size_t>(16, order.capacity() + order.capacity() / 2));
}
} // namespace

CDict::CDict() = default;

CDict::~CDict() {
    RemoveAll();
}

// --- membership and indexes ---

void CDict::Attach(WORD slot, CDictItem* pItem) {
    // The slot entry must already exist. The item's back links are set together with it, because
    // OnItemRenamed and FindSlotOf find the slot through them.
    m_slots[slot] = pItem;
    pItem->m_pOwner = this;
    pItem->m_nOwnerSlot = slot;
    if (m_nameIndexValid) {
        // try_emplace leaves an existing entry as it is. If that entry belongs to another slot,
        // two items share the name and one entry cannot stand for both, so the index is given up.
        auto [it, inserted] = m_nameIndex.try_emplace(pItem->GetName(), slot);
        if (!inserted && it->second != slot)
            m_nameIndexValid = false;
    }
}

// Hands the item back without deleting it; the caller owns it from here. The slot must be within
// m_slots, and m_order is left for the caller to correct.
CDictItem* CDict::Detach(WORD slot) {
    CDictItem* pItem = m_slots[slot];
    m_slots[slot] = nullptr;
    if (pItem != nullptr) {
        pItem->m_pOwner = nullptr;
        pItem->m_nOwnerSlot = kNoSlot;
        if (m_nameIndexValid) {
            auto it = m_nameIndex.find(pItem->GetName());
            // The entry is erased only if it leads to this slot, so that another item's entry
            // under the same name survives.
            if (it != m_nameIndex.end() && it->second == slot)
                m_nameIndex.erase(it);
        } else {
            m_nameIndexRetry = true; // the duplicate may be gone
        }
    }
    return pItem;
}

void CDict::OnItemRenamed(CDictItem& item, const std::string& oldName) {
    WORD slot = item.m_nOwnerSlot;
    // An item whose recorded slot does not hold it has no entry here to correct.
    if (slot >= m_slots.size() || m_slots[slot] != &item)
        return;
    if (!m_nameIndexValid) {
        // The rename may have ended the clash that made the index invalid, so the next look-up may
        // try a rebuild.
        m_nameIndexRetry = true;
        return;
    }
    auto it = m_nameIndex.find(oldName);
    if (it != m_nameIndex.end() && it->second == slot)
        m_nameIndex.erase(it);
    // The item already carries its new name here; oldName served only to find the outdated entry.
    auto [pos, inserted] = m_nameIndex.try_emplace(item.GetName(), slot);
    if (!inserted && pos->second != slot)
        m_nameIndexValid = false; // renamed from outside onto a name in use
}

void CDict::RebuildNameIndex() const {
    // Without the retry flag a lasting duplicate would cost a full rebuild at every look-up. One
    // failed attempt clears the flag, and the walks serve until Detach or OnItemRenamed sets it
    // again.
    if (m_nameIndexValid || !m_nameIndexRetry)
        return;
    m_nameIndexRetry = false;
    m_nameIndex.clear();
    m_nameIndexValid = true;
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
        if (m_slots[slot] == nullptr)
            continue;
        // A duplicate spoils the whole index, since try_emplace keeps just the lowest slot of that
        // name.
        if (!m_nameIndex.try_emplace(m_slots[slot]->GetName(), static_cast<WORD>(slot)).second)
            m_nameIndexValid = false;
    }
}

WORD CDict::WalkFind(const std::string& name) const {
    // Walks in sorted order, so among items of the same name the one sorted first is found.
    for (WORD slot : m_order)
        if (m_slots[slot] != nullptr && m_slots[slot]->GetName() == name)
            return slot;
    return kNoSlot;
}

WORD CDict::FindOtherSlotNamed(const std::string& name, WORD exceptSlot) const {
    if (!m_nameIndexValid)
        RebuildNameIndex();
    if (m_nameIndexValid) {
        auto it = m_nameIndex.find(name);
        // While the index is valid a name belongs to one slot. An entry for exceptSlot therefore
        // proves that no other slot has the name, which lets an item be modified or replaced under
        // its own name.
        if (it == m_nameIndex.end() || it->second == exceptSlot)
            return kNoSlot;
        const CDictItem* pItem = m_slots[it->second];
        return pItem != nullptr && pItem->GetName() == name ? it->second : kNoSlot;
    }
    // The walk covers the slots and not m_order, so it also sees an item that has no sorted
    // position at the moment.
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        if (slot != exceptSlot && m_slots[slot] != nullptr && m_slots[slot]->GetName() == name)
            return static_cast<WORD>(slot);
    return kNoSlot;
}

bool CDict::CanTakeIntoNextSlot(const CDictItem* pItem) const {
    // Usable slots run from 0 to 0xFFFE. Once m_nNextFree reaches 0xFFFF the dictionary takes no
    // more items, even if earlier slots have been emptied.
    return pItem != nullptr && pItem->m_pOwner == nullptr && m_nNextFree != kNoSlot &&
           FindOtherSlotNamed(pItem->GetName(), kNoSlot) == kNoSlot;
}

// Appending to the order and removing its last entry keep the position index; anything else
// leaves it to be rebuilt on the next look-up.
void CDict::InsertIntoOrder(WORD position, WORD slot) {
    // Clamping turns a position past the end into an append: with 3 entries, position 9 becomes 3.
    position = std::min<WORD>(position, GetCount());
    m_order.insert(m_order.begin() + position, slot);
    // The order has already grown here, so position + 1 equal to its size means the slot went last
    // and no other entry moved.
    if (m_posValid && position + 1u == m_order.size() && slot < m_slots.size()) {
        if (m_posOfSlot.size() < m_slots.size())
            m_posOfSlot.resize(m_slots.size(), kNoSlot);
        m_posOfSlot[slot] = position;
    } else {
        OrderChanged();
    }
}

void CDict::EraseFromOrder(WORD position) {
    WORD slot = m_order[position];
    m_order.erase(m_order.begin() + position);
    // After the erase, position equals the new size only if the last entry was removed; otherwise
    // the later entries have moved down by one.
    if (m_posValid && position == m_order.size() && slot < m_posOfSlot.size())
        m_posOfSlot[slot] = kNoSlot;
    else
        OrderChanged();
}

WORD CDict::PositionInOrder(WORD slot) const {
    return GetSortedPos(slot);
}

// --- virtual operations ---

int CDict::PrintPage(CDC*, CDictPrintPos*) {
    return 0;
}

WORD CDict::Add(CDictItem* pItem) {
    if (!CanTakeIntoNextSlot(pItem))
        return kNoSlot;
    WORD slot = m_nNextFree;
    // m_nNextFree equals the size of m_slots, so the pushed entry is the new slot. The item must
    // stand in it before InsertSorted, which compares through the slot.
    m_slots.push_back(nullptr);
    Attach(slot, pItem);
    WORD placed = kNoSlot;
    try {
        placed = InsertSorted(slot);
    } catch (...) {
        Detach(slot);
        m_slots.pop_back();
        throw;
    }
    if (placed == kNoSlot) {
        // Refused because an equal item is in the order: slot, back links and name entry are
        // undone, and the item stays the caller's.
        Detach(slot);
        m_slots.pop_back();
        return kNoSlot;
    }
    // Raised only after success, so a refused item uses up no slot number.
    ++m_nNextFree;
    return slot;
}

int CDict::Modify(WORD slot, const CDictItem& source) {
    CDictItem* pItem = GetAt(slot);
    // The name check skips this slot, so a source with the unchanged name is accepted.
    if (pItem == nullptr || FindOtherSlotNamed(source.GetName(), slot) != kNoSlot)
        return 0;
    pItem->Assign(source);
    return 1;
}

void CDict::WriteXml(CXMLWriter&) {}

int CDict::ReadXml(CXmlNode&) {
    return 1;
}

int CDict::Compare(const CDictItem* a, const CDictItem* b) const {
    if (a->IsEqual(*b))
        return 0;
    // Equality is settled above, so "not less" can be read as "greater".
    return a->IsLess(*b) ? -1 : 1;
}

WORD CDict::InsertSorted(WORD slot) {
    const CDictItem* pItem = GetAt(slot);
    if (pItem == nullptr)
        return kNoSlot;
    // The slot itself must not be in m_order yet, or the item could be compared with itself and
    // refused as equal.
    const WORD count = GetCount();
    auto entry = [this](WORD position) { return m_slots[m_order[position]]; };
    if (count == 0) {
        InsertIntoOrder(0, slot);
        // 1 means "placed" and is not the position; callers test only for kNoSlot.
        return 1;
    }
    if (count == 1) {
        int c = Compare(pItem, entry(0));
        if (c == 0)
            return kNoSlot;
        InsertIntoOrder(c > 0 ? 1 : 0, slot);
        return 1;
    }
    int c = Compare(pItem, entry(0));
    if (c == 0)
        return kNoSlot;
    if (c < 0) {
        InsertIntoOrder(0, slot);
        return 1;
    }
    c = Compare(pItem, entry(count - 1));
    if (c == 0)
        return kNoSlot;
    if (c > 0) {
        InsertIntoOrder(count, slot);
        return 1;
    }
    // The item lies strictly between the first and the last entry.
    WORD low = 0;
    // From here entry(low) < item < entry(high) holds, and the search ends when the two are
    // neighbours. With 5 entries and an item between positions 1 and 2: mid 2 gives high 2, mid 1
    // gives low 1, and the slot is inserted at 2.
    WORD high = count - 1;
    do {
        WORD mid = static_cast<WORD>((low + high) / 2);
        c = Compare(pItem, entry(mid));
        if (c == 0)
            return kNoSlot;
        if (c < 0)
            high = mid;
        else
            low = mid;
    } while (high - low > 1);
    InsertIntoOrder(high, slot);
    return 1;
}

// --- adding ---

WORD CDict::InsertAt(WORD position, CDictItem* pItem) {
    if (!CanTakeIntoNextSlot(pItem))
        return kNoSlot;
    WORD slot = m_nNextFree;
    m_slots.push_back(nullptr);
    try {
        // Room is made before the item is attached, so a failed allocation has only the empty slot
        // to take back.
        ReserveOneMore(m_order);
    } catch (...) {
        m_slots.pop_back();
        throw;
    }
    Attach(slot, pItem);
    InsertIntoOrder(position, slot);
    ++m_nNextFree;
    return slot;
}

int CDict::SetAtSlot(WORD slot, CDictItem* pItem) {
    // An item that already belongs to a dictionary is refused, since two owners would both delete
    // it.
    if (pItem == nullptr || pItem->m_pOwner != nullptr || slot == kNoSlot)
        return 0;
    if (FindOtherSlotNamed(pItem->GetName(), kNoSlot) != kNoSlot)
        return 0;
    if (slot < m_slots.size() && m_slots[slot] != nullptr)
        return 0;
    // Slots skipped by the resize stay empty. Setting slot 5 in an empty dictionary leaves 0 to 4
    // null, and m_nNextFree becomes 6.
    if (slot >= m_slots.size())
        m_slots.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    ReserveOneMore(m_order);
    Attach(slot, pItem);
    // Appended without comparing; a caller that wants another place uses MoveTo or Resort
    // afterwards.
    InsertIntoOrder(GetCount(), slot);
    m_nNextFree = static_cast<WORD>(m_slots.size());
    return 1;
}

WORD CDict::AddOwned(std::unique_ptr<CDictItem> item) {
    // The unique_ptr keeps the item until Add has accepted it, so a refusal or an exception
    // deletes it.
    WORD slot = Add(item.get());
    if (slot != kNoSlot)
        item.release();
    return slot;
}

// --- removing and replacing ---

std::unique_ptr<CDictItem> CDict::RemoveAt(WORD slot) {
    if (m_order.empty() || GetAt(slot) == nullptr)
        return nullptr;
    // The position is taken out while the slot is still occupied, so m_order does not keep an
    // emptied slot. The number itself stays unused by later calls of Add.
    WORD position = PositionInOrder(slot);
    if (position != kNoSlot)
        EraseFromOrder(position);
    return std::unique_ptr<CDictItem>(Detach(slot));
}

std::unique_ptr<CDictItem> CDict::ReplaceAt(WORD slot, CDictItem* pNewItem) {
    if (pNewItem == nullptr || pNewItem->m_pOwner != nullptr || GetAt(slot) == nullptr)
        return nullptr;
    if (FindOtherSlotNamed(pNewItem->GetName(), slot) != kNoSlot)
        return nullptr;
    // Remembered for the way back: if the new item cannot be placed, the old one returns to this
    // position.
    WORD oldPosition = PositionInOrder(slot);
    if (oldPosition != kNoSlot)
        EraseFromOrder(oldPosition);
    else
        oldPosition = GetCount();
    CDictItem* pOld = Detach(slot);
    Attach(slot, pNewItem);
    WORD placed = kNoSlot;
    try {
        placed = InsertSorted(slot);
    } catch (...) {
        Detach(slot);
        Attach(slot, pOld);
        InsertIntoOrder(oldPosition, slot);
        throw;
    }
    if (placed == kNoSlot) {
        // The new item is detached first, which frees its name entry and leaves it with the
        // caller, as the null result promises.
        Detach(slot);
        Attach(slot, pOld);
        InsertIntoOrder(oldPosition, slot);
        return nullptr;
    }
    return std::unique_ptr<CDictItem>(pOld);
}

void CDict::RemoveAll() {
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
        CDictItem* pItem = m_slots[slot];
        if (pItem != nullptr) {
            // The link is cleared first, so the item no longer points to this dictionary while it
            // is being destroyed.
            pItem->m_pOwner = nullptr;
            delete pItem;
        }
    }
    m_slots.clear();
    m_order.clear();
    m_nNextFree = 0;
    m_nameIndex.clear();
    m_nameIndexValid = true;
    m_nameIndexRetry = false;
    m_posOfSlot.clear();
    m_posValid = false;
}

// --- changing ---

int CDict::ModifyAt(WORD slot, const CDictItem& source) {
    CDictItem* pOwn = GetAt(slot);
    if (pOwn == nullptr || FindOtherSlotNamed(source.GetName(), slot) != kNoSlot)
        return 0;
    // The slot leaves the order first; otherwise InsertSorted could meet it there and find the
    // source equal to itself.
    WORD oldPosition = PositionInOrder(slot);
    if (oldPosition != kNoSlot)
        EraseFromOrder(oldPosition);
    else
        oldPosition = GetCount();
    // The source stands in the slot while the slot is placed, so that it is placed by the source's
    // name and data; the slot keeps its own item object.
    m_slots[slot] = const_cast<CDictItem*>(&source);
    WORD placed = kNoSlot;
    try {
        placed = InsertSorted(slot);
    } catch (...) {
        m_slots[slot] = pOwn;
        InsertIntoOrder(oldPosition, slot);
        throw;
    }
    // The own item must be back before either exit: the source belongs to the caller and must not
    // stay in m_slots.
    m_slots[slot] = pOwn;
    if (placed == kNoSlot) {
        InsertIntoOrder(oldPosition, slot);
        return 0;
    }
    // Copied only once the place is certain, so a refusal leaves the item's data unchanged.
    pOwn->Assign(source);
    return 1;
}

WORD CDict::MoveTo(WORD slot, WORD position) {
    WORD oldPosition = PositionInOrder(slot);
    if (oldPosition == kNoSlot)
        return kNoSlot;
    EraseFromOrder(oldPosition);
    // The position counts in the order without the moved slot. In A B C, moving A to 1 gives B A
    // C; moving it to 9 is clamped to 2 and gives B C A.
    WORD newPosition = std::min<WORD>(position, GetCount());
    InsertIntoOrder(newPosition, slot);
    return newPosition;
}

void CDict::RenumberSlots() {
    // The pointers are gathered before m_slots is cleared, because clearing it drops them without
    // deleting the items.
    std::vector<CDictItem*> items;
    items.reserve(m_order.size());
    for (WORD slot : m_order)
        items.push_back(m_slots[slot]);
    std::vector<WORD> order(items.size());
    m_slots.clear();
    m_nameIndex.clear();
    m_nameIndexValid = true;
    m_nameIndexRetry = false;
    m_slots.resize(items.size(), nullptr);
    for (std::size_t n = 0; n < items.size(); ++n) {
        order[n] = static_cast<WORD>(n);
        // Attach gives the item its new slot number and enters the name again. Sorted slots 4, 1,
        // 7 become 0, 1, 2.
        Attach(static_cast<WORD>(n), items[n]);
    }
    m_order = std::move(order);
    m_nNextFree = static_cast<WORD>(m_slots.size());
    OrderChanged();
}

// Rebuilds the order by inserting the slots one at a time, which repairs places that no longer fit
// after Modify, MoveTo or SetAtSlot.
void CDict::Resort() {
    std::vector<WORD> old = m_order;
    m_order.clear();
    m_order.reserve(old.size());
    OrderChanged();
    for (WORD slot : old) {
        // A compare that finds two items equal must not lose one of them from the order.
        if (InsertSorted(slot) == kNoSlot)
            InsertIntoOrder(GetCount(), slot);
    }
}

// --- looking up ---

CDictItem* CDict::GetAt(WORD slot) const {
    return slot < m_slots.size() ? m_slots[slot] : nullptr;
}

CDictItem* CDict::GetAtSorted(WORD position) const {
    return position < m_order.size() ? m_slots[m_order[position]] : nullptr;
}

WORD CDict::GetSlotAt(WORD position) const {
    return position < m_order.size() ? m_order[position] : kNoSlot;
}

WORD CDict::GetSortedPos(WORD slot) const {
    if (slot >= m_slots.size())
        return kNoSlot;
    if (m_posValid && m_posOfSlot.size() < m_slots.size())
        m_posOfSlot.resize(m_slots.size(), kNoSlot); // slots added since are in no position yet
    if (!m_posValid || m_posOfSlot.size() != m_slots.size()) {
        m_posOfSlot.assign(m_slots.size(), kNoSlot);
        // Filled from the end, so that the first position would win if a slot were listed twice,
        // as in a walk from the start.
        for (std::size_t position = m_order.size(); position-- > 0;)
            m_posOfSlot[m_order[position]] = static_cast<WORD>(position);
        m_posValid = true;
    }
    return m_posOfSlot[slot];
}

WORD CDict::Find(const std::string& name) const {
    if (!m_nameIndexValid)
        RebuildNameIndex();
    if (!m_nameIndexValid)
        return WalkFind(name);
    auto it = m_nameIndex.find(name);
    if (it == m_nameIndex.end())
        return kNoSlot;
    const CDictItem* pItem = m_slots[it->second];
    // The item's present name is compared again, so an outdated entry gives "not found" and not
    // the wrong slot.
    return pItem != nullptr && pItem->GetName() == name ? it->second : kNoSlot;
}

WORD CDict::FindSortedPos(const std::string& name) const {
    if (!m_nameIndexValid)
        RebuildNameIndex();
    if (!m_nameIndexValid) {
        WORD slot = WalkFind(name);
        return slot == kNoSlot ? kNoSlot : GetSortedPos(slot);
    }
    WORD slot = Find(name);
    return slot == kNoSlot ? kNoSlot : GetSortedPos(slot);
}

WORD CDict::FindSlotOf(const CDictItem* pItem) const {
    if (pItem == nullptr || pItem->m_pOwner != this)
        return kNoSlot;
    WORD slot = pItem->m_nOwnerSlot;
    // Besides holding the item, the slot must have a position in the sorted order.
    return GetAt(slot) == pItem && GetSortedPos(slot) != kNoSlot ? slot : kNoSlot;
}

const std::string& CDict::GetName(WORD slot) const {
    const CDictItem* pItem = GetAt(slot);
    return pItem != nullptr ? pItem->GetName() : kEmptyName;
}

const std::string* CDict::GetNameAtSorted(WORD position) const {
    const CDictItem* pItem = GetAtSorted(position);
    return pItem != nullptr ? &pItem->GetName() : nullptr;
}

// --- copying ---

int CDict::CopySlotsFrom(const CDict& other, const std::function<CDictItem*(const CDictItem&)>& copy) {
    // The copies are complete before this dictionary is touched, and the unique_ptrs delete those
    // already made if a later one fails.
    std::vector<std::unique_ptr<CDictItem>> copies(other.m_slots.size());
    try {
        for (std::size_t slot = 0; slot < other.m_slots.size(); ++slot) {
            if (other.m_slots[slot] == nullptr)
                continue;
            copies[slot].reset(copy(*other.m_slots[slot]));
            if (copies[slot] == nullptr) {
                RemoveAll();
                return 0;
            }
        }
    } catch (const std::bad_alloc&) {
        RemoveAll();
        return 0;
    }
    // Order, next free slot and flag are read before RemoveAll, so they hold even if the other
    // dictionary is this one.
    std::vector<WORD> order = other.m_order;
    WORD nextFree = other.m_nNextFree;
    WORD keep = other.m_bKeepSlots;
    RemoveAll();
    m_slots.assign(copies.size(), nullptr);
    for (std::size_t slot = 0; slot < copies.size(); ++slot)
        if (copies[slot] != nullptr)
            Attach(static_cast<WORD>(slot), copies[slot].release());
    m_order = std::move(order);
    m_nNextFree = nextFree;
    m_bKeepSlots = keep;
    OrderChanged();
    return 1;
}

// --- archive record ---

void CDict::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Slot numbers are written only with the flag set. Without it the items are stored in
        // sorted order and receive new slots on loading.
        if (m_bKeepSlots != 0)
            ar << m_nNextFree;
        ar << GetCount();
        for (WORD slot : m_order) {
            if (m_bKeepSlots != 0)
                ar << slot;
            ar.WriteObject(m_slots[slot]);
        }
        return;
    }
    // Older files have no slot numbers even if the flag is set, so their items are numbered as
    // they are read.
    if (m_bKeepSlots != 0 && !IsFileOlderThan(kSlotRecordMajor, kSlotRecordMinor))
        LoadWithSlots(ar);
    else
        LoadWithoutSlots(ar);
}

void CDict::LoadWithSlots(CArchive& ar) {
    WORD nextFree = 0;
    WORD count = 0;
    ar >> nextFree >> count;
    // Each item needs its own slot below nextFree, so a larger count cannot be right.
    if (count > nextFree)
        RefuseRecord(ar);
    // Everything is read into local containers, so a refused record leaves the present contents as
    // they were. With nextFree 5 and stored slots 4, 0, 2, slots 1 and 3 stay empty and the next
    // Add uses 5.
    std::vector<std::unique_ptr<CDictItem>> items(nextFree);
    std::vector<WORD> order;
    order.reserve(count);
    // The names are checked for doubles in what becomes the dictionary's name index.
    std::unordered_map<std::string, WORD> names;
    names.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        WORD slot = 0;
        ar >> slot;
        // A slot out of range or used twice is refused before its object is read.
        if (slot >= nextFree || items[slot] != nullptr)
            RefuseRecord(ar);
        std::unique_ptr<CObject> object = ar.ReadOwnedObject(GetItemClass());
        if (object == nullptr)
            RefuseRecord(ar);
        std::unique_ptr<CDictItem> item(static_cast<CDictItem*>(object.release()));
        if (!names.try_emplace(item->GetName(), slot).second)
            RefuseRecord(ar);
        items[slot] = std::move(item);
        order.push_back(slot);
    }
    // The stored order is used as it stands.
    WORD keep = m_bKeepSlots;
    RemoveAll();
    m_bKeepSlots = keep;
    m_slots.assign(items.size(), nullptr);
    m_nameIndexValid = false; // filled below, whole
    for (std::size_t slot = 0; slot < items.size(); ++slot)
        if (items[slot] != nullptr)
            Attach(static_cast<WORD>(slot), items[slot].release());
    // The map built for the duplicate check has exactly the entries needed, so Attach was kept
    // from filling the index a second time.
    m_nameIndex = std::move(names);
    m_nameIndexValid = true;
    m_order = std::move(order);
    m_nNextFree = nextFree;
    OrderChanged();
}

void CDict::LoadWithoutSlots(CArchive& ar) {
    WORD count = 0;
    ar >> count;
    // Unlike LoadWithSlots, this clears first, because Add builds directly in this dictionary; the
    // old contents are lost even if loading fails.
    RemoveAll();
    try {
        for (WORD i = 0; i < count; ++i) {
            std::unique_ptr<CObject> object = ar.ReadOwnedObject(GetItemClass());
            if (object == nullptr)
                RefuseRecord(ar);
            std::unique_ptr<CDictItem> item(static_cast<CDictItem*>(object.release()));
            if (Add(item.get()) == kNoSlot)
                RefuseRecord(ar);
            // Ownership passes only after Add has succeeded; until then the unique_ptr deletes a
            // refused item.
            item.release();
        }
    } catch (...) {
        RemoveAll(); // no half-read dictionary
        throw;
    }
}
