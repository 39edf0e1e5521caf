// The geometry of the machine diagram that the project keeps: bounds, the origin that follows the
// items left and up, hit tests, the view reset, the label columns and the stored layout.

#include "documents/PrjDoc.h"

#include "platform/gdi/DC.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The corners are normalised first because a route may run left or up: (100,50)-(40,50) widened by
// 10 gives (30,40)-(110,60). Without the widening a straight segment would have no area and could
// not be hit.
CRect Widened(CPoint a, CPoint b, LONG by) {
    CRect rect(a.x, a.y, b.x, b.y);
    rect.NormalizeRect();
    rect.InflateRect(by, by);
    return rect;
}

} // namespace

// With includeOrigin the result always contains the origin and gets no margin at the left and top;
// without it, 150 is added there. The right and bottom get 100 either way. An empty diagram
// without the origin yields (-150,-150,101,101).
CRect CPrjDoc::GetDiagramBounds(BOOL includeOrigin) const {
    CRect bounds;
    bool first = true;
    if (includeOrigin) {
        bounds = CRect(m_origin.x, m_origin.y, m_origin.x + 1, m_origin.y + 1);
        first = false;
    }
    for (const CGraphVfsm* item : m_items) {
        CRect itemBounds;
        item->GetBoundingRect(&itemBounds);
        if (first)
            bounds = itemBounds;
        else
            bounds.UnionRect(bounds, itemBounds);
        first = false;
    }
    if (first)
        bounds = CRect(0, 0, 1, 1);
    if (!includeOrigin) {
        bounds.left -= 150;
        bounds.top -= 150;
    }
    bounds.right += 100;
    bounds.bottom += 100;
    return bounds;
}

// Labels are left out, so ArrangeLabels can place its columns beside the boxes without earlier
// label positions pushing them further out. With no boxes the unit rectangle remains and grows to
// (-150,-150,151,151).
CRect CPrjDoc::GetBoxesBounds() const {
    CRect bounds(0, 0, 1, 1);
    bool first = true;
    for (const CGraphVfsm* item : m_items) {
        if (item->GetType() != 0)
            continue;
        if (first)
            bounds = item->m_rect;
        else
            bounds.UnionRect(bounds, item->m_rect);
        first = false;
    }
    bounds.InflateRect(150, 150);
    return bounds;
}

CPoint CPrjDoc::NewBoxPosition() const {
    if (m_items.empty())
        return {50, 150};
    return GetDiagramBounds(TRUE).CenterPoint();
}

// The origin only ever moves left or up, keeping 50 free to the left of the item and the item's
// own height above it. With the origin at (0,0), a rect (30,100,330,250) moves it to (-20,-50).
void CPrjDoc::FollowWithOrigin(const CRect& rect) {
    if (rect.left < m_origin.x + 50)
        m_origin.x = rect.left - 50;
    if (rect.top < m_origin.y + rect.Height())
        m_origin.y = rect.top - rect.Height();
}

void CPrjDoc::SetDiagramItemRect(CGraphVfsm* pItem, const CRect& rect) {
    pItem->SetRect(rect);
    FollowWithOrigin(rect);
    SetModifiedFlag(TRUE);
}

void CPrjDoc::MoveDiagramItem(CGraphVfsm* pItem, LONG dx, LONG dy) {
    CRect rect = pItem->m_rect;
    rect.OffsetRect(dx, dy);
    SetDiagramItemRect(pItem, rect);
}

// The origin follows every single move, so shifting all items left or up can carry it along, while
// shifting them right or down leaves it where it is.
void CPrjDoc::OffsetDiagramItems(LONG dx, LONG dy) {
    for (CGraphVfsm* item : m_items)
        MoveDiagramItem(item, dx, dy);
}

// The first match in list order wins where items overlap. Hidden labels are passed over, so a
// click reaches whatever lies under them.
CGraphVfsm* CPrjDoc::DiagramItemFromPoint(LONG x, LONG y, BOOL moveToHead) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        CGraphVfsm* item = *it;
        if (item->GetType() == 1 && !static_cast<CVfsmLabel*>(item)->m_bShown)
            continue;
        if (!item->m_rect.PtInRect(CPoint(x, y)))
            continue;
        if (moveToHead) {
            // The iterator is invalid after the erase; that is harmless only because the function
            // returns straight away and item holds its own copy of the pointer.
            m_items.erase(it);
            m_items.push_front(item);
        }
        return item;
    }
    return nullptr;
}

// Reports part 1 for the first segment, 0 for one in the middle and 2 for the last; *pPart is left
// alone when nothing is hit. It reads m_connections directly, so connections made during a
// deferred build are found only after EndDeferring.
CVfsmConn* CPrjDoc::ConnectionFromPoint(LONG x, LONG y, int* pPart) {
    const CPoint point(x, y);
    for (const auto& [key, conn] : m_connections) {
        // GetRoute is told no length, so a route must never need more than these 10 points.
        CPoint route[10];
        CRect extent;
        const int n = conn->GetRoute(route, &extent);
        if (n < 2)
            continue;
        int part = -1;
        const CRect start(route[0].x - 10, route[0].y - 24, route[0].x + 10, route[1].y + 10);
        if (start.PtInRect(point)) {
            // A route of two points has a single segment, which counts as the last one.
            part = n == 2 ? 2 : 1;
            conn->m_nSelectedSegment = -1;
        }
        // The first and last segments are left to the tests before and after. With 6 points, i
        // runs from 1 to 3: segments 1 and 3 are selected as 0 and 1, while segment 2 gives part 0
        // but selects -1.
        for (int i = 1; part < 0 && i <= n - 3; ++i) {
            if (Widened(route[i], route[i + 1], 10).PtInRect(point)) {
                part = 0;
                conn->m_nSelectedSegment = i == 1 ? 0 : i == 3 ? 1 : -1;
            }
        }
        if (part < 0) {
            const CRect end(route[n - 2].x - 10, route[n - 2].y - 10, route[n - 1].x + 10,
                            route[n - 1].y + 24);
            if (end.PtInRect(point)) {
                part = 2;
                conn->m_nSelectedSegment = -1;
            }
        }
        if (part < 0)
            continue;
        if (pPart != nullptr)
            *pPart = part;
        return conn;
    }
    return nullptr;
}

void CPrjDoc::ResetDiagramView(BOOL moveItems) {
    // Measured before anything moves, as every item is shifted by the same amount. If the items'
    // extent starts at (-350,50), the bounds start at (-500,-100), and the shift of (500,100)
    // brings that corner to (150,150).
    const CRect bounds = GetDiagramBounds(FALSE);
    m_scrollPos = CPoint(0, 0);
    m_nZoom = 100;
    if (moveItems) {
        m_origin = CPoint(0, 0);
        std::vector<CGraphVfsm*> moved;
        for (CGraphVfsm* item : m_items) {
            CRect rect = item->m_rect;
            rect.OffsetRect(m_origin.x - bounds.left, m_origin.y - bounds.top);
            item->MoveRect(rect);
            moved.push_back(item);
        }
        // The order of a box's ports depends on where the connected boxes are, so this has to wait
        // until all items have moved. Labels in the list are ignored there.
        RelayoutPortsOf(moved);
        m_origin = CPoint(0, 0);
    }
    m_nPrinterZoom = 100;
}

// Sorts the labels into a column on each side of the boxes, according to the side of the centre on
// which their connection's default position lies; a position exactly on the centre goes left.
// Skipped labels keep their rectangles and take up no room in the columns.
void CPrjDoc::ArrangeLabels(BOOL onlyMarked) {
    const CRect bounds = GetBoxesBounds();
    const CPoint centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    const LONG height = bounds.Height();
    struct Column {
        std::list<std::pair<CPoint, CVfsmLabel*>> labels;
        LONG heights = 0;
        LONG widest = 0;
    };
    Column left;
    Column right;
    for (const auto& [key, label] : m_labels) {
        if (label->m_pConn == nullptr || label->m_strText.empty())
            continue;
        if (onlyMarked && !label->m_bArrangeMark)
            continue;
        const CPoint p = label->m_pConn->GetDefaultLabelPos();
        const bool onRight = p.x > centre.x;
        Column& column = onRight ? right : left;
        auto at = column.labels.begin();
        for (; at != column.labels.end(); ++at) {
            const CPoint q = at->first;
            const bool sideways = onRight ? q.x > p.x : q.x < p.x;
            // Labels run from top to bottom, but those less than 75 apart in height are ordered
            // with the one nearer the centre first. In the right column, (800,240) goes before
            // (900,200) although it is lower. Such closeness is not transitive, so this test would
            // not be a valid comparison for std::sort.
            if (q.y > p.y + 75 || (std::abs(q.y - p.y) < 75 && sideways))
                break;
        }
        column.labels.insert(at, {p, label});
        column.heights += label->m_rect.Height();
        column.widest = std::max(column.widest, label->m_rect.Width());
    }
    auto place = [&](Column& column, LONG x) {
        if (column.labels.empty())
            return;
        const auto n = static_cast<LONG>(column.labels.size());
        LONG gap = 40;
        // Spare height is shared out per label: 1000 high with 4 labels totalling 400 gives a gap
        // of 150 and an offset of 0. If the labels do not fit, the gap stays 40 and the offset
        // turns negative, so the column overhangs both ends: height 300 with the same labels
        // starts at -129.
        if (height > column.heights)
            gap = (height - column.heights) / n;
        LONG offset = (height - column.heights - (n * gap - 1)) / 2;
        for (auto& [point, label] : column.labels) {
            const CRect rect(x, bounds.top + offset, x + label->m_rect.Width(),
                             bounds.top + offset + label->m_rect.Height());
            label->SetRect(rect);
            offset += label->m_rect.Height() + gap;
        }
    };
    // The widest label on the left ends exactly at the bounds, which already stand 150 clear of
    // the boxes.
    place(left, bounds.left - left.widest);
    place(right, bounds.right);
}

void CPrjDoc::UpdateLabelTexts(CDC* pDC) {
    // The labels ask their project for the names of what they carry.
    const CMachineDiagramHostScope host(this);
    for (const auto& [key, label] : m_labels)
        label->UpdateText(pDC);
}

// Sets the labels' own flags only; m_bLabelsShown, from which RestoreStoredLayout takes its value,
// is not changed here.
void CPrjDoc::ShowAllLabels(BOOL show) {
    for (const auto& [key, label] : m_labels)
        label->m_bShown = show;
}

// Needs the boxes, connections and labels to exist already, as records are matched to them by key
// and those without a match are dropped. The records are used up, so a later call has no stored
// positions to apply.
void CPrjDoc::RestoreStoredLayout() {
    // The file keeps the boxes and the labels in drawing order; the items take that order back.
    // Each item is taken once, marked in a flat table: the list is rewritten in place at the end.
    CFlatKeyTable<CGraphVfsm> taken;
    std::vector<CGraphVfsm*> storedBoxes;
    std::vector<CGraphVfsm*> storedLabels;
    auto take = [&](CGraphVfsm* item, std::vector<CGraphVfsm*>& into) {
        // Two records may lead to one item, for instance a label found through either direction of
        // its pair. It is listed once, but the later record's rectangle still applies.
        if (taken.Find(PackAddress(item)) != nullptr)
            return;
        taken.Insert(PackAddress(item), item);
        into.push_back(item);
    };
    std::vector<CGraphVfsm*> moved;
    for (const auto& record : m_nodeRecords) {
        CGraphVfsm* box = FindNode(record->m_storedRef);
        if (box == nullptr)
            continue;
        take(box, storedBoxes);
        box->MoveRect(record->m_rect);
        moved.push_back(box);
        for (const CStoredConn& stored : record->m_storedConns) {
            if (CVfsmConn* conn = FindConnection(stored.m_key)) {
                conn->m_nFirstOffset = stored.m_nFirstOffset;
                conn->m_nSecondOffset = stored.m_nSecondOffset;
            }
        }
    }
    m_nodeRecords.clear();
    RelayoutPortsOf(moved);
    for (const auto& record : m_labelRecords) {
        CVfsmLabel* label = FindLabel(record->m_storedKey);
        if (label == nullptr)
            continue;
        take(label, storedLabels);
        label->SetRect(record->m_rect);
        label->m_textRect = record->m_rect;
        // With the mark cleared, ArrangeLabels(TRUE) leaves the stored position alone.
        label->m_bArrangeMark = FALSE;
    }
    m_labelRecords.clear();
    // Items the file did not know (new since the save) keep their place after the stored ones, boxes
    // before labels.
    std::vector<CGraphVfsm*> newLabels;
    for (CGraphVfsm* item : m_items) {
        if (taken.Find(PackAddress(item)) == nullptr)
            (item->GetType() == 0 ? storedBoxes : newLabels).push_back(item);
    }
    // Every item taken is one of the list's (the box index and the label table hold only those), so
    // the three parts hold the list's items exactly; were it otherwise the order stays as it is.
    if (storedBoxes.size() + storedLabels.size() + newLabels.size() == m_items.size()) {
        // Only the pointers in the existing list nodes are overwritten. The equal totals keep
        // place from running past the end and leave no old entry behind.
        auto place = m_items.begin();
        for (const std::vector<CGraphVfsm*>* part : {&storedBoxes, &storedLabels, &newLabels})
            for (CGraphVfsm* item : *part)
                *place++ = item;
    }
    ShowAllLabels(m_bLabelsShown);
}

// Returns the former setting, so a caller can put it back; no item is moved onto the grid here.
BOOL CPrjDoc::SetSnapToGrid(BOOL snap) {
    const BOOL previous = m_bSnapToGrid;
    m_bSnapToGrid = snap;
    return previous;
}

// Kind is compared with GetType(): 0 counts boxes, 1 counts labels, hidden ones included.
int CPrjDoc::CountDiagramItems(int kind) const {
    int count = 0;
    for (const CGraphVfsm* item : m_items)
        if (item->GetType() == kind)
            ++count;
    return count;
}
