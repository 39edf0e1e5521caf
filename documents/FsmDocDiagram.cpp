// The machine document's side of the state diagram: the node texts and arrows that follow the
// tables, the generated diagram of a file without one, and the diagram's extent and placement.

#include "documents/FsmDoc.h"

#include "documents/FsmWindows.h"
#include "model/diagram/DiagramCoords.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Input.h"
#include "model/table/State.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/tokens/TokenList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace {

// The box is 90 wide and 30 high. FsmDocFile.cpp holds its own copy of these numbers for files
// whose box is missing, so the two have to change together or generated and completed diagrams
// place the box differently.
const CRect kAlwaysBox(20, 40, 110, 70);
constexpr int kExtentMargin = 60;

std::string RemoveChar(std::string text, char c) {
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
    return text;
}

// The text without carriage returns, blanks and line feeds.
std::string CompactForm(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == ' ' || c == '\n'; }),
        text.end());
    return text;
}

std::string CellText(const CField& field) {
    std::string text;
    field.GetText(text, DRAW_NO_CURSOR_MARK);
    return text;
}

// Gives null for a null table and for a table whose graphic is of another kind, so callers have
// one result to test.
CFsmGraphicObjectState* NodeOf(const CTable* table) {
    return table == nullptr ? nullptr : DynamicDowncast<CFsmGraphicObjectState>(table->GetGraphicObject());
}

// The smallest integer whose square is not below s.
int CeilSqrt(int s) {
    // A negative s counts as 0: BuildDefaultDiagram passes -1 when there is only one table. The
    // loops below correct the truncated root. For s = 5 the start is 2, and 2 * 2 < 5 raises it to
    // 3; for s = 4 it stays 2.
    int c = static_cast<int>(std::sqrt(static_cast<double>(std::max(s, 0))));
    while (c * c < s)
        ++c;
    while (c > 0 && (c - 1) * (c - 1) >= s)
        --c;
    return c;
}

} // namespace

// Every run of white space becomes a line feed and a carriage return; nothing else, nothing.
std::string ActionTextToLines(const std::string& text) {
    // For "a  b" the result is "a", one line break, "b", since inSpace lets only the first blank
    // of a run write a break. A text of blanks alone collects breaks but never sets other, so the
    // result is empty.
    std::string out;
    bool other = false;
    bool inSpace = false;
    for (char c : text) {
        // isspace is undefined for negative values, which a plain char above 127 can have; the
        // cast keeps it in range.
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!inSpace)
                out += "\n\r";
            inSpace = true;
        } else {
            out += c;
            other = true;
            inSpace = false;
        }
    }
    return other ? out : std::string();
}

// Brings one node in line with its table: the texts are rewritten, each transition row is paired
// with an arrow, and arrows left without a row may be removed. A table without a state node is
// left alone, so the nodes must exist before this is called.
void CFsmDoc::UpdateNode(CTable* table) {
    CFsmGraphicObjectState* node = NodeOf(table);
    if (node == nullptr)
        return;
    std::string name;
    table->GetStateName(name);
    node->m_name = CompactForm(name);
    node->m_stateId = table->GetStateId();
    // Without a state row the node keeps the entry and exit texts it had.
    if (const CState* state = table->GetStateRow()) {
        node->m_entryText = ActionTextToLines(CellText(state->GetStateField().GetEntry()));
        node->m_exitText = ActionTextToLines(CellText(state->GetStateField().GetExit()));
    }

    // The text is built up by appending, so it has to start empty or each update would repeat the
    // earlier rows.
    node->m_inputText.clear();
    const int inputs = table->GetInputRowCount();
    for (int i = 0; i < inputs; ++i) {
        const CInput* row = table->GetInputRow(i);
        if (row == nullptr)
            continue;
        node->m_inputText += CompactForm(CellText(row->GetConditionField()));
        std::string action;
        if (row->GetActionList()->HasName())
            action = RemoveChar(RemoveChar(CellText(row->GetActionField()), '\r'), '\n');
        if (!action.empty())
            node->m_inputText += " / " + action;
        // The break goes between rows: none follows the last row, and none is written while the
        // text is still empty. A row with condition "Go" and action "Start" gives "Go / Start".
        if (i + 1 < inputs && !node->m_inputText.empty())
            node->m_inputText += "\r\n";
    }

    std::vector<const CFsmGraphicObjectTrans*> linked;
    std::size_t withTarget = 0;
    const int transitions = table->GetTransRowCount();
    m_linkingTable = table; // new arrows start here
    for (int i = 0; i < transitions; ++i) {
        CTrans* row = table->GetTransRow(i);
        if (row == nullptr)
            continue;
        const std::string target = CompactForm(CellText(row->GetNextStateField()));
        const std::string label = CompactForm(CellText(row->GetConditionField()));
        // The row is tried first, so an arrow already tied to it is found even after its condition
        // was edited. Label and target are the fallback for an arrow not yet tied to this row;
        // only when both searches fail is a new one made.
        CFsmGraphicObjectTrans* trans = node->FindTrans(row);
        if (trans == nullptr)
            trans = node->FindTransTo(label, target, FALSE);
        if (!target.empty())
            ++withTarget;
        if (trans == nullptr)
            trans = node->AddTransTo(target, this);
        if (trans != nullptr) {
            // Tying the arrow to the row lets the next update find it by row. The label is set on
            // every pass because the arrow may have been found with an older one.
            trans->m_row = row;
            linked.push_back(trans);
            trans->m_label = label;
        }
    }
    m_linkingTable = nullptr;

    if (node->GetOutgoing().size() == withTarget)
        return;
    // The unused arrows are gathered first, because removing one changes the list this loop walks.
    std::vector<const CFsmGraphicObjectTrans*> unused;
    for (const auto& trans : node->GetOutgoing())
        if (std::find(linked.begin(), linked.end(), trans.get()) == linked.end())
            unused.push_back(trans.get());
    for (const CFsmGraphicObjectTrans* trans : unused) {
        // The target node must drop the arrow before RemoveOutgoing destroys it, or it would be
        // left with a pointer to a dead object.
        if (CFsmGraphicObjectState* target = trans->GetTargetNode())
            target->RemoveIncoming(trans);
        node->RemoveOutgoing(trans); // destroyed here
    }
}

// Null stands for every table after the first. The always table has no state node to update, so it
// is passed over even when it is given directly. m_diagramTable is left on the last table updated.
void CFsmDoc::UpdateStateGraphics(CTable* table) {
    std::vector<CTable*> tables;
    if (table != nullptr) {
        tables.push_back(table);
    } else {
        for (std::size_t i = 1; i < m_tables.size(); ++i)
            tables.push_back(m_tables[i].get());
    }
    for (CTable* t : tables) {
        if (dynamic_cast<CAlwaysTable*>(t) != nullptr || NodeOf(t) == nullptr)
            continue;
        m_diagramTable = t;
        UpdateNode(t);
    }
}

// Gives every table a new graphic, replacing what it had, and then resets the view settings. All
// nodes are in place before UpdateStateGraphics adds arrows, so each possible target table already
// has its node by then.
void CFsmDoc::BuildDefaultDiagram() {
    if (m_tables.empty())
        return;
    m_tables[0]->SetGraphicObject(std::make_unique<CFsmGraphicObjectAlways>("Always", 0, kAlwaysBox));
    m_refPoint = kAlwaysBox.TopLeft();
    if (m_tables.size() > 1) {
        CTable& initial = *m_tables[1];
        initial.SetGraphicObject(std::make_unique<CFsmGraphicObjectState>(
            GetInitStateName(), initial.GetStateId(), 1, CPoint(65, 150)));
    }
    // The further states fill a grid about as wide as it is high. With six tables, four are
    // further states and columns is 2: nodes go to x = 250 and 500, then 750 exceeds the limit of
    // 700 and the next row starts 200 lower.
    const int further = GetTableCount() - 2;
    const int columns = CeilSqrt(further);
    int x = 250;
    int y = 60;
    for (std::size_t i = 2; i < m_tables.size(); ++i) {
        CTable& table = *m_tables[i];
        std::string name;
        if (const CState* state = table.GetStateRow())
            name = CompactForm(CellText(state->GetNameField()));
        table.SetGraphicObject(
            std::make_unique<CFsmGraphicObjectState>(name, table.GetStateId(), 2, CPoint(x, y)));
        x += 250;
        if (x > columns * 250 + 200) {
            x = 250;
            y += 200;
        }
    }
    UpdateStateGraphics(nullptr);
    m_diagramTable = nullptr;
    ResetViewSettings();
    // Serialize clears this flag before it reads, so after a load it tells whether the diagram was
    // made here or came from the file.
    m_diagramGenerated = TRUE;
}

// Returns FALSE for a name already in use or one the name cell does not take. The new table
// belongs to this function until it is appended, so a refusal discards it and leaves the table
// list as it was.
BOOL CFsmDoc::AddStateAt(const std::string& name, int x, int y) {
    std::string stateName;
    for (const auto& table : m_tables) {
        table->GetStateName(stateName);
        if (stateName == name)
            return FALSE;
    }
    auto table = std::make_unique<CTable>(this);
    table->Init(this, nullptr);
    CField& nameCell = table->GetStateRow()->GetNameField();
    // A name the state dictionary does not hold cannot stand in a state-name cell.
    if (nameCell.SetText(name, 0) != 0 || CellText(nameCell).empty())
        return FALSE;
    // Drawn only after the name is accepted, so a refused name uses up no number.
    const int number = m_nextStateNumber++;
    table->SetGraphicObject(
        std::make_unique<CFsmGraphicObjectState>(name, table->GetStateId(), number, CPoint(x, y)));
    m_tables.push_back(std::move(table));
    TablesChanged();
    return TRUE;
}

// Besides measuring, this can change m_refPoint, so it is not a plain query. The rectangle starts
// at (0, 0, 1, 1) and therefore covers the origin even when all nodes lie far from it.
CRect CFsmDoc::GetDiagramExtent() {
    CRect extent(0, 0, 1, 1);
    if (m_tables.empty())
        return extent;
    if (const auto* box = DynamicDowncast<CFsmGraphicObjectAlways>(m_tables[0]->GetGraphicObject()))
        extent.UnionRect(extent, box->m_box);
    for (std::size_t i = 1; i < m_tables.size(); ++i) {
        CFsmGraphicObjectState* node = NodeOf(m_tables[i].get());
        if (node == nullptr)
            continue;
        CRect circle;
        node->GetCircleRect(&circle);
        extent.UnionRect(extent, circle);
        // m_extent is used only when CalcTransExtent reports success for this node.
        if (node->CalcTransExtent())
            extent.UnionRect(extent, node->m_extent);
    }
    // Positions come from files: the sums are kept inside the coordinate range.
    extent.left = diagram_coords::Clamp(std::int64_t(extent.left) + m_originOffset.x);
    extent.top = diagram_coords::Clamp(std::int64_t(extent.top) + m_originOffset.y);
    // The reference point moves only left and up, and the extent reaches at least to it. With left
    // = 0, a point at x = 20 is pulled to 0 and the result starts at -60 after the margin; a point
    // at -100 stays and the result starts at -160.
    if (m_refPoint.x > extent.left)
        m_refPoint.x = extent.left;
    else
        extent.left = m_refPoint.x;
    if (m_refPoint.y > extent.top)
        m_refPoint.y = extent.top;
    else
        extent.top = m_refPoint.y;
    extent.SetRect(diagram_coords::Clamp(std::int64_t(extent.left) - kExtentMargin),
                   diagram_coords::Clamp(std::int64_t(extent.top) - kExtentMargin),
                   diagram_coords::Clamp(std::int64_t(extent.right) + kExtentMargin),
                   diagram_coords::Clamp(std::int64_t(extent.bottom) + kExtentMargin));
    return extent;
}

// Tables without a graphic are skipped. m_refPoint is not moved along, and the document is marked
// modified even for a zero offset.
void CFsmDoc::MoveAllGraphics(int dx, int dy) {
    for (const auto& table : m_tables)
        if (CFsmGraphicObject* graphic = table->GetGraphicObject())
            graphic->Offset(dx, dy);
    SetModifiedFlag(TRUE);
}

// Records the first view's window relative to the main window, in the settings that StoreDiagram
// writes. Without window services or views the earlier rectangle stays.
void CFsmDoc::StoreDiagramWindowRect() {
    IFsmWindowServices* windows = FsmWindows();
    if (windows == nullptr || GetViews().empty())
        return;
    const CRect v = windows->GetViewWindowRect(GetViews().front());
    const CRect m = windows->GetMainWindowRect();
    CRect& r = m_view.diagramWindowRect;
    // Right and bottom build on the left and top just set, so the order matters. A 400 by 300 view
    // at (150, 200) with the main window at (20, 30) gives left 120, top 73, right 528, bottom
    // 400.
    r.left = v.left - m.left - 10;
    r.top = v.top - m.top - 97;
    r.right = r.left + v.Width() + 8;
    r.bottom = r.top + v.Height() + 27;
}

// Views that are not diagram views are passed over.
void CFsmDoc::SaveDiagramFrameRects() {
    const std::vector<CView*> views = GetViews();
    for (CView* view : views)
        if (auto* diagram = dynamic_cast<IFsmGraphicView*>(view))
            diagram->SaveFrameRect();
}
