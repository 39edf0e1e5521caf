#pragma once
// The map from a stored object's (or class's) address to its archive index. Open addressing in one
// flat table: storing writes one lookup per object, and a node-based map made that the bottleneck.

#include "platform/core/Types.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPointerIndexMap {
public:
    // The slot of key: the one holding it, or the empty one where it would go.
    std::size_t Probe(const void* key) const {
        std::size_t i = Home(key);
        while (m_slots[i].key != key && m_slots[i].key != nullptr)
            i = (i + 1) & m_mask;
        return i;
    }
    // Starts loading the slot of a key that will be looked up soon.
    void Prefetch(const void* key) const {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[Home(key)]);
    }

    // The index in a slot; 0 (never a stored index) for an empty one.
    DWORD IndexAt(std::size_t slot) const { return m_slots[slot].index; }

    // Room for n more keys, so that slots found by Probe stay valid across n insertions.
    void Reserve(std::size_t n) {
        if (TooFull(m_count + n, m_slots.size()))
            Grow(m_count + n);
    }

    // Adds a key that is not in the map at slot (from Probe) or, if that one was taken since, after it.
    // Needs room reserved; index must not be 0.
    void InsertAt(std::size_t slot, const void* key, DWORD index) {
        while (m_slots[slot].key != nullptr)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = {key, index};
        ++m_count;
    }

    std::size_t Size() const { return m_count; }

private:
    struct Slot {
        const void* key = nullptr;
        DWORD index = 0;
    };

    // Linear probing stays short up to about two thirds full; a larger table costs page faults.
    static bool TooFull(std::size_t count, std::size_t size) { return count * 5 > size * 3; }

    std::size_t Home(const void* key) const {
        // Fibonacci hashing of the address; its low bits are alignment and carry no information.
        auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void Grow(std::size_t needed) {
        std::size_t size = m_slots.empty() ? 256 : m_slots.size();
        while (TooFull(needed, size))
            size *= 2;
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_mask = size - 1;
        m_shift = 64 - std::countr_zero(size);
        for (const Slot& s : old) {
            if (s.key != nullptr) {
                std::size_t i = Home(s.key);
                while (m_slots[i].key != nullptr)
                    i = (i + 1) & m_mask;
                m_slots[i] = s;
            }
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    std::size_t m_mask = 0;
    int m_shift = 64;
};
