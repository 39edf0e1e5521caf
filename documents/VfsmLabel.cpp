/*
 * Keeps a diagram label in step with its connection. UpdateText asks the diagram host for the
 * connection's object names, joins them one per line and fits the rectangle to them.
 */
#include "documents/MachineDiagramHost.h"
#include "documents/MachineDiagramItems.h"

#include "platform/gdi/DC.h"

#include <algorithm>

IMPLEMENT_STORABLE_CLASS(CVfsmLabel, CGraphVfsm, 0)

CVfsmLabel& CVfsmLabel::operator=(const CVfsmLabel& other) {
    if (this == &other)
        return *this;
    CopyFrame(other);
    m_pConn = other.m_pConn;
    m_key = other.m_key;
    m_strText = other.m_strText;
    m_bShown = other.m_bShown;
    m_storedKey = other.m_storedKey;
    m_nReserved = other.m_nReserved;
    m_bArrangeMark = other.m_bArrangeMark;
    return *this;
}

// The copy points to the same connection as the source, since the assignment copies the pointer
// and not what it points to.
std::unique_ptr<CGraphVfsm> CVfsmLabel::Clone() const {
    auto copy = std::make_unique<CVfsmLabel>();
    *copy = *this;
    return copy;
}

void CVfsmLabel::RemoveConnections(BOOL, std::vector<CConnDesc>*, BOOL) {
    m_pConn = nullptr;
}

// Null detaches the label but leaves m_key at the last connection's descriptor.
void CVfsmLabel::SetConn(CVfsmConn* pConn) {
    m_pConn = pConn;
    if (pConn != nullptr)
        m_key = pConn->GetDesc();
}

void CVfsmLabel::UpdateText(CDC* pDC, const void*) {
    m_strText.clear();
    std::vector<std::string> names;
    if (m_pConn != nullptr)
        if (const IMachineDiagramHost* host = GetMachineDiagramHost())
            names = host->GetConnectionObjectNames(*m_pConn);
    LONG width = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0)
            m_strText += "\n";
        m_strText += names[i];
        width = std::max(width, pDC->GetTextExtent(names[i]).cx);
    }
    CRect rect = m_rect;
    rect.right = rect.left + width;
    pDC->DrawText(m_strText, &rect, DT_CALCRECT | DT_NOPREFIX);
    // The margin does not build up over repeated calls, because both edges were just measured
    // afresh from left and top.
    rect.right += 30;
    rect.bottom += 30;
    m_rect = rect;
    m_textRect = rect;
}
