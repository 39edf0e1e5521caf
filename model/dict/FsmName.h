#pragma once
// An input name on another machine: it stands for one or more (machine object, state) pairs. The
// pair list is kept sorted by object slot, then by value, without repeats. The inherited object slot
// and value keep the assignment the name was made with; they decide its place in the sort order.

#include "model/dict/InputName.h"

#include <vector>

class CFsmName : public CInputName {
    DECLARE_STORABLE_CLASS(CFsmName)
public:
    CFsmName() = default;
    CFsmName(std::string name, WORD idSlot, WORD value, BOOL init, BOOL negated);
    // Name, flags and the first assignment of any input name, as the only pair.
    explicit CFsmName(const CInputName& source);
    CFsmName(const CFsmName& other);

    void Serialize(CArchive& ar) override;
    // Copies only from another CFsmName.
    void Assign(const CDictItem& source) override;
    // Describes the pair chosen by SetXmlPair.
    void WriteXml(CXMLWriter& writer) override;
    // The caller has made the name with one pair whose object slot is set.
    int ReadXml(CXmlNode& node) override;

    bool RefersToId(WORD idSlot) const override { return UsesObject(idSlot); }
    WORD GetIdSlotAt(WORD index) const override { return GetPairObject(index); }
    WORD GetValueAt(WORD index) const override { return GetPairValue(index); }

    // The index at which the pair now stands, or 0xFFFF when it exists.
    WORD AddPair(WORD idSlot, WORD value);
    // The new index, or -1 (the new pair exists, or no pair at the index); the list is then unchanged.
    int ChangePair(WORD index, WORD idSlot, WORD value);
    // 2 when the index is out of range, 1 when the list is empty afterwards, else 0.
    int RemovePair(WORD index);
    void RemoveAllPairs() { m_pairs.clear(); }
    void CopyPairs(const CFsmName& other) { m_pairs = other.m_pairs; }
    WORD GetPairCount() const { return static_cast<WORD>(m_pairs.size()); }
    // Index 0xFFFF reads pair 0; 0xFFFF when there is no such pair.
    WORD GetPairObject(WORD index) const;
    WORD GetPairValue(WORD index) const;
    bool UsesObject(WORD idSlot) const;
    bool IsFirstPairOfObject(WORD index) const;
    bool IsLastPair(WORD index) const { return index + 1 == static_cast<int>(m_pairs.size()); }
    void SetXmlPair(int index) { m_nXmlPair = index; }
    int GetXmlPair() const { return m_nXmlPair; }
    const std::vector<DWORD>& GetPairs() const { return m_pairs; }

    // One pair as stored: the object slot in the low word, the value in the high word.
    static DWORD MakePair(WORD idSlot, WORD value) { return static_cast<DWORD>(value) << 16 | idSlot; }
    static WORD PairObject(DWORD pair) { return static_cast<WORD>(pair & 0xFFFF); }
    static WORD PairValue(DWORD pair) { return static_cast<WORD>(pair >> 16); }

private:
    int m_nXmlPair = 0;
    std::vector<DWORD> m_pairs;
};
