#pragma once
// The archive: the framework's binary encoding of values, strings, counts, objects and collections,
// over any CFile. One archive is either storing or loading. Every read checks the bytes left, so a
// cut or hostile file ends in CArchiveException and never in a large allocation.

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/Object.h"
#include "platform/core/PointerIndexMap.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* pFile, Mode mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_pFile; }
    // The full path of the archive's file (empty for a file in memory).
    const std::string& GetFilePath() const { return m_pFile->GetFilePath(); }
    // Bytes of the file not yet read (loading only).
    std::uint64_t BytesLeft() const;

    // The document being stored or loaded, for records that need it.
    CDocument* m_pDocument = nullptr;

    // Plain values, little-endian in their own width.
    CArchive& operator<<(bool v);
    CArchive& operator<<(char v);
    CArchive& operator<<(std::int8_t v);
    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int32_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(std::int64_t v);
    CArchive& operator<<(std::uint64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CPoint& v);
    CArchive& operator<<(const CSize& v);
    CArchive& operator<<(const CRect& v);
    CArchive& operator<<(const std::string& v); // 8-bit string with its length prefix
    CArchive& operator<<(const char* v) { return *this << std::string(v != nullptr ? v : ""); }

    CArchive& operator>>(bool& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(std::int8_t& v);
    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(std::int64_t& v);
    CArchive& operator>>(std::uint64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CPoint& v);
    CArchive& operator>>(CSize& v);
    CArchive& operator>>(CRect& v);
    CArchive& operator>>(std::string& v); // also reads the wide form, converted to 8 bits

    // Raw bytes; Read throws endOfFile when fewer are left.
    void Write(const void* data, std::size_t size);
    void Read(void* data, std::size_t size);

    // Element counts of collections: WORD, or WORD 0xFFFF and DWORD.
    void WriteCount(std::size_t count);
    // The count read; refused (endOfFile) when it exceeds the bytes left divided by minElementSize.
    std::size_t ReadCount(std::size_t minElementSize = 1);

    // Objects with their class tags and back references. Null is written as WORD 0.
    void WriteObject(const CObject* pObject);
    // MFC semantics: an object read for the first time is created and becomes the caller's; a back
    // reference gives the object read before. The object must be of pClass or derived from it
    // (else badClass). If the object's own record throws, the new object is deleted.
    CObject* ReadObject(const CRuntimeClass* pClass);
    // The next object must be a new one (or null) and becomes the caller's; a back reference here
    // would give one object two owners and is refused as badIndex.
    std::unique_ptr<CObject> ReadOwnedObject(const CRuntimeClass* pClass);
    template <class T> std::unique_ptr<T> ReadOwned() {
        return std::unique_ptr<T>(static_cast<T*>(ReadOwnedObject(T::GetThisClass()).release()));
    }
    template <class T> T* ReadRef() { return static_cast<T*>(ReadObject(T::GetThisClass())); }

    // A record "without class tag": only the object's own Serialize.
    void SerializeUntagged(CObject& object) { object.Serialize(*this); }

    // The schema read for the object being loaded (for classes with a versionable schema).
    UINT GetObjectSchema() const { return m_loadSchema; }

    // Collection records. Object lists own their elements.
    template <class T> void SerializeObjects(std::vector<std::unique_ptr<T>>& items) {
        if (IsStoring()) {
            WriteCount(items.size());
            ReserveObjects(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Looking an object up is a cache miss in a large archive: start it early.
                if (i + kPrefetchAhead < items.size())
                    m_storeMap.Prefetch(items[i + kPrefetchAhead].get());
                WriteObject(items[i].get());
            }
        } else {
            std::vector<std::unique_ptr<T>> loaded;
            std::size_t n = ReadCount(2);
            loaded.reserve(n); // bounded by the bytes left
            for (std::size_t i = 0; i < n; ++i)
                loaded.push_back(ReadOwned<T>());
            items = std::move(loaded);
        }
    }
    void SerializeDWords(std::vector<DWORD>& items);
    void SerializeWords(std::vector<WORD>& items);
    void SerializeBytes(std::vector<BYTE>& items);
    void SerializeStrings(std::vector<std::string>& items);
    void SerializeStringMap(std::map<std::string, std::string>& items);
    template <class T> void SerializeObjectMap(std::map<std::string, std::unique_ptr<T>>& items) {
        if (IsStoring()) {
            WriteCount(items.size());
            for (const auto& [key, value] : items) {
                *this << key;
                WriteObject(value.get());
            }
        } else {
            std::map<std::string, std::unique_ptr<T>> loaded;
            std::size_t n = ReadCount(3);
            for (std::size_t i = 0; i < n; ++i) {
                std::string key;
                *this >> key;
                loaded[key] = ReadOwned<T>();
            }
            items = std::move(loaded);
        }
    }

    // Writes what is buffered to the file.
    void Flush();
    void Close();

private:
    static constexpr std::size_t kPrefetchAhead = 8;
    void ReserveObjects(std::size_t count);

    CFile* m_pFile;
    Mode m_mode;
    UINT m_loadSchema = 0xFFFF;
    std::vector<std::uint8_t> m_buffer; // store: pending bytes; load: read-ahead
    std::size_t m_bufferPos = 0;        // store: bytes pending; load: next byte to read
    std::size_t m_bufferEnd = 0;        // load: end of the bytes read ahead
    std::uint64_t m_fileLeft = 0;
    bool m_closed = false;
    // Objects being read inside each other; bounded so that a hostile file cannot exhaust the stack.
    int m_depth = 0;

    // store: map of classes and objects to their indexes; load: index to class or object.
    CPointerIndexMap m_storeMap;
    struct LoadEntry {
        const CRuntimeClass* pClass = nullptr; // set for a class, null for an object
        union {
            CObject* pObject = nullptr; // an object; null once its record failed
            UINT schema;                // a class: the schema stored with it
        };
    };
    std::vector<LoadEntry> m_loadMap; // index 0 is null
    DWORD m_nextIndex = 1;

    // The fast paths of Write and Read, for the fixed-size values of this file.
    template <class T> void Put(T value);
    template <class T> T Get();
    void WriteSlow(const void* data, std::size_t size);
    void ReadSlow(void* data, std::size_t size);
    void Fill(std::size_t size);
    CObject* ReadObjectImpl(const CRuntimeClass* pClass, bool mustBeNew);
    void WriteClass(const CRuntimeClass* pClass);
    [[noreturn]] void Fail(int cause) const;
};

template <class T> CArchive& operator<<(CArchive& ar, const std::unique_ptr<T>& p) {
    ar.WriteObject(p.get());
    return ar;
}
