/*
 * Keeps one connection of a machine diagram: its two ends, the counts of the reasons it exists
 * for, and the offsets by which its line was shifted. Moving the selection shifts the ends, and
 * GetRoute turns ends and offsets into the points of the line. That call also corrects the stored
 * offsets, so it changes the connection.
 */
#include "documents/MachineDiagramItems.h"

IMPLEMENT_STORABLE_CLASS(CVfsmConn, CObject, 0)

namespace {
constexpr LONG kRouteGap = 45; // distance of a horizontal segment from either end
}

// Carries over key, label and offsets only. Ends, counts and the external flag keep their
// defaults; Clone is the one that copies those, but not the key or the signals.
CVfsmConn::CVfsmConn(const CVfsmConn& other)
    : CObject(), m_key(other.m_key), m_pLabel(other.m_pLabel), m_nFirstOffset(other.m_nFirstOffset),
      m_nSecondOffset(other.m_nSecondOffset) {}

CVfsmConn& CVfsmConn::operator=(const CVfsmConn& other) {
    m_key = other.m_key;
    m_nFirstOffset = other.m_nFirstOffset;
    m_nSecondOffset = other.m_nSecondOffset;
    m_pLabel = other.m_pLabel;
    return *this;
}

CConnDesc CVfsmConn::GetDesc() const {
    return CConnDesc(m_bExternal ? nullptr : m_pSource, m_pTarget);
}

std::unique_ptr<CVfsmConn> CVfsmConn::Clone() const {
    auto copy = std::make_unique<CVfsmConn>();
    copy->m_pSource = m_pSource;
    copy->m_pTarget = m_pTarget;
    copy->m_start = m_start;
    copy->m_end = m_end;
    copy->m_bExternal = m_bExternal;
    copy->m_nCommands = m_nCommands;
    copy->m_nMachineRefs = m_nMachineRefs;
    copy->m_nSharedObjects = m_nSharedObjects;
    copy->m_nFirstOffset = m_nFirstOffset;
    copy->m_nSecondOffset = m_nSecondOffset;
    copy->m_pLabel = m_pLabel;
    return copy;
}

// An inner connection moves only the ends whose box is selected: with both selected it travels
// whole, with one it stretches.
void CVfsmConn::Offset(LONG dx, LONG dy) {
    if (m_bExternal) {
        m_start.Offset(dx, dy);
        m_end.Offset(dx, dy);
        return;
    }
    if (m_pTarget != nullptr && m_pTarget->m_bSelected)
        m_end.Offset(dx, dy);
    if (m_pSource != nullptr && m_pSource->m_bSelected)
        m_start.Offset(dx, dy);
}

// Takes exactly one kind. A combination of flags matches neither test and ends up in the
// shared-object count.
int& CVfsmConn::CountOf(int kind) {
    return kind == SIGNAL_MACHINE_REFS ? m_nMachineRefs
           : kind == SIGNAL_COMMANDS   ? m_nCommands
                                       : m_nSharedObjects;
}

int CVfsmConn::GetSignalKinds() const {
    return (m_nCommands != 0 ? SIGNAL_COMMANDS : 0) | (m_nMachineRefs != 0 ? SIGNAL_MACHINE_REFS : 0) |
           (m_nSharedObjects != 0 ? SIGNAL_SHARED_OBJECTS : 0);
}

void CVfsmConn::AddSignalKind(int kind) {
    ++CountOf(kind);
}
void CVfsmConn::RemoveSignalKind(int kind) {
    // Must pair with an earlier AddSignalKind: a kind is reported while its count is not zero, and
    // a negative count is not zero either.
    --CountOf(kind);
}
void CVfsmConn::ClearSignalKind(int kind) {
    CountOf(kind) = 0;
}

// The caller's array needs room for six points. Only top and bottom of the extent are set.
int CVfsmConn::GetRoute(CPoint* points, CRect* extent) {
    const CPoint s = m_start;
    const CPoint e = m_end;
    if (m_bExternal) {
        points[0] = s;
        points[1] = e;
        extent->top = e.y;
        extent->bottom = s.y;
        return 2;
    }
    // The horizontal segment needs a gap at both ends, so at least 90 between them. With s.y 100
    // and e.y 300 the middle is 200 and y may run from 145 to 255; an offset of 80 is cut to 55.
    if (e.y - s.y >= 2 * kRouteGap) {
        const LONG m = (s.y + e.y) / 2;
        if (m + m_nFirstOffset < s.y + kRouteGap)
            m_nFirstOffset = s.y + kRouteGap - m;
        else if (m + m_nFirstOffset > e.y - kRouteGap)
            m_nFirstOffset = e.y - kRouteGap - m;
        const LONG y = m + m_nFirstOffset;
        points[0] = s;
        points[1] = {s.x, y};
        points[2] = {e.x, y};
        points[3] = e;
        extent->top = 0;
        extent->bottom = 0;
        return 4;
    }
    // The target lies beside or above: leave the source downward, pass it on the right, come in from
    // above.
    if (m_nFirstOffset < 0)
        m_nFirstOffset = 0;
    const LONG y1 = s.y + kRouteGap + m_nFirstOffset;
    const CRect box = m_pSource != nullptr ? m_pSource->m_rect : CRect();
    const LONG w = box.Width();
    const LONG h = box.Height();
    LONG x = (s.x + e.x) / 2;
    if (x < box.right + w / 5)
        x = box.right + w / 5;
    // The upper segment runs 60 above the target, or above the source box if that is higher. With
    // e.y 100 and y2 40, the second offset is held to 15 at most.
    LONG y2 = e.y - 60;
    if (y2 > box.top)
        y2 = box.top - h / 4;
    if (y2 + m_nSecondOffset > e.y - kRouteGap)
        m_nSecondOffset = e.y - kRouteGap - y2;
    const LONG y3 = y2 + m_nSecondOffset;
    points[0] = s;
    points[1] = {s.x, y1};
    points[2] = {x, y1};
    points[3] = {x, y3};
    points[4] = {e.x, y3};
    points[5] = e;
    extent->top = y3;
    extent->bottom = y1;
    return 6;
}

int CVfsmConn::GetSignalIds(std::vector<DWORD>& out) const {
    out.clear();
    if (!m_bExternal)
        return 0;
    for (const CObjRef& ref : m_signals)
        out.push_back(ref.GetValue());
    return static_cast<int>(out.size());
}
