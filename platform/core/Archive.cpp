/*
 * Moves values, strings, counts and object graphs between memory and a CFile through one buffer,
 * in one direction fixed at construction. Small items are copied straight to or from the buffer;
 * what does not fit, or is not allowed, goes to the slow paths, which flush, refill or throw.
 * Objects and classes share one numbering, in order of first appearance, and a repeat is written
 * as its number. Reader and writer must therefore add entries in the same order: class first, then
 * object, then whatever the object's Serialize brings. A storing archive needs Close, or its
 * destructor, for the last bytes to reach the file.
 */
#include "platform/core/Archive.h"

#include "platform/core/CodePage.h"

#include <bit>
#include <cstring>
#include <iterator>

// Put, Get, the string prefixes and SerializeValues all copy memory unchanged, so the byte order
// of the machine is the byte order of the file.
static_assert(std::endian::native == std::endian::little, "the archive copies values in host order");

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// Each nested object adds stack frames through ReadObjectImpl and its Serialize; the limit stops a
// deeply nested file before the stack runs out.
constexpr int kMaxNesting = 2000;
// Indices stay below the top bit, which the long form uses to mark a class.
constexpr DWORD kMaxIndex = 0x7FFFFFFE;

constexpr WORD kNullTag = 0x0000;
constexpr WORD kBigTag = 0x7FFF;      // a DWORD index follows
constexpr WORD kNewClassTag = 0xFFFF; // the class itself follows
// Used only for indices below 0x7FFF: that one would give 0xFFFF, the tag of a new class.
constexpr WORD kClassTag = 0x8000;    // WORD form of a class back reference
constexpr DWORD kBigClassTag = 0x80000000;

constexpr WORD kWideStringTag = 0xFFFE;

// The length prefix of a string; a wide marker before it switches to 16-bit units (once only).
std::uint64_t ReadStringLength(CArchive& ar, bool& wide) {
    // The bytes 05 mean five characters; FF 2C 01 mean 300; FF FE FF 05 mean five 16-bit units,
    // the marker sending the loop round for the real length. A second marker is refused.
    for (;;) {
        BYTE b;
        ar >> b;
        if (b < 0xFF)
            return b;
        WORD w;
        ar >> w;
        if (w == kWideStringTag) {
            if (wide)
                throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
            wide = true;
            continue;
        }
        if (w < 0xFFFF)
            return w;
        DWORD d;
        ar >> d;
        return d;
    }
}

} // namespace

CArchive::CArchive(CFile* pFile, Mode mode) : m_pFile(pFile), m_mode(mode) {
    if (pFile == nullptr)
        throw CArchiveException(CArchiveException::genericException);
    if (mode == load) {
        // Loading starts where the file stands now. With a length of 1000 and a position of 200,
        // 800 bytes are left, the buffer gets 800 bytes and the map room for 26 entries.
        std::uint64_t length = pFile->GetLength();
        std::uint64_t position = pFile->GetPosition();
        m_fileLeft = length > position ? length - position : 0;
        // A small file needs no large read-ahead.
        m_buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, m_fileLeft)));
        // Room for the objects a file of this size usually holds (a machine's stored object takes
        // some forty bytes); the map grows geometrically past that.
        m_loadMap.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(m_fileLeft / 32, 1u << 20)) + 1);
        m_loadMap.emplace_back(); // index 0: null
    } else {
        m_buffer.resize(kBufferSize);
    }
}

// A failure is swallowed here, since a destructor must not throw; a caller that wants the
// exception has to call Close first.
CArchive::~CArchive() {
    if (IsStoring() && !m_closed) {
        try {
            Flush();
        } catch (...) {
            // A failed write poisons a safe file, so its commit reports the failure.
        }
    }
}

std::uint64_t CArchive::BytesLeft() const {
    // Counts the bytes read ahead as well as those still in the file. The load methods hold
    // lengths and counts from the file against it before they allocate.
    return IsLoading() ? (m_bufferEnd - m_bufferPos) + m_fileLeft : 0;
}

void CArchive::Fail(int cause) const {
    throw CArchiveException(cause, m_pFile->GetFilePath());
}

// --- raw bytes ---

template <class T> inline void CArchive::Put(T value) {
    // The buffer position serves both directions, so the room alone does not show that writing is
    // allowed; the mode test sends a loading archive to WriteSlow, which throws.
    if (sizeof value <= m_buffer.size() - m_bufferPos && m_mode == store) {
        std::memcpy(m_buffer.data() + m_bufferPos, &value, sizeof value);
        m_bufferPos += sizeof value;
    } else {
        WriteSlow(&value, sizeof value);
    }
}

template <class T> inline T CArchive::Get() {
    T value;
    // While storing, the buffer end says nothing about readable bytes; the mode test sends such a
    // call to ReadSlow, which throws.
    if (sizeof value <= m_bufferEnd - m_bufferPos && m_mode == load) {
        std::memcpy(&value, m_buffer.data() + m_bufferPos, sizeof value);
        m_bufferPos += sizeof value;
    } else {
        ReadSlow(&value, sizeof value);
    }
    return value;
}

void CArchive::Write(const void* data, std::size_t size) {
    // An empty write takes the slow path too, so that a wrong mode or a closed archive is still
    // reported.
    if (size <= m_buffer.size() - m_bufferPos && m_mode == store && size > 0) {
        std::memcpy(m_buffer.data() + m_bufferPos, data, size);
        m_bufferPos += size;
    } else {
        WriteSlow(data, size);
    }
}

void CArchive::WriteSlow(const void* data, std::size_t size) {
    if (m_mode != store)
        Fail(CArchiveException::readOnly);
    if (m_closed)
        Fail(CArchiveException::genericException);
    if (size == 0)
        return;
    if (size <= m_buffer.size() - m_bufferPos) {
        std::memcpy(m_buffer.data() + m_bufferPos, data, size);
        m_bufferPos += size;
        return;
    }
    // The buffered bytes must go out first to keep the file in order. A block at least as large as
    // the buffer then goes straight to the file; a smaller one starts the new buffer.
    Flush();
    if (size >= m_buffer.size()) {
        m_pFile->Write(data, size);
    } else {
        std::memcpy(m_buffer.data(), data, size);
        m_bufferPos = size;
    }
}

void CArchive::Read(void* data, std::size_t size) {
    if (size <= m_bufferEnd - m_bufferPos && m_mode == load) {
        if (size > 0)
            std::memcpy(data, m_buffer.data() + m_bufferPos, size);
        m_bufferPos += size;
    } else {
        ReadSlow(data, size);
    }
}

void CArchive::ReadSlow(void* data, std::size_t size) {
    if (m_mode != load)
        Fail(CArchiveException::writeOnly);
    if (m_closed)
        Fail(CArchiveException::genericException);
    // Tested before anything is consumed, so a request that is too large leaves the position where
    // it was.
    if (size > BytesLeft())
        Fail(CArchiveException::endOfFile);
    auto* out = static_cast<std::uint8_t*>(data);
    std::size_t buffered = m_bufferEnd - m_bufferPos;
    if (buffered > 0)
        std::memcpy(out, m_buffer.data() + m_bufferPos, buffered);
    out += buffered;
    size -= buffered;
    // The buffered part has been handed out, so the buffer counts as empty for either way below.
    // With 10 bytes buffered and 100 wanted, 90 remain; Fill reads ahead and the position ends at
    // 90.
    m_bufferPos = m_bufferEnd = 0;
    // A remainder as large as the buffer or larger is read directly into the caller's memory,
    // without a second copy.
    if (size >= m_buffer.size()) {
        std::size_t n = m_pFile->Read(out, size);
        m_fileLeft = n < size ? 0 : m_fileLeft - n;
        if (n < size)
            Fail(CArchiveException::endOfFile);
        return;
    }
    Fill(size);
    std::memcpy(out, m_buffer.data(), size);
    m_bufferPos = size;
}

// Reads ahead after the bytes still buffered until at least size bytes are there.
void CArchive::Fill(std::size_t size) {
    std::size_t kept = m_bufferEnd - m_bufferPos;
    if (kept > 0 && m_bufferPos > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_bufferPos, kept);
    m_bufferPos = 0;
    m_bufferEnd = kept;
    // Limited to the free room and to what the file has left. The size asked for must therefore
    // fit in the buffer, which ReadSlow ensures by taking larger reads itself.
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(m_buffer.size() - kept, m_fileLeft));
    std::size_t n = want > 0 ? m_pFile->Read(m_buffer.data() + kept, want) : 0;
    m_bufferEnd += n;
    // A file shorter than it claimed ends here.
    m_fileLeft = n < want ? 0 : m_fileLeft - n;
    if (m_bufferEnd < size)
        Fail(CArchiveException::endOfFile);
}

void CArchive::Flush() {
    if (!IsStoring() || m_bufferPos == 0)
        return;
    // The position is reset before the write, so if the write throws, a later Flush, such as the
    // destructor's, does not send the same bytes again.
    std::size_t pending = m_bufferPos;
    m_bufferPos = 0;
    m_pFile->Write(m_buffer.data(), pending);
}

void CArchive::Close() {
    if (m_closed)
        return;
    // If this throws, the archive is not marked closed, but its buffer already counts as empty.
    Flush();
    m_closed = true;
    // Later reads and writes take the slow path, which refuses them.
    m_buffer.clear();
    m_bufferPos = m_bufferEnd = 0;
}

// --- plain values ---

CArchive& CArchive::operator<<(bool v) {
    // Stored as one byte, independent of the compiler's size of bool; when loading, any value but
    // 0 reads as true.
    return *this << static_cast<BYTE>(v ? 1 : 0);
}
CArchive& CArchive::operator<<(char v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(std::int8_t v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(std::uint8_t v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(std::int16_t v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(std::uint16_t v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(std::int32_t v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(std::uint32_t v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(std::int64_t v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(std::uint64_t v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(float v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(double v) {
    return Put(v), *this;
}
CArchive& CArchive::operator<<(const CPoint& v) {
    return *this << v.x << v.y;
}
CArchive& CArchive::operator<<(const CSize& v) {
    return *this << v.cx << v.cy;
}
CArchive& CArchive::operator<<(const CRect& v) {
    return *this << v.left << v.top << v.right << v.bottom;
}

CArchive& CArchive::operator>>(bool& v) {
    return v = Get<BYTE>() != 0, *this;
}
CArchive& CArchive::operator>>(char& v) {
    return v = Get<char>(), *this;
}
CArchive& CArchive::operator>>(std::int8_t& v) {
    return v = Get<std::int8_t>(), *this;
}
CArchive& CArchive::operator>>(std::uint8_t& v) {
    return v = Get<std::uint8_t>(), *this;
}
CArchive& CArchive::operator>>(std::int16_t& v) {
    return v = Get<std::int16_t>(), *this;
}
CArchive& CArchive::operator>>(std::uint16_t& v) {
    return v = Get<std::uint16_t>(), *this;
}
CArchive& CArchive::operator>>(std::int32_t& v) {
    return v = Get<std::int32_t>(), *this;
}
CArchive& CArchive::operator>>(std::uint32_t& v) {
    return v = Get<std::uint32_t>(), *this;
}
CArchive& CArchive::operator>>(std::int64_t& v) {
    return v = Get<std::int64_t>(), *this;
}
CArchive& CArchive::operator>>(std::uint64_t& v) {
    return v = Get<std::uint64_t>(), *this;
}
CArchive& CArchive::operator>>(float& v) {
    return v = Get<float>(), *this;
}
CArchive& CArchive::operator>>(double& v) {
    return v = Get<double>(), *this;
}
CArchive& CArchive::operator>>(CPoint& v) {
    return *this >> v.x >> v.y;
}
CArchive& CArchive::operator>>(CSize& v) {
    return *this >> v.cx >> v.cy;
}
CArchive& CArchive::operator>>(CRect& v) {
    return *this >> v.left >> v.top >> v.right >> v.bottom;
}

// --- strings ---

CArchive& CArchive::operator<<(const std::string& v) {
    const std::size_t length = v.size();
    BYTE prefix[7];
    std::size_t prefixSize;
    // The prefix takes 1, 3 or 7 bytes. 65534 already needs the longest form, because 0xFFFE in
    // the WORD is the marker for 16-bit units: it is written as FF FF FF, then the DWORD.
    if (length < 0xFF) {
        prefix[0] = static_cast<BYTE>(length);
        prefixSize = 1;
    } else if (length < 0xFFFE) {
        prefix[0] = 0xFF;
        WORD w = static_cast<WORD>(length);
        std::memcpy(prefix + 1, &w, 2);
        prefixSize = 3;
    } else if (length < 0xFFFFFFFF) {
        prefix[0] = prefix[1] = prefix[2] = 0xFF;
        DWORD d = static_cast<DWORD>(length);
        std::memcpy(prefix + 3, &d, 4);
        prefixSize = 7;
    } else {
        Fail(CArchiveException::genericException); // beyond what the format can say
    }
    Write(prefix, prefixSize);
    Write(v.data(), length);
    return *this;
}

CArchive& CArchive::operator>>(std::string& v) {
    bool wide = false;
    // For wide strings the length counts 16-bit units, not bytes. It is held in 64 bits, so
    // doubling it below cannot overflow.
    std::uint64_t length = ReadStringLength(*this, wide);
    // Checked before anything is allocated, so a forged length cannot exhaust memory.
    if ((wide ? length * 2 : length) > BytesLeft())
        Fail(CArchiveException::endOfFile);
    if (!wide) {
        v.resize(static_cast<std::size_t>(length));
        Read(v.data(), v.size());
        return *this;
    }
    // UTF-16 into the code page of the model's texts; only what it lacks becomes '?'.
    std::vector<std::uint16_t> units(static_cast<std::size_t>(length));
    Read(units.data(), units.size() * sizeof(std::uint16_t));
    v = CodePageFromUtf16(units.data(), units.size());
    return *this;
}

// --- counts ---

void CArchive::WriteCount(std::size_t count) {
    // 0xFFFF in the WORD announces a DWORD, so 65534 takes two bytes, while 65535 takes six.
    if (count < 0xFFFF) {
        Put(static_cast<WORD>(count));
        return;
    }
    if (count > 0xFFFFFFFF)
        Fail(CArchiveException::genericException);
    Put(WORD{0xFFFF});
    Put(static_cast<DWORD>(count));
}

std::size_t CArchive::ReadCount(std::size_t minElementSize) {
    std::uint64_t count = Get<WORD>();
    if (count == 0xFFFF)
        count = Get<DWORD>();
    // minElementSize is the fewest bytes one element can take in the file: with 100 bytes left and
    // a minimum of 4, a count above 25 is refused. Dividing instead of multiplying avoids an
    // overflow, and a minimum of 0 is treated as 1.
    if (count > BytesLeft() / std::max<std::size_t>(minElementSize, 1))
        Fail(CArchiveException::endOfFile);
    return static_cast<std::size_t>(count);
}

// --- objects ---

void CArchive::WriteClass(const CRuntimeClass* pClass) {
    // Room is made before the probe, since growing the table afterwards would make the slot
    // invalid for the insertion at the end.
    m_storeMap.Reserve(1);
    std::size_t slot = m_storeMap.Probe(pClass);
    if (DWORD index = m_storeMap.IndexAt(slot); index != 0) {
        // The first class of an archive has index 1 and is referred to as 0x8001. From 0x7FFF on,
        // the tag kBigTag and a DWORD with the top bit set are used.
        if (index < kBigTag) {
            Put(static_cast<WORD>(kClassTag | index));
        } else {
            Put(kBigTag);
            Put(kBigClassTag | index);
        }
        return;
    }
    std::size_t nameLength = std::strlen(pClass->m_lpszClassName);
    if (nameLength > 0xFFFF || m_nextIndex > kMaxIndex)
        Fail(CArchiveException::genericException);
    // ReadObjectImpl reads the same sequence: tag, schema, length of the name, name without a
    // terminating zero.
    Put(kNewClassTag);
    Put(pClass->m_wSchema);
    Put(static_cast<WORD>(nameLength));
    Write(pClass->m_lpszClassName, nameLength);
    m_storeMap.InsertAt(slot, pClass, m_nextIndex++);
}

void CArchive::ReserveObjects(std::size_t count) {
    // Each may bring its class; bounded so that a list of repeats cannot reserve without limit.
    m_storeMap.Reserve(std::min<std::size_t>(count, 1u << 24) + 1);
}

void CArchive::WriteObject(const CObject* pObject) {
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (pObject == nullptr) {
        Put(kNullTag);
        return;
    }
    // Room for the object and its class, so that the object's slot survives the class's insertion.
    m_storeMap.Reserve(2);
    std::size_t slot = m_storeMap.Probe(pObject);
    // An object met before is written as its number only. This keeps shared objects shared after
    // loading and ends cycles.
    if (DWORD index = m_storeMap.IndexAt(slot); index != 0) {
        if (index < kBigTag) {
            Put(static_cast<WORD>(index));
        } else {
            Put(kBigTag);
            Put(index);
        }
        return;
    }
    const CRuntimeClass* pClass = pObject->GetRuntimeClass();
    // Storing an object whose class cannot be stored is a programming error.
    if (pClass->m_wSchema == 0xFFFF)
        Fail(CArchiveException::genericException);
    // The class takes its number before the object does. In a new archive the first object writes
    // its class as 1 and itself as 2; a second one of that class writes 0x8001 and becomes 3.
    WriteClass(pClass);
    if (m_nextIndex > kMaxIndex)
        Fail(CArchiveException::genericException);
    // Entered before Serialize runs, so that a reference back to this object from inside it finds
    // the number instead of storing it again without end.
    m_storeMap.InsertAt(slot, pObject, m_nextIndex++);
    const_cast<CObject*>(pObject)->Serialize(*this);
}

// Reads a tag and gives null, an object loaded earlier, or a new one created from its class and
// filled by Serialize. With mustBeNew an earlier object is refused, while null is still accepted.
CObject* CArchive::ReadObjectImpl(const CRuntimeClass* pClass, bool mustBeNew) {
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    if (pClass == nullptr)
        pClass = RUNTIME_CLASS(CObject);

    const CRuntimeClass* pObjectClass = nullptr;
    UINT schema = 0;
    WORD tag = Get<WORD>();
    if (tag == kNewClassTag) {
        WORD storedSchema = Get<WORD>();
        WORD nameLength = Get<WORD>();
        if (nameLength > BytesLeft())
            Fail(CArchiveException::endOfFile);
        std::string name(nameLength, '\0');
        Read(name.data(), name.size());
        pObjectClass = CRuntimeClass::FromName(name);
        // A class without a create function cannot be made from a file, so it is refused like an
        // unknown name.
        if (pObjectClass == nullptr || pObjectClass->m_pfnCreateObject == nullptr)
            Fail(CArchiveException::badClass);
        // Only a versionable class accepts another schema than its current one.
        if (storedSchema != pObjectClass->m_wSchema && !pObjectClass->m_bVersionable)
            Fail(CArchiveException::badSchema);
        if (!pObjectClass->IsDerivedFrom(pClass))
            Fail(CArchiveException::badClass);
        // The class takes the next index here, before its object, to match WriteClass. The stored
        // schema is kept with it for later objects that name the class by index.
        LoadEntry& entry = m_loadMap.emplace_back();
        entry.pClass = pObjectClass;
        entry.schema = storedSchema;
        schema = storedSchema;
    } else {
        DWORD index;
        bool isClass;
        // The long form must be recognised first: 0x7FFF has no class bit and would otherwise pass
        // for an object's index.
        if (tag == kBigTag) {
            DWORD big = Get<DWORD>();
            isClass = (big & kBigClassTag) != 0;
            index = big & ~kBigClassTag;
        } else {
            isClass = (tag & kClassTag) != 0;
            index = tag & ~kClassTag;
        }
        if (!isClass) {
            if (index == 0)
                return nullptr;
            // An index must name an object that is present: a class entry, a number not yet given
            // out and an object whose loading failed are all refused.
            if (index >= m_loadMap.size() || m_loadMap[index].pClass != nullptr ||
                m_loadMap[index].pObject == nullptr || mustBeNew)
                Fail(CArchiveException::badIndex);
            CObject* pObject = m_loadMap[index].pObject;
            if (!pObject->IsKindOf(pClass))
                Fail(CArchiveException::badClass);
            return pObject;
        }
        if (index >= m_loadMap.size() || m_loadMap[index].pClass == nullptr)
            Fail(CArchiveException::badIndex);
        pObjectClass = m_loadMap[index].pClass;
        schema = m_loadMap[index].schema;
        // Checked again for each reference, because the same class may be asked for here under a
        // different base.
        if (!pObjectClass->IsDerivedFrom(pClass))
            Fail(CArchiveException::badClass);
    }

    // Tested before the object is created, so nothing has to be undone when the limit is reached.
    if (m_depth >= kMaxNesting)
        Fail(CArchiveException::genericException);
    std::unique_ptr<CObject> pObject(pObjectClass->CreateObject());
    if (!pObject)
        Fail(CArchiveException::badClass);
    // The object is entered before its contents are read, so that references inside it resolve.
    // The slot is kept as an index because nested objects may make the map reallocate.
    std::size_t slot = m_loadMap.size();
    m_loadMap.emplace_back().pObject = pObject.get();

    // Nested objects set their own schema; the outer one is put back afterwards, so that the rest
    // of the outer Serialize still sees the schema of its own class.
    UINT outerSchema = m_loadSchema;
    m_loadSchema = schema;
    ++m_depth;
    try {
        pObject->Serialize(*this);
    } catch (...) {
        --m_depth;
        m_loadSchema = outerSchema;
        m_loadMap[slot].pObject = nullptr; // it is deleted now: nothing may refer to it
        throw;
    }
    --m_depth;
    m_loadSchema = outerSchema;
    // From here the caller holds the object; the map keeps only a plain pointer for later
    // references.
    return pObject.release();
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClass) {
    return ReadObjectImpl(pClass, false);
}

// A reference to an earlier object would give it a second owner and a second deletion; passing
// true makes such a file fail instead.
std::unique_ptr<CObject> CArchive::ReadOwnedObject(const CRuntimeClass* pClass) {
    return std::unique_ptr<CObject>(ReadObjectImpl(pClass, true));
}

// --- collections ---

namespace {
template <class T> void SerializeValues(CArchive& ar, std::vector<T>& items) {
    if (ar.IsStoring()) {
        ar.WriteCount(items.size());
        ar.Write(items.data(), items.size() * sizeof(T));
        return;
    }
    // Read into a separate vector, so items keeps its old contents if the reading throws.
    // ReadCount has already checked that all elements fit in the remaining bytes, so the
    // allocation is bounded by the file.
    std::vector<T> loaded(ar.ReadCount(sizeof(T)));
    ar.Read(loaded.data(), loaded.size() * sizeof(T));
    items = std::move(loaded);
}
} // namespace

void CArchive::SerializeDWords(std::vector<DWORD>& items) {
    SerializeValues(*this, items);
}
void CArchive::SerializeWords(std::vector<WORD>& items) {
    SerializeValues(*this, items);
}
void CArchive::SerializeBytes(std::vector<BYTE>& items) {
    SerializeValues(*this, items);
}

void CArchive::SerializeStrings(std::vector<std::string>& items) {
    if (IsStoring()) {
        WriteCount(items.size());
        for (const auto& s : items)
            *this << s;
        return;
    }
    // An empty string still takes its length byte, hence at least one byte for each element.
    std::size_t n = ReadCount(1);
    std::vector<std::string> loaded;
    loaded.reserve(std::min<std::size_t>(n, 4096)); // grows with what is really read
    for (std::size_t i = 0; i < n; ++i) {
        std::string s;
        *this >> s;
        loaded.push_back(std::move(s));
    }
    items = std::move(loaded);
}

void CArchive::SerializeStringMap(std::map<std::string, std::string>& items) {
    if (IsStoring()) {
        WriteCount(items.size());
        for (const auto& [key, value] : items)
            *this << key << value;
        return;
    }
    // Each entry holds two strings and so takes at least two bytes.
    std::size_t n = ReadCount(2);
    std::map<std::string, std::string> loaded;
    for (std::size_t i = 0; i < n; ++i) {
        std::string key, value;
        *this >> key >> value;
        // If a key occurs twice in the file, the later value stays.
        loaded.insert_or_assign(std::move(key), std::move(value));
    }
    items = std::move(loaded);
}
