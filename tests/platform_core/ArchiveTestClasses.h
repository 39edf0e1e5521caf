#pragma once
// Small stored classes for the archive tests.

#include "platform/core/Archive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace archive_test {

using Bytes = std::vector<std::uint8_t>;

// A value only.
class CTestLeaf : public CObject {
    DECLARE_STORABLE_CLASS(CTestLeaf)
public:
    DWORD m_value = 0;
    void Serialize(CArchive& ar) override;
};

class CTestDerivedLeaf : public CTestLeaf {
    DECLARE_STORABLE_CLASS(CTestDerivedLeaf)
};

// A name only.
class CTestNamed : public CObject {
    DECLARE_STORABLE_CLASS(CTestNamed)
public:
    std::string m_name;
    void Serialize(CArchive& ar) override;
};

// A name, owned children and a reference to another object.
class CTestNode : public CObject {
    DECLARE_STORABLE_CLASS(CTestNode)
public:
    std::string m_name;
    std::vector<std::unique_ptr<CObject>> m_children;
    CObject* m_pRef = nullptr; // not owned
    void Serialize(CArchive& ar) override;
};

// One owned child of the same class, read inside its own record: nesting as deep as the file says.
class CTestChain : public CObject {
    DECLARE_STORABLE_CLASS(CTestChain)
public:
    std::unique_ptr<CTestChain> m_next;
    void Serialize(CArchive& ar) override;
};

// Schema 3, accepting any stored schema; remembers the one it was read with.
class CTestVersioned : public CObject {
    DECLARE_STORABLE_CLASS(CTestVersioned)
public:
    UINT m_readSchema = 0;
    void Serialize(CArchive& ar) override;
};

// Schema 2, strict.
class CTestSchema2 : public CObject {
    DECLARE_STORABLE_CLASS(CTestSchema2)
};

// A run-time class that cannot be stored.
class CTestNotStorable : public CObject {
    DECLARE_RUNTIME_CLASS(CTestNotStorable)
};

// Everything written with fn, as bytes.
template <class Fn> Bytes Store(Fn fn) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return file.Detach();
}

// Reads bytes with fn; returns the bytes left unread.
template <class Fn> std::uint64_t Load(const Bytes& bytes, Fn fn) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    fn(ar);
    return ar.BytesLeft();
}

// The archive exception's cause that loading bytes with fn ends in; -1 when it ends without one.
template <class Fn> int LoadCause(const Bytes& bytes, Fn fn) {
    try {
        Load(bytes, fn);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

Bytes Concat(std::initializer_list<Bytes> parts);
Bytes Text(const std::string& s);
Bytes Le16(unsigned v);
Bytes Le32(std::uint32_t v);
// WORD 0xFFFF, schema, name length, name: the tag of a class not written before.
Bytes NewClassTag(const std::string& name, unsigned schema = 0);

} // namespace archive_test
