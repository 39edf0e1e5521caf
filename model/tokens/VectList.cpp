#include "model/tokens/VectList.h"

#include <algorithm>
#include <bit>

namespace {
// Nodes of finished trees, emptied but keeping the room of their items, for the next trees on this
// thread: a build expands thousands of conditions, each a tree of a few nodes.
struct SparePool {
    std::vector<std::unique_ptr<CVectList>> nodes;
    bool alive = true;
    ~SparePool() { alive = false; }
};
constexpr std::size_t kMaxSpareNodes = 4096;

SparePool& Spares() {
    thread_local SparePool pool;
    return pool;
}
} // namespace

CVectList::~CVectList() {
    if (std::any_of(m_items.begin(), m_items.end(), [](const Item& item) { return item.node != nullptr; }))
        Release(m_items);
}

void CVectList::Reset(bool isAnd) {
    Release(m_items);
    m_bAnd = isAnd ? 1 : 0;
}

// Iterative, so that a deeply nested condition cannot exhaust the stack. A node freed here (the pool
// being full) has no items left, so its destructor does no work.
void CVectList::Release(std::vector<Item>& items) {
    thread_local std::vector<std::unique_ptr<CVectList>> pending;
    const std::size_t base = pending.size();
    for (Item& item : items)
        if (item.node != nullptr)
            pending.push_back(std::move(item.node));
    items.clear();
    SparePool& spares = Spares();
    while (pending.size() > base) {
        std::unique_ptr<CVectList> node = std::move(pending.back());
        pending.pop_back();
        for (Item& item : node->m_items)
            if (item.node != nullptr)
                pending.push_back(std::move(item.node));
        node->m_items.clear();
        if (spares.alive && spares.nodes.size() < kMaxSpareNodes)
            spares.nodes.push_back(std::move(node));
    }
}

CVectList& CVectList::AppendNode(bool isAnd) {
    std::unique_ptr<CVectList> node;
    SparePool& spares = Spares();
    if (!spares.nodes.empty()) {
        node = std::move(spares.nodes.back());
        spares.nodes.pop_back();
        node->m_bAnd = isAnd ? 1 : 0;
    } else {
        node = std::make_unique<CVectList>(isAnd);
        node->m_items.reserve(2); // an operator node gets its two operands
    }
    m_items.push_back({CBitVect(), std::move(node)});
    return *m_items.back().node;
}

namespace {
constexpr std::size_t kCap = std::size_t{1} << 40;
std::size_t AddCapped(std::size_t a, std::size_t b) {
    return std::min(kCap, a + b);
}
std::size_t MulCapped(std::size_t a, std::size_t b) {
    return a == 0 || b <= kCap / a ? std::min(kCap, a * b) : kCap;
}
} // namespace

std::size_t CVectList::BoundTokens() const {
    // Per node: its number of terms and of names over all terms, from its items (post-order).
    struct Count {
        std::size_t terms;
        std::size_t names;
    };
    struct Frame {
        const CVectList* node;
        std::size_t next;
        Count count;
    };
    auto start = [](const CVectList* node) {
        return Frame{node, 0, node->m_bAnd ? Count{1, 0} : Count{0, 0}};
    };
    auto combine = [&](Frame& f, Count item) {
        if (f.node->m_bAnd)
            f.count = {MulCapped(f.count.terms, item.terms),
                       AddCapped(MulCapped(f.count.names, item.terms), MulCapped(item.names, f.count.terms))};
        else
            f.count = {AddCapped(f.count.terms, item.terms), AddCapped(f.count.names, item.names)};
    };
    thread_local std::vector<Frame> stack; // not reentrant: kept from one tree to the next
    stack.clear();
    stack.push_back(start(this));
    Count result{0, 0};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.node->m_items.size()) {
            const Item& item = f.node->m_items[f.next++];
            if (item.node != nullptr)
                stack.push_back(start(item.node.get()));
            else
                combine(f, {1, static_cast<std::size_t>(std::popcount(item.term.GetBits()))});
            continue;
        }
        Count done = f.count;
        stack.pop_back();
        if (stack.empty())
            result = done;
        else
            combine(stack.back(), done);
    }
    return result.names == 0 ? 0 : AddCapped(result.names, MulCapped(3, result.names - 1));
}

bool CVectList::IsFlat() const {
    if (m_bAnd)
        return false;
    for (const Item& item : m_items)
        if (item.node != nullptr)
            return false;
    return true;
}

bool CVectList::Normalize(std::size_t maxTerms) {
    // Post-order walk: a node is normalised once all its nested nodes are.
    struct Frame {
        CVectList* node;
        std::size_t next;
    };
    thread_local std::vector<Frame> stack; // not reentrant: kept from one tree to the next
    stack.clear();
    stack.push_back({this, 0});
    while (!stack.empty()) {
        CVectList* node = stack.back().node;
        std::size_t& next = stack.back().next;
        if (next < node->m_items.size()) {
            CVectList* nested = node->m_items[next++].node.get();
            if (nested != nullptr && !nested->IsFlat())
                stack.push_back({nested, 0});
            continue;
        }
        if (!node->NormalizeLevel(maxTerms))
            return false;
        stack.pop_back();
    }
    return true;
}

bool CVectList::NormalizeLevel(std::size_t maxTerms) {
    // The items being combined and the product being made: kept from one node to the next, so that
    // their room is allocated once. The nodes among the items go back to the pool when this ends.
    thread_local std::vector<Item> items;
    thread_local std::vector<Item> product;
    items.swap(m_items);
    struct ReleaseItems {
        std::vector<Item>& items;
        ~ReleaseItems() { Release(items); }
    } release{items};
    if (!m_bAnd) {
        // OR: the terms of every item in order. A nested node's terms are taken over rather than
        // copied, so that a long chain of ORs stays linear.
        for (Item& item : items) {
            if (item.node == nullptr) {
                if (m_items.size() + 1 > maxTerms)
                    return false;
                m_items.push_back(std::move(item));
                continue;
            }
            std::vector<Item>& terms = item.node->m_items;
            if (m_items.size() + terms.size() > maxTerms)
                return false;
            if (m_items.empty())
                m_items.swap(terms);
            else
                m_items.insert(m_items.end(), std::make_move_iterator(terms.begin()),
                               std::make_move_iterator(terms.end()));
        }
        return true;
    }
    // AND: every union of a term so far with a term of the item, the terms so far in the outer loop.
    m_items.push_back({CBitVect(), nullptr});
    for (const Item& item : items) {
        if (item.node == nullptr) {
            for (Item& a : m_items)
                a.term.Unite(item.term);
            continue;
        }
        const std::vector<Item>& terms = item.node->m_items;
        if (!terms.empty() && m_items.size() > maxTerms / terms.size())
            return false;
        product.clear();
        product.reserve(m_items.size() * terms.size());
        for (const Item& a : m_items)
            for (const Item& b : terms) {
                product.push_back({a.term, nullptr});
                product.back().term.Unite(b.term);
            }
        m_items.swap(product);
    }
    product.clear(); // terms only: nothing to give back
    m_bAnd = 0;
    return true;
}
