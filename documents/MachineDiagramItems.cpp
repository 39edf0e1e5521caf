/*
 * Keeps the two port arrays of each box in step with the connections they point to. Connections
 * are entered by ConnectTo or AddExternalInput, the arrange methods sort them by the centre of the
 * box at the far end and write the port points into them, and the removal methods detach labels,
 * record keys and delete. A connection between boxes stands in two arrays, its source's outgoing
 * and its target's incoming, so a removal has to clear both. Names and references come through the
 * installed host; without one, names are empty and references null.
 */
#include "documents/MachineDiagramItems.h"

#include "documents/MachineDiagramHost.h"

#include <algorithm>
#include <cstdint>
#include <utility>

IMPLEMENT_STORABLE_CLASS(CGraphVfsm, CObject, 0)

namespace {
IMachineDiagramHost* g_pDiagramHost = nullptr;

// A missing box sorts as if its centre were at x 0.
LONG CentreX(const CGraphVfsm* pBox) {
    return pBox != nullptr ? pBox->m_rect.CenterPoint().x : 0;
}

// The order of a selection sort with a strict comparison (each place takes the first of the
// smallest keys left, swapped into it), computed in n log n: a tournament tree over the places
// finds the first smallest key left, and a swap changes two leaves.
template <class Key> void SelectionSort(std::vector<CVfsmConn*>& conns, Key key) {
    const std::size_t n = conns.size();
    if (n < 2)
        return;
    std::vector<LONG> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = key(conns[i]);
    if (std::is_sorted(keys.begin(), keys.end()))
        return; // every place takes its own
    // A leaf holds its place's key above the place itself, so that the smaller of two leaves is the
    // smaller key, and the earlier place of equal keys; a place taken holds the largest value.
    auto leaf = [&](std::size_t place) {
        // Flipping the sign bit makes unsigned order agree with signed order: -1 becomes
        // 0x7fffffff and 0 becomes 0x80000000.
        const auto ordered = static_cast<std::uint32_t>(keys[place]) ^ 0x80000000u;
        return (static_cast<std::uint64_t>(ordered) << 32) | static_cast<std::uint64_t>(place);
    };
    constexpr std::uint64_t kTaken = ~std::uint64_t{0};
    std::size_t leaves = 1;
    while (leaves < n)
        leaves *= 2;
    // Node 1 is the root and node k has the children 2k and 2k + 1. Five connections get 8 leaves
    // at nodes 8 to 15, the last three of them staying taken.
    std::vector<std::uint64_t> tree(2 * leaves, kTaken);
    auto update = [&](std::size_t node, std::uint64_t value) {
        tree[node] = value;
        for (node /= 2; node >= 1; node /= 2) {
            const std::uint64_t least = std::min(tree[2 * node], tree[2 * node + 1]);
            if (tree[node] == least)
                break; // the nodes above are as they were
            tree[node] = least;
        }
    };
    for (std::size_t i = 0; i < n; ++i)
        tree[leaves + i] = leaf(i);
    for (std::size_t node = leaves - 1; node >= 1; --node)
        tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
    // The last place needs no turn, as one connection is left for it.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto least = static_cast<std::size_t>(tree[1] & 0xffffffffu);
        std::swap(conns[i], conns[least]);
        std::swap(keys[i], keys[least]);
        update(leaves + i, kTaken);
        // The key that stood at place i now stands at place least, so that leaf is built anew.
        // When both are the same place, the leaf must stay taken.
        if (least != i)
            update(leaves + least, leaf(least));
    }
}

// Must run before the connection is deleted: it reads the key from it and makes its label let go
// of the pointer. The arrays and the deletion are left to the caller.
void Detach(CVfsmConn* pConn, std::vector<CConnDesc>* removedKeys) {
    if (removedKeys != nullptr)
        removedKeys->push_back(pConn->GetDesc());
    if (pConn->m_pLabel != nullptr)
        pConn->m_pLabel->SetConn(nullptr);
}

// Compares reference pairs, not pointers, and finds the first match.
std::vector<CVfsmConn*>::iterator FindByKey(std::vector<CVfsmConn*>& conns, const CConnDesc& key) {
    return std::find_if(conns.begin(), conns.end(), [&](CVfsmConn* c) { return c->GetDesc() == key; });
}

} // namespace

LONG machine_diagram::ClampCoord(std::int64_t value) {
    return static_cast<LONG>(std::clamp<std::int64_t>(value, -kCoordLimit, kCoordLimit));
}

CRect machine_diagram::NormalisedRect(const CRect& rect) {
    // Clamping comes before the swap of reversed sides, so a width is at most twice the limit.
    // Left 50 and right 10 become 10 and 50.
    CRect normalised(ClampCoord(rect.left), ClampCoord(rect.top), ClampCoord(rect.right),
                     ClampCoord(rect.bottom));
    normalised.NormalizeRect();
    return normalised;
}

IMachineDiagramHost* GetMachineDiagramHost() {
    return g_pDiagramHost;
}

void SetMachineDiagramHost(IMachineDiagramHost* pHost) {
    g_pDiagramHost = pHost;
}

CConnDesc::CConnDesc(const CGraphVfsm* pFrom, const CGraphVfsm* pTo) {
    auto half = [](const CGraphVfsm* pBox) -> DWORD {
        if (pBox == nullptr)
            return 0;
        const CObjRef ref = pBox->GetRef();
        // A null reference is turned into 0, so a vanished object and a missing box give the same
        // half.
        return ref.IsNull() ? 0 : ref.GetValue();
    };
    m_from = half(pFrom);
    m_to = half(pTo);
}

CGraphVfsm& CGraphVfsm::operator=(const CGraphVfsm& other) {
    if (this == &other)
        return *this;
    CopyFrame(other);
    m_pTypeDict = other.m_pTypeDict;
    m_pElement = other.m_pElement;
    m_storedRef = other.m_storedRef;
    // m_nLoaded itself is not copied, and the records held here stay when the source was not
    // loaded.
    if (other.m_nLoaded)
        m_storedConns = other.m_storedConns;
    return *this;
}

void CGraphVfsm::CopyFrame(const CGraphVfsm& other) {
    m_bSelected = other.m_bSelected;
    m_rect = other.m_rect;
    m_textRect = other.m_rect;
    m_bRounded = other.m_bRounded;
}

std::string CGraphVfsm::GetName() const {
    const IMachineDiagramHost* host = GetMachineDiagramHost();
    return host != nullptr && m_pElement != nullptr ? host->GetElementName(m_pElement) : std::string();
}

std::string CGraphVfsm::GetTypeName() const {
    const IMachineDiagramHost* host = GetMachineDiagramHost();
    return host != nullptr && m_pTypeDict != nullptr ? host->GetTypeName(m_pTypeDict) : std::string();
}

CObjRef CGraphVfsm::GetRef() const {
    const IMachineDiagramHost* host = GetMachineDiagramHost();
    return host != nullptr && m_pElement != nullptr ? host->GetElementRef(m_pElement) : CObjRef();
}

LONG CGraphVfsm::PortX(int index, std::size_t count) const {
    // In 64 bits: many ports on a wide box would overflow the product.
    const std::int64_t width = std::int64_t(m_rect.right) - m_rect.left;
    // The ports split the width into count + 1 equal gaps. A box from 100 to 500 with three ports
    // has them at 200, 300 and 400.
    return static_cast<LONG>(m_rect.left + (std::int64_t(index) + 1) * width / (std::int64_t(count) + 1));
}

CPoint CGraphVfsm::GetOutputPort(int index) const {
    if (m_bIsLabel)
        return {};
    return {PortX(index, m_outgoing.size()), m_rect.bottom + 12};
}

CPoint CGraphVfsm::GetInputPort(int index) const {
    if (m_bIsLabel)
        return {};
    return {PortX(index, m_incoming.size()), m_rect.top - 13};
}

void CGraphVfsm::ConnectTo(CGraphVfsm* pTarget, CVfsmConn* pConn, int) {
    if (m_bIsLabel || pTarget == nullptr || pConn == nullptr)
        return;
    // The connection is entered in both arrays before its points are computed, because PortX
    // divides by the array size. Ports given out earlier are not moved: a first port at half the
    // width stays there, though it belongs at a third once there are two, until the ports are
    // arranged. The caller sets m_pSource and m_pTarget.
    m_outgoing.push_back(pConn);
    pTarget->m_incoming.push_back(pConn);
    pConn->m_start = GetOutputPort(static_cast<int>(m_outgoing.size()) - 1);
    pConn->m_end = pTarget->GetInputPort(static_cast<int>(pTarget->m_incoming.size()) - 1);
}

void CGraphVfsm::AddExternalInput(CVfsmConn* pConn, int) {
    if (m_bIsLabel || pConn == nullptr)
        return;
    m_incoming.push_back(pConn);
    pConn->m_end = GetInputPort(static_cast<int>(m_incoming.size()) - 1);
    pConn->m_start = {pConn->m_end.x, pConn->m_end.y - m_rect.Height()};
}

void CGraphVfsm::ArrangeInputPorts() {
    if (m_bIsLabel)
        return;
    // An external input sorts by this box's own centre, so it falls between sources to the left
    // and sources to the right.
    SelectionSort(m_incoming,
                  [this](const CVfsmConn* c) { return CentreX(c->m_bExternal ? this : c->m_pSource); });
    for (std::size_t i = 0; i < m_incoming.size(); ++i) {
        CVfsmConn* conn = m_incoming[i];
        conn->m_end = GetInputPort(static_cast<int>(i));
        // The stub of an external input is two thirds of the box height, 60 for a box 90 high, in
        // place of the full height AddExternalInput gave it.
        if (conn->m_bExternal)
            conn->m_start = {conn->m_end.x, conn->m_end.y - (2 * m_rect.Height()) / 3};
    }
}

void CGraphVfsm::ArrangeOutputPorts() {
    if (m_bIsLabel)
        return;
    SelectionSort(m_outgoing, [](const CVfsmConn* c) { return CentreX(c->m_pTarget); });
    for (std::size_t i = 0; i < m_outgoing.size(); ++i)
        m_outgoing[i]->m_start = GetOutputPort(static_cast<int>(i));
}

void CGraphVfsm::RelayoutPorts() {
    if (m_bIsLabel)
        return;
    ArrangeOutputPorts();
    ArrangeInputPorts();
    // The order of a neighbour's ports depends on this box's centre, so the facing side of each
    // neighbour is sorted again. Neither loop sorts the array it walks, even for a connection from
    // the box to itself.
    for (CVfsmConn* conn : m_outgoing)
        if (conn->m_pTarget != nullptr)
            conn->m_pTarget->ArrangeInputPorts();
    for (CVfsmConn* conn : m_incoming)
        if (!conn->m_bExternal && conn->m_pSource != nullptr)
            conn->m_pSource->ArrangeOutputPorts();
}

void CGraphVfsm::SetRect(const CRect& rect) {
    MoveRect(rect);
    RelayoutPorts();
}

void CGraphVfsm::MoveRect(const CRect& rect) {
    // The shift is measured against the old rectangle, so this comes before m_rect is replaced.
    m_textRect.OffsetRect(rect.left - m_rect.left, rect.top - m_rect.top);
    m_rect = rect;
}

CRect* CGraphVfsm::GetBoundingRect(CRect* out) const {
    out->UnionRect(m_rect, m_textRect);
    return out;
}

BOOL CGraphVfsm::RemoveSignal(CObjRef signal, std::vector<CConnDesc>* removedKeys, BOOL rearrange) {
    if (m_bIsLabel)
        return FALSE;
    for (std::size_t c = 0; c < m_incoming.size(); ++c) {
        CVfsmConn* conn = m_incoming[c];
        if (!conn->m_bExternal)
            continue;
        for (std::size_t s = 0; s < conn->m_signals.size(); ++s) {
            if (!(conn->m_signals[s] == signal))
                continue;
            // The count decides when the connection goes, so it has to fall with each signal
            // erased. With two commands, dropping one leaves the connection in place and does not
            // by itself give TRUE.
            --conn->m_nCommands;
            conn->m_signals.erase(conn->m_signals.begin() + static_cast<std::ptrdiff_t>(s));
            if (conn->m_nCommands == 0) {
                Detach(conn, removedKeys);
                m_incoming.erase(m_incoming.begin() + static_cast<std::ptrdiff_t>(c));
                delete conn;
                if (rearrange)
                    ArrangeInputPorts();
                return TRUE;
            }
            // The scan goes on at the next index: the signal that moved into this place is not seen.
        }
    }
    return FALSE;
}

// Takes the connection out of the array without deleting it; the caller still has to do that.
void CGraphVfsm::RemoveIncoming(CVfsmConn* pConn, BOOL rearrange) {
    if (m_bIsLabel)
        return;
    auto it = FindByKey(m_incoming, pConn->GetDesc());
    if (it != m_incoming.end())
        m_incoming.erase(it);
    if (rearrange)
        ArrangeInputPorts();
}

// Deletes the connection it finds, so pConn may dangle afterwards. The target's incoming array is
// not touched.
void CGraphVfsm::RemoveOutgoing(CVfsmConn* pConn, std::vector<CConnDesc>* removedKeys, BOOL rearrange) {
    if (m_bIsLabel)
        return;
    auto it = FindByKey(m_outgoing, pConn->GetDesc());
    if (it != m_outgoing.end()) {
        CVfsmConn* found = *it;
        Detach(found, removedKeys);
        m_outgoing.erase(it);
        delete found;
    }
    if (rearrange)
        ArrangeOutputPorts();
}

void CGraphVfsm::RemoveConnections(BOOL keepMachineRefs, std::vector<CConnDesc>* removedKeys,
                                   BOOL rearrange) {
    for (CVfsmConn* conn : m_outgoing) {
        // Goes before the deletion, since the target looks the connection up by its key. A
        // connection from the box to itself leaves m_incoming here and is not met again below.
        if (conn->m_pTarget != nullptr)
            conn->m_pTarget->RemoveIncoming(conn, rearrange);
        Detach(conn, removedKeys);
        delete conn;
    }
    m_outgoing.clear();

    std::vector<CVfsmConn*> stayed;
    for (CVfsmConn* conn : m_incoming) {
        // Commands and shared objects are dropped first, so that the kinds asked for next no
        // longer count them.
        conn->m_nCommands = 0;
        conn->m_nSharedObjects = 0;
        if (conn->GetSignalKinds() != 0 && !conn->m_bExternal && keepMachineRefs) {
            stayed.push_back(conn);
            continue;
        }
        if (conn->m_bExternal) {
            Detach(conn, removedKeys);
            delete conn;
        } else if (conn->m_pSource != nullptr) {
            // The source deletes the connection, which leaves a dangling pointer in m_incoming
            // until the array is replaced after the loop.
            conn->m_pSource->RemoveOutgoing(conn, removedKeys, rearrange);
        }
    }
    m_incoming = std::move(stayed);
}
