/*
 * Gives the archive tests small classes to store and load, and helpers that build expected or
 * damaged input by hand as byte vectors. The Serialize methods that write something branch on the
 * archive's direction and must read in the order they write, because no field is tagged. The byte
 * helpers put the low byte first and are joined by Concat.
 */
#include "ArchiveTestClasses.h"

namespace archive_test {

IMPLEMENT_STORABLE_CLASS(CTestLeaf, CObject, 0)
IMPLEMENT_STORABLE_CLASS(CTestDerivedLeaf, CTestLeaf, 0)
IMPLEMENT_STORABLE_CLASS(CTestNamed, CObject, 0)
IMPLEMENT_STORABLE_CLASS(CTestNode, CObject, 0)
IMPLEMENT_STORABLE_CLASS(CTestChain, CObject, 0)
IMPLEMENT_VERSIONABLE_CLASS(CTestVersioned, CObject, 3)
IMPLEMENT_STORABLE_CLASS(CTestSchema2, CObject, 2)
IMPLEMENT_RUNTIME_CLASS(CTestNotStorable, CObject)

void CTestLeaf::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

void CTestNamed::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_name;
    else
        ar >> m_name;
}

void CTestNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_name;
        ar.SerializeObjects(m_children);
        ar.WriteObject(m_pRef);
    } else {
        ar >> m_name;
        ar.SerializeObjects(m_children);
        // Any CObject class is accepted here, and the pointer is a plain reference that this node
        // never deletes.
        m_pRef = ar.ReadObject(RUNTIME_CLASS(CObject));
    }
}

void CTestChain::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar.WriteObject(m_next.get());
    else
        m_next = ar.ReadOwned<CTestChain>();
}

void CTestVersioned::Serialize(CArchive& ar) {
    // Nothing is written or read for this class; loading just notes the schema.
    if (ar.IsLoading())
        m_readSchema = ar.GetObjectSchema();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes Le16(unsigned v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

Bytes Le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

Bytes NewClassTag(const std::string& name, unsigned schema) {
    // NewClassTag("AB", 3) gives FF FF 03 00 02 00 41 42. A name longer than 65535 bytes would
    // have its length cut to 16 bits by Le16.
    return Concat({{0xFF, 0xFF}, Le16(schema), Le16(static_cast<unsigned>(name.size())), Text(name)});
}

} // namespace archive_test
