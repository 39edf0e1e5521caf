#pragma once
// The tree of a condition being expanded: AND and OR nodes whose leaves are terms, each term the AND
// of the names whose local numbers are set in a 32-bit set.

#include "platform/core/Types.h"

#include <cstddef>
#include <memory>
#include <vector>

class CBObject {
public:
    virtual ~CBObject() = default;
    virtual bool IsList() const = 0;
    virtual bool IsBitVect() const = 0;
};

// One term of the sum.
class CBitVect : public CBObject {
public:
    CBitVect() = default;
    explicit CBitVect(DWORD bits) : m_bits(bits) {}

    bool IsList() const override { return false; }
    bool IsBitVect() const override { return true; }

    void SetBit(unsigned number) { m_bits |= DWORD{1} << (number & 31); }
    bool TestBit(unsigned number) const { return (m_bits >> (number & 31)) & 1; }
    void CopyFrom(const CBitVect& other) { m_bits = other.m_bits; }
    void Unite(const CBitVect& other) { m_bits |= other.m_bits; }
    DWORD GetBits() const { return m_bits; }

private:
    DWORD m_bits = 0;
};

// A node: the AND or the OR of its items, in order. Each item is a term or a nested node, which the
// node owns. Terms are held by value, so that the thousands of terms of a large product cost no
// allocation each.
class CVectList : public CBObject {
public:
    explicit CVectList(bool isAnd = false) : m_bAnd(isAnd ? 1 : 0) {}
    // The nested nodes go back to a pool of this thread's for the next trees.
    ~CVectList() override;
    // Empty again (the nested nodes given back), as an AND or OR node.
    void Reset(bool isAnd);
    CVectList(const CVectList&) = delete;
    CVectList& operator=(const CVectList&) = delete;

    bool IsList() const override { return true; }
    bool IsBitVect() const override { return false; }

    bool IsAnd() const { return m_bAnd != 0; }
    void AppendTerm(const CBitVect& term) { m_items.push_back({term, nullptr}); }
    // The new node, owned by this one.
    CVectList& AppendNode(bool isAnd);

    std::size_t GetCount() const { return m_items.size(); }
    // An item: a nested node, or null for a term.
    const CVectList* GetNodeAt(std::size_t i) const { return m_items[i].node.get(); }
    const CBitVect& GetTermAt(std::size_t i) const { return m_items[i].term; }
    // An OR node that holds terms only, as normalising leaves every node.
    bool IsFlat() const;

    // An upper bound of the number of tokens the expanded form of this node would take (names counted
    // as often as they would be written before equal names within a term are merged), saturating.
    std::size_t BoundTokens() const;

    // Turns the whole tree below this node into one OR list of terms. False, leaving the tree
    // half done, when a node would hold more than maxTerms terms.
    bool Normalize(std::size_t maxTerms);

private:
    struct Item {
        CBitVect term;
        std::unique_ptr<CVectList> node;
    };
    std::vector<Item> m_items;
    DWORD m_bAnd;

    // Normalises this node alone; every node among its items must be flat already.
    bool NormalizeLevel(std::size_t maxTerms);
    // Clears the items; the nodes below them, emptied, go to the pool (or are freed when it is full).
    static void Release(std::vector<Item>& items);
};
