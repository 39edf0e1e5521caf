/*
 * Keeps the shapes of a state diagram and the links between them. A state node owns its outgoing
 * arrows, while the target node holds plain pointers to them, so removing an arrow must clear both
 * sides. Arrows reach their nodes through the tables they refer to and store no node pointer.
 * Arrow geometry flows from the two centres to the end points, then the middle, then the arrow
 * head, and each stage reads what the earlier ones wrote. Dragging a node needs a snapshot of its
 * arrows first, then an update that works on that snapshot.
 */
#include "model/diagram/FsmGraphicObject.h"

#include "model/diagram/DiagramCoords.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

IMPLEMENT_RUNTIME_CLASS(CFsmGraphicObject, CObject)
IMPLEMENT_VERSIONABLE_CLASS(CFsmGraphicObjectAlways, CFsmGraphicObject, 0)
IMPLEMENT_VERSIONABLE_CLASS(CFsmGraphicObjectState, CFsmGraphicObject, 0)
IMPLEMENT_VERSIONABLE_CLASS(CFsmGraphicObjectTrans, CFsmGraphicObject, 0)

namespace {

constexpr double kPi = 3.14159265358979323846;
// Length of each of the two strokes of the arrow head, measured back from the tip.
constexpr double kArrowLength = 15.0;
constexpr double kArrowAngle = kPi / 9; // 20 degrees
// Half the width of the band around a chord: a middle point inside it makes the arrow straight,
// one outside makes it curved.
constexpr int kChordBand = 9;

using diagram_coords::Clamp;
using diagram_coords::Trunc;

// The sums are formed in 64 bits, so a large offset cannot overflow LONG before Clamp sees it.
void Move(CPoint& p, std::int64_t dx, std::int64_t dy) {
    p.x = Clamp(p.x + dx);
    p.y = Clamp(p.y + dy);
}

// The offset of length 50 along a line whose run is dx and whose rise (upward) is dy.
void RadiusOffset(std::int64_t dx, std::int64_t dy, LONG& ox, LONG& oy) {
    // A vertical line has no slope, so a run of 1 stands in for zero. With dy = 100 the slope is
    // 100, and the offset comes out as about 0.5 across and 50 up.
    if (dx == 0)
        dx = 1;
    const double k = double(dy) / double(dx);
    const double s = std::sqrt(double(CFsmGraphicObjectTrans::kGeometryRadius) *
                               CFsmGraphicObjectTrans::kGeometryRadius / (k * k + 1));
    // The root is positive, so ox carries no direction; oy has the sign of the slope only.
    // MoveAlong has to restore which way the line runs.
    ox = Trunc(s);
    oy = Trunc(s * k);
}

// Moves p along the line so that it goes forward (+) or back (-) in x as the run says.
void MoveAlong(CPoint& p, std::int64_t dx, std::int64_t dy, bool forwardWhenRight) {
    LONG ox = 0;
    LONG oy = 0;
    RadiusOffset(dx, dy, ox, oy);
    // Zero counts as running right, matching the substitute run in RadiusOffset. For a run of 200
    // with no rise, a start at x = 0 goes to 50 and an end at x = 200 goes back to 150. The rise
    // is negated going forward because screen y grows downward.
    const bool right = (dx == 0 ? 1 : dx) > 0;
    if (right == forwardWhenRight)
        Move(p, ox, -std::int64_t(oy));
    else
        Move(p, -std::int64_t(ox), oy);
}

std::string StateNameOf(const CTable* table) {
    std::string name;
    if (table != nullptr)
        table->GetStateName(name);
    return name;
}

// Null covers both a missing table and a table whose graphic object is not a state node, so
// callers need one check for the two cases.
CFsmGraphicObjectState* NodeOf(const CTable* table) {
    return table == nullptr ? nullptr : DynamicDowncast<CFsmGraphicObjectState>(table->GetGraphicObject());
}

// Even-odd test of a point against a polygon. The differences of two coordinates need 33 bits.
bool InsidePolygon(CPoint p, const CPoint* poly, int count) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const CPoint& a = poly[i];
        const CPoint& b = poly[j];
        // The edge must have one end strictly below p and the other not. That skips horizontal
        // edges, which would divide by zero below, and counts a vertex shared by two edges once.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + double(std::int64_t(p.y) - a.y) * double(std::int64_t(b.x) - a.x) /
                                       double(std::int64_t(b.y) - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

// Removes each occurrence and does nothing if there is none, so callers need not know whether a
// snapshot was taken.
template <class List> void EraseFrom(List& list, const CFsmGraphicObjectTrans* trans) {
    list.erase(std::remove(list.begin(), list.end(), trans), list.end());
}

} // namespace

// Adds half the difference to a instead of halving a sum. An odd difference rounds toward a: 0 and
// 5 give 2, while 5 and 0 give 3.
CPoint MidPoint(CPoint a, CPoint b) {
    return {Clamp(a.x + (std::int64_t(b.x) - a.x) / 2), Clamp(a.y + (std::int64_t(b.y) - a.y) / 2)};
}

// ---- base and "Always" box

void CFsmGraphicObject::Offset(int dx, int dy) {
    Move(m_position, dx, dy);
}

CFsmGraphicObjectAlways::CFsmGraphicObjectAlways(std::string text, int kindTag, const CRect& box)
    : m_kindTag(kindTag), m_text(std::move(text)), m_box(box) {
    // For this box the position is the top left corner, whereas a state node uses its centre.
    m_position = box.TopLeft();
}

void CFsmGraphicObjectAlways::Offset(int dx, int dy) {
    CFsmGraphicObject::Offset(dx, dy);
    m_box.SetRect(Clamp(std::int64_t(m_box.left) + dx), Clamp(std::int64_t(m_box.top) + dy),
                  Clamp(std::int64_t(m_box.right) + dx), Clamp(std::int64_t(m_box.bottom) + dy));
}

// ---- transitions

CFsmGraphicObjectTrans::CFsmGraphicObjectTrans(std::string label, int kindTag, CPoint from, CPoint to)
    : m_label(std::move(label)), m_kindTag(kindTag), m_start(from), m_end(to), m_middle(to),
      m_sourceCentre(from), m_targetCentre(to), m_arrow1(to), m_arrow2(to) {}

// The lookup runs anew on each call, so clearing an arrow's table pointer is enough to cut it off
// from the node.
CFsmGraphicObjectState* CFsmGraphicObjectTrans::GetSourceNode() const {
    return NodeOf(m_sourceTable);
}
CFsmGraphicObjectState* CFsmGraphicObjectTrans::GetTargetNode() const {
    return NodeOf(m_targetTable);
}

void CFsmGraphicObjectTrans::Offset(int dx, int dy) {
    CFsmGraphicObject::Offset(dx, dy);
    for (CPoint* p : {&m_start, &m_end, &m_middle, &m_sourceCentre, &m_targetCentre})
        Move(*p, dx, dy);
    for (CPoint& p : m_extraPoints)
        Move(p, dx, dy);
    // The head is derived from the end and the middle or start, so it is recomputed after they
    // have moved instead of being shifted itself.
    CalcArrowHead();
}

// Picks the shape from where the middle point now lies, then refits the ends to it. The middle
// itself is left in place, even when the arrow turns out straight. Self loops keep their shape.
void CFsmGraphicObjectTrans::RecalcShape() {
    if (m_selfLoop)
        return;
    m_shape = IsNearChord(m_middle, m_sourceCentre, m_targetCentre) ? SHAPE_STRAIGHT : SHAPE_CURVED;
    CalcEndPoints();
    CalcArrowHead();
}

void CFsmGraphicObjectTrans::CalcEndPoints() {
    // Starting from the centres makes the call repeatable: moving the previous ends would push
    // them further along the line each time.
    m_start = m_sourceCentre;
    m_end = m_targetCentre;
    if (m_selfLoop) {
        SetLoopEnds();
        ResetMiddle();
        return;
    }
    if (m_shape == SHAPE_STRAIGHT) {
        const std::int64_t dx = std::int64_t(m_targetCentre.x) - m_sourceCentre.x;
        // Taken as source minus target so that a positive value means upward, as RadiusOffset
        // expects.
        const std::int64_t dy = std::int64_t(m_sourceCentre.y) - m_targetCentre.y;
        MoveAlong(m_start, dx, dy, true);
        MoveAlong(m_end, dx, dy, false);
    } else if (m_shape == SHAPE_CURVED) {
        // Each end of a curved arrow aims at the middle point, not at the opposite centre, so
        // m_middle must be set before this call.
        MoveAlong(m_start, std::int64_t(m_middle.x) - m_sourceCentre.x,
                  std::int64_t(m_sourceCentre.y) - m_middle.y, true);
        MoveAlong(m_end, std::int64_t(m_targetCentre.x) - m_middle.x,
                  std::int64_t(m_middle.y) - m_targetCentre.y, false);
    }
}

void CFsmGraphicObjectTrans::SetLoopEnds() {
    // Puts the ends at 45 degrees up left and up right of the centre. With radius 50, d is about
    // 35.4, so a centre at (100, 100) gives x values near 64.6 and 135.4, both at y near 64.6.
    const double d = kGeometryRadius * std::sin(kPi / 4);
    const double x = m_sourceCentre.x;
    const double y = m_sourceCentre.y;
    m_start = {Trunc(x - d), Trunc(y - d)};
    m_end = {Trunc(x + d), Trunc(y - d)};
}

// Needs current end points for a loop and current centres for a straight arrow. A curved arrow is
// left alone, which preserves its bend.
void CFsmGraphicObjectTrans::ResetMiddle() {
    if (m_selfLoop) {
        const CPoint m = MidPoint(m_start, m_end);
        m_middle.x = Clamp(m.x - 2 * (std::int64_t(m.x) - m_sourceCentre.x));
        // Triples the height of the loop's midpoint over the centre: 35 above becomes 105 above.
        // The line before mirrors x about the centre.
        m_middle.y = Clamp(m.y + 2 * (std::int64_t(m.y) - m_sourceCentre.y));
    } else if (m_shape == SHAPE_STRAIGHT) {
        m_middle = MidPoint(m_sourceCentre, m_targetCentre);
    }
}

// Used when m_start and m_end temporarily hold node centres. It has to run before CalcEndPoints,
// which overwrites both ends from the stored centres.
void CFsmGraphicObjectTrans::CopyCentresFromEnds() {
    m_sourceCentre = m_start;
    m_targetCentre = m_end;
}

void CFsmGraphicObjectTrans::CalcArrowHead() {
    const CPoint tip = m_end;
    // The head lies along the last stretch of the arrow, which for a curve or loop comes from the
    // middle point.
    const CPoint reference = (m_shape == SHAPE_CURVED || m_selfLoop) ? m_middle : m_start;
    double dx = double(reference.x) - tip.x;
    if (dx == 0)
        dx = 1;
    // The angle points from the tip back along the shaft, and the strokes open 20 degrees to
    // either side. A tip at (100, 0) with its reference at (0, 0) gives strokes ending near (85.9,
    // -5.1) and (85.9, 5.1).
    const double angle = std::atan2(double(reference.y) - tip.y, dx);
    m_arrow1 = {Trunc(tip.x + kArrowLength * std::cos(angle + kArrowAngle)),
                Trunc(tip.y + kArrowLength * std::sin(angle + kArrowAngle))};
    m_arrow2 = {Trunc(tip.x + kArrowLength * std::cos(angle - kArrowAngle)),
                Trunc(tip.y + kArrowLength * std::sin(angle - kArrowAngle))};
}

BOOL CFsmGraphicObjectTrans::IsNearChord(CPoint p, CPoint a, CPoint b) const {
    // A point of (0, 0) means "not given" here and is replaced by the arrow's own end.
    if (a == CPoint(0, 0))
        a = m_start;
    if (b == CPoint(0, 0))
        b = m_end;
    const double run = double(b.x) - a.x;
    // A vertical chord has the angle of a right angle (the division would have none).
    const double angle = run == 0 ? kPi / 2 : std::fabs(std::atan((double(a.y) - b.y) / run));
    CPoint band[4];
    // Above 0.7 radians, about 40 degrees, the band is widened sideways, otherwise up and down.
    // For a chord from (100, 100) to (200, 100) it spans y 91 to 109, so (150, 105) is near and
    // (150, 110) is not. The corners go round in order, as crossed sides would spoil the inside
    // test. If a equals b the band has no height and nothing is near.
    if (angle >= 0.7) {
        band[0] = {Clamp(std::int64_t(a.x) - kChordBand), a.y};
        band[1] = {Clamp(std::int64_t(a.x) + kChordBand), a.y};
        band[2] = {Clamp(std::int64_t(b.x) + kChordBand), b.y};
        band[3] = {Clamp(std::int64_t(b.x) - kChordBand), b.y};
    } else {
        band[0] = {a.x, Clamp(std::int64_t(a.y) - kChordBand)};
        band[1] = {a.x, Clamp(std::int64_t(a.y) + kChordBand)};
        band[2] = {b.x, Clamp(std::int64_t(b.y) + kChordBand)};
        band[3] = {b.x, Clamp(std::int64_t(b.y) - kChordBand)};
    }
    return InsidePolygon(p, band, 4) ? TRUE : FALSE;
}

// ---- state nodes

CFsmGraphicObjectState::CFsmGraphicObjectState(std::string name, int stateId, int kindTag, CPoint centre)
    : m_kindTag(kindTag), m_name(std::move(name)), m_stateId(stateId) {
    m_position = centre;
}

CFsmGraphicObjectState::~CFsmGraphicObjectState() {
    // The other nodes must not keep pointers to what goes with this one.
    for (const auto& trans : m_outgoing) {
        // The owned arrows are destroyed with this node, so each target has to drop its pointer
        // now. A self loop needs no such step, since both of its lists go together.
        CFsmGraphicObjectState* target = trans->GetTargetNode();
        if (target != nullptr && target != this)
            target->RemoveIncoming(trans.get());
    }
    // These arrows belong to other nodes and outlive this one. Without a target table,
    // GetTargetNode returns null for them.
    for (CFsmGraphicObjectTrans* trans : m_incoming)
        if (trans->GetSourceNode() != this)
            trans->m_targetTable = nullptr;
}

// Shifts each owned arrow as a whole, target end included, and leaves arrows arriving from other
// nodes alone. When all nodes move by the same amount, each arrow therefore moves once, with its
// owner.
void CFsmGraphicObjectState::Offset(int dx, int dy) {
    CFsmGraphicObject::Offset(dx, dy);
    for (const auto& trans : m_outgoing)
        trans->Offset(dx, dy);
}

// The row alone is not enough: the arrow's target must also still carry the state name that the
// row formats as its next state. The first arrow to satisfy both wins.
CFsmGraphicObjectTrans* CFsmGraphicObjectState::FindTrans(const CTrans* row) const {
    if (row == nullptr)
        return nullptr;
    std::string next;
    bool formatted = false; // only once an arrow of the row is found
    for (const auto& trans : m_outgoing) {
        if (trans->m_row != row || trans->m_targetTable == nullptr)
            continue;
        if (!formatted) {
            row->GetNextStateList()->Format(next);
            formatted = true;
        }
        if (StateNameOf(trans->m_targetTable) == next)
            return trans.get();
    }
    return nullptr;
}

// Compares the target node's own name, so arrows without a node are passed over. With anyLabel
// set, label is ignored.
CFsmGraphicObjectTrans* CFsmGraphicObjectState::FindTransTo(const std::string& label,
                                                            const std::string& targetName,
                                                            BOOL anyLabel) const {
    for (const auto& trans : m_outgoing) {
        const CFsmGraphicObjectState* target = trans->GetTargetNode();
        if (target != nullptr && target->m_name == targetName && (anyLabel || trans->m_label == label))
            return trans.get();
    }
    return nullptr;
}

CFsmGraphicObjectTrans* CFsmGraphicObjectState::AddTransTo(const std::string& targetName,
                                                           IFsmDiagramDoc* doc) {
    if (doc == nullptr)
        return nullptr;
    CTable* targetTable = nullptr;
    CFsmGraphicObjectState* target = nullptr;
    // Table 0 is not searched, and the first node with the name ends the loop.
    for (int i = 1; i < doc->GetTableCount() && target == nullptr; ++i) {
        CTable* table = doc->GetTableAt(i);
        CFsmGraphicObjectState* node = NodeOf(table);
        if (node != nullptr && node->m_name == targetName) {
            targetTable = table;
            target = node;
        }
    }
    if (target == nullptr)
        return nullptr;
    auto trans = std::make_unique<CFsmGraphicObjectTrans>(std::string(), 2, m_position, target->m_position);
    trans->m_selfLoop = targetName == m_name ? TRUE : FALSE;
    // This node's table must be the current one, because GetSourceNode later finds the source
    // through this pointer.
    trans->m_sourceTable = doc->GetCurrentTable();
    trans->m_targetTable = targetTable;
    // The loop flag and the centres must be set by now, since they decide where the ends go.
    trans->CalcEndPoints();
    trans->ResetMiddle();
    trans->CalcArrowHead();
    // Taken before the move empties the unique_ptr. The arrow's address stays valid when
    // m_outgoing grows, because the list holds pointers.
    CFsmGraphicObjectTrans* result = trans.get();
    m_outgoing.push_back(std::move(trans));
    target->AddIncomingTrans(result);
    return result;
}

// Takes ownership at once: on FALSE the arrow is destroyed. On success it is tied to a table row
// and added to the outgoing list, but not to the target's incoming list.
BOOL CFsmGraphicObjectState::ConnectTrans(std::unique_ptr<CFsmGraphicObjectTrans> trans,
                                          IFsmDiagramDoc* doc) {
    if (trans == nullptr || trans->m_sourceTable == nullptr)
        return FALSE;
    CFsmGraphicObjectState* target = trans->GetTargetNode();
    CTable* source = trans->m_sourceTable;
    if (target == nullptr || source->GetRowList().empty())
        return FALSE;
    // Counts the arrows already going to the same table; the new one is not in the list yet.
    int n = 0;
    for (const auto& other : m_outgoing)
        if (other->m_targetTable == trans->m_targetTable)
            ++n;

    auto* row = DynamicDowncast<CTrans>(source->GetTail());
    if (row == nullptr)
        return FALSE;
    std::string next;
    std::string condition;
    row->GetNextStateField().GetText(next, 0);
    row->GetConditionField().GetText(condition, 0);
    // A last row with neither next state nor condition is reused. Otherwise a new row is appended,
    // where any result but 0 means failure.
    if (!next.empty() || !condition.empty()) {
        IMachineContext* machine = doc != nullptr ? doc->GetMachineContext() : source->GetOwner();
        if (source->AppendTransRow(std::make_unique<CTrans>(machine), nullptr) != 0)
            return FALSE;
        row = DynamicDowncast<CTrans>(source->GetTail());
    }
    trans->m_row = row;
    row->GetNextStateField().SetText(target->m_name, 0);

    trans->m_middle = MidPoint(trans->m_sourceCentre, trans->m_targetCentre);
    // A parallel arrow, or one coming back from the target, would lie on the same line, so this
    // one is bent. On a mostly horizontal run the first such arrow moves its middle by (5, 20),
    // the next by (5, 40).
    if (n != 0 || target->FindTransTo(std::string(), m_name, TRUE) != nullptr) {
        const std::int64_t dx = std::int64_t(trans->m_end.x) - trans->m_start.x;
        const std::int64_t dy = std::int64_t(trans->m_start.y) - trans->m_end.y;
        if (std::llabs(dy) < std::llabs(dx))
            Move(trans->m_middle, 5, 20 * std::int64_t(n) + 20);
        else
            Move(trans->m_middle, 20, 5 * std::int64_t(n) + 5);
        // Set before CalcEndPoints so that the ends aim at the shifted middle. It also makes the
        // later ResetMiddle leave the bend alone.
        trans->m_shape = CFsmGraphicObjectTrans::SHAPE_CURVED;
        trans->CalcEndPoints();
        trans->CalcArrowHead();
    }
    trans->ResetMiddle();
    m_outgoing.push_back(std::move(trans));
    return TRUE;
}

// Stores a pointer without owning it. Register an arrow once, as RemoveIncoming takes out a single
// entry.
void CFsmGraphicObjectState::AddIncomingTrans(CFsmGraphicObjectTrans* trans) {
    if (trans != nullptr)
        m_incoming.push_back(trans);
}

// With select FALSE this is a plain hit test. With select TRUE a miss clears the selection. The
// first arrow hit in list order wins.
BOOL CFsmGraphicObjectState::SelectTransAt(CPoint point, BOOL select) {
    for (const auto& trans : m_outgoing)
        if (trans->HitTest(point, FALSE)) {
            if (select)
                m_selectedTrans = trans.get();
            return TRUE;
        }
    if (select)
        m_selectedTrans = nullptr;
    return FALSE;
}

void CFsmGraphicObjectState::AddOutgoingTrans(std::unique_ptr<CFsmGraphicObjectTrans> trans) {
    if (trans != nullptr)
        m_outgoing.push_back(std::move(trans));
}

std::unique_ptr<CFsmGraphicObjectTrans>
CFsmGraphicObjectState::RemoveOutgoing(const CFsmGraphicObjectTrans* trans) {
    auto it = std::find_if(m_outgoing.begin(), m_outgoing.end(),
                           [trans](const auto& p) { return p.get() == trans; });
    if (it == m_outgoing.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the arrow. Ownership goes to the
    // caller; the target's incoming list and the table row are untouched.
    std::unique_ptr<CFsmGraphicObjectTrans> removed = std::move(*it);
    m_outgoing.erase(it);
    EraseFrom(m_outgoingSnapshot, trans);
    if (m_selectedTrans == trans)
        m_selectedTrans = nullptr;
    return removed;
}

bool CFsmGraphicObjectState::RemoveIncoming(const CFsmGraphicObjectTrans* trans) {
    auto it = std::find(m_incoming.begin(), m_incoming.end(), trans);
    if (it == m_incoming.end())
        return false;
    m_incoming.erase(it);
    // The snapshot goes too, or UpdateAttachedTrans could follow a pointer to a destroyed arrow.
    EraseFrom(m_incomingSnapshot, trans);
    return true;
}

// Cuts the link but keeps the arrows. Deleting one of them afterwards finds its row by target
// name.
void CFsmGraphicObjectState::ForgetRow(const CTrans* row) {
    for (const auto& trans : m_outgoing)
        if (trans->m_row == row) {
            trans->m_row = nullptr;
            trans->m_rowIndex = -1;
        }
}

// Needs a non-null arrow and neither frees it nor takes it from its owner. Without a target node
// it changes nothing, so the row stays as well.
void CFsmGraphicObjectState::DetachFromTargetAndRow(CFsmGraphicObjectTrans* trans) {
    CFsmGraphicObjectState* target = trans->GetTargetNode();
    if (target == nullptr)
        return;
    target->RemoveIncoming(trans);
    CTable* source = trans->m_sourceTable;
    if (source == nullptr)
        return;
    // An arrow linked to its row takes that row: with two arrows to one target the name alone
    // would pick the wrong one.
    if (trans->m_row != nullptr && source->GetTransRowIndex(trans->m_row) >= 0) {
        source->DeleteTransRow(trans->m_row);
        return;
    }
    // An unlinked arrow: the last row in table order that leads to the target.
    for (int i = source->GetTransRowCount() - 1; i >= 0; --i) {
        CTrans* row = source->GetTransRow(i);
        std::string next;
        row->GetNextStateField().GetText(next, 0);
        if (next == target->m_name) {
            source->DeleteTransRow(row);
            break;
        }
    }
}

std::unique_ptr<CFsmGraphicObjectTrans> CFsmGraphicObjectState::DeleteTrans(CFsmGraphicObjectTrans* trans) {
    if (trans == nullptr)
        trans = m_selectedTrans;
    // Looks the pointer up by value before using it, so an arrow that this node does not own is
    // refused untouched.
    auto owned = std::find_if(m_outgoing.begin(), m_outgoing.end(),
                              [trans](const auto& p) { return p.get() == trans; });
    if (trans == nullptr || owned == m_outgoing.end())
        return nullptr;
    DetachFromTargetAndRow(trans);
    // Clears the selection even if a different arrow was selected.
    m_selectedTrans = nullptr;
    return RemoveOutgoing(trans);
}

// Destroys the arrows on both sides of this node. Rows are deleted only for incoming arrows, in
// their source tables; the rows behind the outgoing ones stay.
BOOL CFsmGraphicObjectState::RemoveAllTrans() {
    for (const auto& trans : m_outgoing) {
        CFsmGraphicObjectState* target = trans->GetTargetNode();
        if (target != nullptr)
            target->RemoveIncoming(trans.get());
    }
    m_outgoing.clear();
    m_outgoingSnapshot.clear();
    m_selectedTrans = nullptr;

    // Copied because DetachFromTargetAndRow erases from m_incoming during the loop. The copy comes
    // after the outgoing pass, which has already taken self loops out of the list.
    const TransList incoming = m_incoming;
    for (CFsmGraphicObjectTrans* trans : incoming) {
        CFsmGraphicObjectState* source = trans->GetSourceNode();
        if (source == nullptr)
            continue;
        const bool owned = std::any_of(source->m_outgoing.begin(), source->m_outgoing.end(),
                                       [trans](const auto& p) { return p.get() == trans; });
        if (!owned)
            continue;
        // Must precede RemoveOutgoing: its returned owner is discarded on the next line, which
        // destroys the arrow.
        DetachFromTargetAndRow(trans);
        source->RemoveOutgoing(trans);
    }
    m_incoming.clear();
    m_incomingSnapshot.clear();
    return TRUE;
}

// Fixes the set of arrows that UpdateAttachedTrans will follow. Arrows added later are not
// followed until the next snapshot, and incoming ones count only if their source node still owns
// them.
void CFsmGraphicObjectState::SnapshotTrans() {
    m_outgoingSnapshot.clear();
    m_incomingSnapshot.clear();
    for (const auto& trans : m_outgoing)
        m_outgoingSnapshot.push_back(trans.get());
    for (CFsmGraphicObjectTrans* trans : m_incoming) {
        const CFsmGraphicObjectState* source = trans->GetSourceNode();
        if (source != nullptr && std::any_of(source->m_outgoing.begin(), source->m_outgoing.end(),
                                             [trans](const auto& p) { return p.get() == trans; }))
            m_incomingSnapshot.push_back(trans);
    }
}

void CFsmGraphicObjectState::UpdateAttachedTrans(BOOL resetMiddle) {
    for (CFsmGraphicObjectTrans* trans : m_outgoingSnapshot) {
        // The ends serve as a temporary store for the node centres here; CopyCentresFromEnds picks
        // them up below.
        trans->m_start = m_position;
        if (const CFsmGraphicObjectState* target = trans->GetTargetNode())
            trans->m_end = target->m_position;
    }
    for (CFsmGraphicObjectTrans* trans : m_incomingSnapshot) {
        trans->m_end = m_position;
        if (const CFsmGraphicObjectState* source = trans->GetSourceNode())
            trans->m_start = source->m_position;
    }
    for (const TransList* list : {&m_outgoingSnapshot, &m_incomingSnapshot})
        for (CFsmGraphicObjectTrans* trans : *list) {
            trans->CopyCentresFromEnds();
            // Moves the ends from the centres to the node edges. The head comes last, since it
            // depends on the final end and middle.
            trans->CalcEndPoints();
            if (resetMiddle)
                trans->ResetMiddle();
            trans->CalcArrowHead();
        }
}

void CFsmGraphicObjectState::GetCircleRect(CRect* rect) const {
    if (rect == nullptr)
        return;
    rect->SetRect(Clamp(std::int64_t(m_position.x) - m_radius), Clamp(std::int64_t(m_position.y) - m_radius),
                  Clamp(std::int64_t(m_position.x) + m_radius), Clamp(std::int64_t(m_position.y) + m_radius));
}

BOOL CFsmGraphicObjectState::CalcTransExtent() {
    if (m_outgoing.empty())
        return FALSE;
    // The bounds start at zero, so the extent always includes the origin. Middles at (100, 40) and
    // (300, -20) give left 0, top -20, right 300, bottom 40. Only middle points count, and without
    // arrows the old extent is kept.
    LONG minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& trans : m_outgoing) {
        minX = std::min(minX, trans->m_middle.x);
        minY = std::min(minY, trans->m_middle.y);
        maxX = std::max(maxX, trans->m_middle.x);
        maxY = std::max(maxY, trans->m_middle.y);
    }
    m_extent.SetRect(minX, minY, maxX, maxY);
    return TRUE;
}
