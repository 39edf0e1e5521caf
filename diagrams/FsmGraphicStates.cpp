// The diagram's commands on one state: insert (from the menu or a double click on empty space),
// delete with its arrows and their rows, pick a state and bring it into view. The clipboard
// commands have nothing to work on in the diagram.

#include "diagrams/FsmGraphicView.h"

#include "documents/FsmDoc.h"
#include "machineview/TableStrings.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/dict/Dict.h"
#include "model/support/StringTable.h"
#include "model/table/Table.h"
#include "platform/core/UiServices.h"

#include <algorithm>

void CFsmGraphicView::RegisterStateCommands() {
    OnCommand(ID_STATE_INSERT, [this] { InsertStateAtCentre(); });
    OnCommand(ID_STATE_DELETE, [this] { DeleteState(nullptr); });
    OnUpdateCommand(ID_STATE_DELETE, [this](CCmdUI& ui) {
        const CFsmDoc* doc = GetFsmDoc();
        const CTable* current = doc != nullptr ? doc->GetCurrentTable() : nullptr;
        ui.Enable(current != nullptr && current->GetStateKind() == CTable::STATE_ORDINARY ? TRUE : FALSE);
    });
    for (UINT id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE}) {
        OnCommand(id, [] {});
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(FALSE); });
    }
}

BOOL CFsmGraphicView::InsertStateAtCentre() {
    const QRect client = ClientRect();
    const CPoint centre = ToDiagram(QPoint(client.right() / 2, client.bottom() / 2));
    return InsertStateAt(centre.x, centre.y);
}

BOOL CFsmGraphicView::InsertStateAt(int x, int y) {
    CFsmDoc* doc = GetFsmDoc();
    IStateNameAsker* asker = StateNameAsker();
    if (doc == nullptr || asker == nullptr)
        return FALSE;
    std::string name;
    const bool answered = asker->AskStateName(*doc, this, false, name);
    // The keys come back to the diagram after the question.
    activateWindow();
    setFocus();
    if (!answered || name.empty())
        return FALSE;
    // The dialog has put a new name into the dictionary; a name it does not hold inserts nothing.
    if (doc->GetAllDict().GetStateDict().Find(name) == kNoSlot)
        return FALSE;
    if (!doc->AddStateAt(name, x, y))
        return FALSE;
    doc->SetModifiedFlag();
    update();
    return TRUE;
}

BOOL CFsmGraphicView::DeleteState(CTable* table) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return FALSE;
    if (table == nullptr)
        table = doc->GetCurrentTable();
    if (table == nullptr)
        return FALSE;
    int index = -1;
    for (int i = 0; i < doc->GetTableCount(); ++i)
        if (doc->GetTableAt(i) == table)
            index = i;
    // Neither the "Always" table nor the first state goes.
    if (index < 2)
        return FALSE;
    if (Ui().MessageBox(GetString(IDS_ASK_DELETE_STATE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return TRUE;
    std::vector<CTable*> linked;
    table->GetDiagramLinks(linked);
    linked.erase(std::remove(linked.begin(), linked.end(), table), linked.end());
    // The views that start again from their tables: their edits go in first, or nothing changes.
    for (CTable* other : linked) {
        CView* shown = doc->FindTableView(other);
        if (auto* view = dynamic_cast<IFsmView*>(shown); view != nullptr && !view->CommitEdit(FALSE)) {
            ReportCommitFailure(shown);
            return FALSE;
        }
    }
    if (CFsmGraphicObjectState* node = DiagramNodeOf(table))
        node->RemoveAllTrans();
    if (CView* own = doc->FindTableView(table))
        doc->CloseTableView(own, FALSE);
    for (CTable* other : linked)
        if (CView* shown = doc->FindTableView(other))
            shown->OnInitialUpdate();
    doc->DeleteTable(table);
    doc->SetCurrentPos(nullptr);
    doc->SetModifiedFlag();
    update();
    return TRUE;
}

void CFsmGraphicView::PickState() {
    CFsmDoc* doc = GetFsmDoc();
    IStateNameAsker* asker = StateNameAsker();
    if (doc == nullptr || asker == nullptr)
        return;
    std::string name;
    const bool answered = asker->AskStateName(*doc, this, true, name);
    activateWindow();
    setFocus();
    if (!answered || name.empty())
        return;
    CTable* table = doc->FindStateTable(name);
    if (table == nullptr)
        return;
    SetCurrentTable(table);
    // Centres the window on the state while the zoom is below 150 %.
    ZoomIn(0);
}
