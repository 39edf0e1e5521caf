#pragma once
// A reference to an I/O object: the dictionary type id of its type (high word) and its slot in that
// type's dictionary (low word). It stays valid while the object lives, whatever else is renamed or
// removed. 0xFFFFFFFF names no object.

#include "platform/core/Types.h"

class CArchive;

class CObjRef {
public:
    static constexpr DWORD kNull = 0xFFFFFFFF;

    constexpr CObjRef() = default;
    constexpr explicit CObjRef(DWORD value) : m_value(value) {}
    constexpr CObjRef(WORD typeId, WORD slot) : m_value(MakeValue(typeId, slot)) {}

    constexpr WORD GetTypeId() const { return static_cast<WORD>(m_value >> 16); }
    constexpr WORD GetSlot() const { return static_cast<WORD>(m_value & 0xFFFF); }
    constexpr DWORD GetValue() const { return m_value; }

    constexpr void SetValue(DWORD value) { m_value = value; }
    constexpr void Set(WORD typeId, WORD slot) { m_value = MakeValue(typeId, slot); }
    constexpr void SetNull() { m_value = kNull; }
    constexpr BOOL IsNull() const { return m_value == kNull ? TRUE : FALSE; }

    friend constexpr bool operator==(const CObjRef& a, const CObjRef& b) { return a.m_value == b.m_value; }

    // One u32 in an archive, in both directions.
    void Serialize(CArchive& ar);

    static constexpr DWORD MakeValue(WORD typeId, WORD slot) {
        return static_cast<DWORD>(typeId) << 16 | slot;
    }

private:
    DWORD m_value = kNull;
};
