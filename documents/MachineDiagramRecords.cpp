// The records of the machine diagram inside the project file. References are stored in the archive
// form of every reference there (position in the name order), and read back as they are.

#include "documents/MachineDiagramHost.h"
#include "documents/MachineDiagramItems.h"

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"

namespace {

// Two references and two offsets of four bytes each.
constexpr std::size_t kConnRecordSize = 16;

// 0 (no object) and null stay as they are.
DWORD ArchiveForm(DWORD value) {
    const IMachineDiagramHost* host = GetMachineDiagramHost();
    if (host == nullptr || value == 0 || value == CObjRef::kNull)
        return value;
    return host->GetSortedRef(CObjRef(value));
}

void StoreKey(CArchive& ar, const CConnDesc& key) {
    ar << ArchiveForm(key.m_from) << ArchiveForm(key.m_to);
}

void LoadConnRecord(CArchive& ar, CConnDesc& key, int& firstOffset, int& secondOffset) {
    // The offsets are read as 32-bit values, the width they are stored in, and clamped before they
    // reach the route.
    std::int32_t first = 0;
    std::int32_t second = 0;
    ar >> key.m_from >> key.m_to >> first >> second;
    firstOffset = machine_diagram::ClampCoord(first);
    secondOffset = machine_diagram::ClampCoord(second);
}

} // namespace

void CVfsmConn::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The key is refreshed from the end boxes and kept in its live form; StoreKey converts
        // just the values it writes.
        m_key = GetDesc();
        StoreKey(ar, m_key);
        ar << static_cast<std::int32_t>(m_nFirstOffset) << static_cast<std::int32_t>(m_nSecondOffset);
        return;
    }
    LoadConnRecord(ar, m_key, m_nFirstOffset, m_nSecondOffset);
}

void CGraphVfsm::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_outgoing.size());
        for (CVfsmConn* conn : m_outgoing)
            conn->Serialize(ar);
        const CObjRef ref = GetRef();
        ar << m_rect << ArchiveForm(ref.GetValue());
        return;
    }
    DWORD count = 0;
    ar >> count;
    // Checked before any memory is reserved, so a damaged count cannot ask for a huge array. With
    // 8000 bytes left, at most 500 records fit and a count of 1000 throws. Dividing avoids the
    // overflow that count times 16 could have.
    if (count > ar.BytesLeft() / kConnRecordSize)
        throw CArchiveException(CArchiveException::endOfFile);
    m_storedConns.reserve(m_storedConns.size() + count);
    for (DWORD i = 0; i < count; ++i) {
        CStoredConn conn;
        LoadConnRecord(ar, conn.m_key, conn.m_nFirstOffset, conn.m_nSecondOffset);
        // Loading gathers records and makes no connections; m_outgoing stays as it was.
        m_storedConns.push_back(conn);
    }
    ar >> m_rect >> m_storedRef;
    // The file may hold reversed or far-off sides, and the port arithmetic relies on the limited
    // range.
    m_rect = machine_diagram::NormalisedRect(m_rect);
}

void CVfsmLabel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_storedKey = m_key;
        StoreKey(ar, m_storedKey);
        ar << m_rect << static_cast<std::int32_t>(m_nReserved) << static_cast<DWORD>(0);
        return;
    }
    std::int32_t reserved = 0;
    DWORD ignored = 0;
    // The last value is not used but must be read, so that the archive stands at the next record.
    // The key goes to m_storedKey, and m_key is left alone.
    ar >> m_storedKey.m_from >> m_storedKey.m_to >> m_rect >> reserved >> ignored;
    m_rect = machine_diagram::NormalisedRect(m_rect);
    m_nReserved = reserved;
}
