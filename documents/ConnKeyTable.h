#pragma once
// Flat tables of diagram items by a 64-bit key (a connection's two references, or an item's
// address): one array of slots probed in a row, so that a look-up among a large diagram's
// connections touches one or two cache lines instead of walking down a tree of nodes spread over the
// heap. The diagram's building and the restore of its stored layout look connections and labels up
// through them; the ordered maps stay what the rest reads.

#include "documents/MachineDiagramItems.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// How a table compares keys: as they are, or a connection's key and its reverse as one (a label
// serves both directions of a pair). An entry keeps the key it was given.
struct CSameKey {
    static std::uint64_t Norm(std::uint64_t key) { return key; }
    static constexpr bool kEitherWay = false;
};
struct CEitherWay {
    static std::uint64_t Norm(std::uint64_t key) {
        const std::uint64_t from = key >> 32;
        const std::uint64_t to = key & 0xffffffffu;
        return to < from ? (to << 32) | from : key;
    }
    static constexpr bool kEitherWay = true;
};

template <class T, class Keys = CSameKey>
class CFlatKeyTable {
public:
    struct Entry {
        std::uint64_t key = 0;
        T* value = nullptr; // null in an empty slot
    };

    // Null when the key is not in the table.
    T* Find(std::uint64_t key) const {
        if (m_count == 0)
            return nullptr;
        key = Keys::Norm(key);
        for (std::size_t i = Home(key);; i = (i + 1) & m_mask) {
            const Entry& slot = m_slots[i];
            if (slot.value == nullptr)
                return nullptr;
            if (Keys::Norm(slot.key) == key)
                return slot.value;
        }
    }

    // Adds the key or gives it the new value; value must not be null.
    void Insert(std::uint64_t key, T* value) {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        const std::uint64_t norm = Keys::Norm(key);
        std::size_t i = Home(norm);
        for (; m_slots[i].value != nullptr; i = (i + 1) & m_mask) {
            if (Keys::Norm(m_slots[i].key) == norm) {
                m_slots[i] = {key, value};
                return;
            }
        }
        m_slots[i] = {key, value};
        ++m_count;
    }

    void Erase(std::uint64_t key) {
        if (m_count == 0)
            return;
        key = Keys::Norm(key);
        std::size_t i = Home(key);
        for (; m_slots[i].value == nullptr || Keys::Norm(m_slots[i].key) != key; i = (i + 1) & m_mask)
            if (m_slots[i].value == nullptr)
                return;
        // The slots after it that probed past it move back, so that every probe still meets its key
        // before the first empty slot.
        for (std::size_t j = (i + 1) & m_mask; m_slots[j].value != nullptr; j = (j + 1) & m_mask) {
            const std::size_t home = Home(Keys::Norm(m_slots[j].key));
            const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (!between) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = {};
        --m_count;
    }

    // Room for count entries without growing.
    void Reserve(std::size_t count) {
        std::size_t capacity = 64;
        while (capacity < 2 * count)
            capacity *= 2;
        if (capacity > m_slots.size())
            Rehash(capacity);
    }

    // Empties the table; the room it had stays.
    void Clear() {
        if (m_count != 0)
            std::fill(m_slots.begin(), m_slots.end(), Entry{});
        m_count = 0;
    }

    std::size_t Size() const { return m_count; }

    // Every entry in the order of the keys.
    std::vector<Entry> SortedEntries() const {
        std::vector<Entry> entries;
        entries.reserve(m_count);
        for (const Entry& slot : m_slots)
            if (slot.value != nullptr)
                entries.push_back(slot);
        SortByKey(entries);
        return entries;
    }

    // A radix sort of entries by their keys, byte by byte from the lowest, passing over the bytes
    // that every key has alike.
    static void SortByKey(std::vector<Entry>& entries) {
        std::vector<Entry> scratch(entries.size());
        for (int shift = 0; shift < 64; shift += 8) {
            std::array<std::size_t, 257> starts{};
            for (const Entry& e : entries)
                ++starts[((e.key >> shift) & 0xff) + 1];
            if (std::any_of(starts.begin() + 1, starts.end(),
                            [&](std::size_t n) { return n == entries.size(); }))
                continue;
            for (std::size_t b = 1; b < starts.size(); ++b)
                starts[b] += starts[b - 1];
            for (const Entry& e : entries)
                scratch[starts[(e.key >> shift) & 0xff]++] = e;
            entries.swap(scratch);
        }
    }

private:
    std::vector<Entry> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;

    std::size_t Home(std::uint64_t key) const {
        // Every bit of the key mixed into every bit of the slot (the finaliser of MurmurHash3): the
        // keys of one project differ in a few low bits of each half.
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        key *= 0xc4ceb9fe1a85ec53ull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & m_mask;
    }
    void Grow() { Rehash(std::max<std::size_t>(m_slots.size() * 2, 64)); }
    void Rehash(std::size_t capacity) {
        std::vector<Entry> old(capacity);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        m_count = 0;
        for (const Entry& slot : old)
            if (slot.value != nullptr)
                Insert(slot.key, slot.value);
    }
};

// The keys of a diagram being built: while only added, a list (appended in the order they come,
// and sorted when asked), which a sorted list also serves finds from; the flat table is made from it
// on the first find in an unsorted list or the first erase, and kept from then on.
template <class T, class Keys = CSameKey>
class CKeyIndex {
public:
    using Entry = typename CFlatKeyTable<T, Keys>::Entry;

    T* Find(std::uint64_t key) {
        if (!m_tableMade && m_sorted) {
            T* found = Search(key);
            if (found == nullptr && Keys::kEitherWay)
                found = Search(Swapped(key));
            return found;
        }
        MakeTable();
        return m_table.Find(key);
    }
    // The key must not be there yet.
    void Add(std::uint64_t key, T* value) {
        if (m_tableMade) {
            m_table.Insert(key, value);
            return;
        }
        m_sorted = m_sorted && (m_list.empty() || m_list.back().key < key);
        m_list.push_back({key, value});
    }
    void Erase(std::uint64_t key) {
        MakeTable();
        m_table.Erase(key);
    }
    // Takes back the Add just made under the key; cannot fail.
    void UndoAdd(std::uint64_t key) noexcept {
        if (m_tableMade)
            m_table.Erase(key);
        else if (!m_list.empty() && m_list.back().key == key)
            m_list.pop_back();
    }
    void Clear() {
        m_table.Clear();
        m_list.clear();
        m_tableMade = false;
        m_sorted = true;
    }
    // Every entry in the order of the keys; finds are served from this list afterwards.
    const std::vector<Entry>& Sorted() {
        if (m_tableMade) {
            m_list = m_table.SortedEntries();
            m_table.Clear();
            m_tableMade = false;
        } else if (!m_sorted) {
            CFlatKeyTable<T, Keys>::SortByKey(m_list);
        }
        m_sorted = true;
        return m_list;
    }

private:
    std::vector<Entry> m_list;
    bool m_sorted = true;
    bool m_tableMade = false;
    CFlatKeyTable<T, Keys> m_table;

    static std::uint64_t Swapped(std::uint64_t key) { return (key << 32) | (key >> 32); }
    T* Search(std::uint64_t key) const {
        auto it = std::lower_bound(m_list.begin(), m_list.end(), key,
                                   [](const Entry& e, std::uint64_t k) { return e.key < k; });
        return it != m_list.end() && it->key == key ? it->value : nullptr;
    }
    void MakeTable() {
        if (m_tableMade)
            return;
        m_table.Reserve(m_list.size());
        for (const Entry& e : m_list)
            m_table.Insert(e.key, e.value);
        m_list.clear();
        m_list.shrink_to_fit();
        m_tableMade = true;
    }
};

// A connection's key as one number that compares as the key does: source first, then target.
inline std::uint64_t PackConnDesc(const CConnDesc& key) {
    return (static_cast<std::uint64_t>(key.m_from) << 32) | key.m_to;
}

inline CConnDesc UnpackConnDesc(std::uint64_t packed) {
    return {static_cast<DWORD>(packed >> 32), static_cast<DWORD>(packed & 0xffffffffu)};
}

inline std::uint64_t PackAddress(const void* item) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
}
