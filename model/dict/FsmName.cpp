/*
 * Keeps the object slots and values of an input name as a list of packed pairs, sorted and without
 * duplicates. AddPair finds the place of a new pair; loading and ChangePair go through it, so the
 * order holds after them too. Callers address pairs by index, and an index may point to another
 * pair after an insertion or removal.
 */
#include "model/dict/FsmName.h"

#include "platform/core/Archive.h"

#include <algorithm>

IMPLEMENT_STORABLE_CLASS(CFsmName, CInputName, 0)

namespace {
// Pairs sort by object slot, then by value.
bool PairLess(DWORD a, DWORD b) {
    WORD objectA = CFsmName::PairObject(a);
    WORD objectB = CFsmName::PairObject(b);
    if (objectA != objectB)
        return objectA < objectB;
    return CFsmName::PairValue(a) < CFsmName::PairValue(b);
}
} // namespace

CFsmName::CFsmName(std::string name, WORD idSlot, WORD value, BOOL init, BOOL negated)
    : CInputName(std::move(name), idSlot, value, init, negated) {
    m_pairs.push_back(MakePair(idSlot, value));
}

CFsmName::CFsmName(const CInputName& source)
    : CInputName(source.GetName(), source.GetIdSlotAt(0), source.GetValueAt(0), source.GetInit(),
                 source.GetNegated()) {
    m_pairs.push_back(MakePair(m_nIdSlot, m_nValue));
}

// The choice of a pair for the next XML write stays with the original; the copy starts at its
// first pair.
CFsmName::CFsmName(const CFsmName& other) : CInputName(other), m_nXmlPair(0), m_pairs(other.m_pairs) {}

void CFsmName::Serialize(CArchive& ar) {
    CInputName::Serialize(ar);
    if (ar.IsStoring()) {
        ar << GetPairCount();
        for (DWORD pair : m_pairs)
            ar << PairObject(pair) << PairValue(pair);
    } else {
        WORD count = 0;
        ar >> count;
        m_pairs.clear();
        for (WORD i = 0; i < count; ++i) {
            WORD idSlot = 0;
            WORD value = 0;
            ar >> idSlot >> value;
            // Sorts the pairs whatever their stored order and drops repeated ones, so the list can
            // end up shorter than count.
            AddPair(idSlot, value);
        }
    }
}

void CFsmName::Assign(const CDictItem& source) {
    auto* pFsm = dynamic_cast<const CFsmName*>(&source);
    // A source without a pair list is ignored as a whole: not even its name is copied.
    if (pFsm == nullptr || pFsm == this)
        return;
    CInputName::Assign(source);
    m_pairs = pFsm->m_pairs;
}

// Returns the index of the new pair, or 0xFFFF when it is already there. Adding (2,4) to (2,1) and
// (5,0) returns 1.
WORD CFsmName::AddPair(WORD idSlot, WORD value) {
    DWORD pair = MakePair(idSlot, value);
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), pair, PairLess);
    if (it != m_pairs.end() && *it == pair)
        return 0xFFFF;
    it = m_pairs.insert(it, pair);
    return static_cast<WORD>(it - m_pairs.begin());
}

int CFsmName::ChangePair(WORD index, WORD idSlot, WORD value) {
    if (index >= m_pairs.size())
        return -1;
    DWORD old = m_pairs[index];
    // The old pair goes first, so changing a pair to itself succeeds and the returned index fits
    // the final list. If the new pair already exists, the old one is put back in its sorted place.
    m_pairs.erase(m_pairs.begin() + index);
    WORD newIndex = AddPair(idSlot, value);
    if (newIndex == 0xFFFF) {
        AddPair(PairObject(old), PairValue(old));
        return -1;
    }
    return newIndex;
}

// Returns 2 for a bad index, 1 when the last pair has gone and 0 when others remain.
int CFsmName::RemovePair(WORD index) {
    if (index >= m_pairs.size())
        return 2;
    m_pairs.erase(m_pairs.begin() + index);
    return m_pairs.empty() ? 1 : 0;
}

WORD CFsmName::GetPairObject(WORD index) const {
    // As an index 0xFFFF stands for the first pair; as a result it means that there is no such
    // pair.
    if (index == 0xFFFF)
        index = 0;
    return index < m_pairs.size() ? PairObject(m_pairs[index]) : WORD(0xFFFF);
}

WORD CFsmName::GetPairValue(WORD index) const {
    if (index == 0xFFFF)
        index = 0;
    return index < m_pairs.size() ? PairValue(m_pairs[index]) : WORD(0xFFFF);
}

bool CFsmName::UsesObject(WORD idSlot) const {
    return std::any_of(m_pairs.begin(), m_pairs.end(), [idSlot](DWORD p) { return PairObject(p) == idSlot; });
}

bool CFsmName::IsFirstPairOfObject(WORD index) const {
    if (index == 0)
        return true;
    if (index >= m_pairs.size())
        return false;
    // Pairs of one object stand together in the sorted list, so a look at the neighbour before is
    // enough.
    return PairObject(m_pairs[index]) != PairObject(m_pairs[index - 1]);
}
