// The machine document's table-view windows: opening a table in a window or bringing its window
// forward, closing them, and the window in which a build error is shown.

#include "documents/FsmDoc.h"

#include "documents/DocStrings.h"
#include "documents/FsmWindows.h"
#include "model/services/FsmViewServices.h"
#include "model/support/StringTable.h"
#include "model/table/Table.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/UiServices.h"

#include <algorithm>

namespace {

// Null until SetFsmWindows is called, so users of FsmWindows test the result. Nothing here deletes
// the object.
IFsmWindowServices* g_fsmWindows = nullptr;

// With exactly this many table views counted as open, OpenTableView closes the first one before it
// opens another.
constexpr int kReusedWindowCount = 4;

// The format "%s - %s" with "Doc" and "Idle" gives "Doc - Idle". With a single placeholder only
// the title is inserted.
std::string FormatTitle(const std::string& format, const std::string& title, const std::string& state) {
    std::string text = format;
    for (const std::string* insert : {&title, &state}) {
        const std::size_t at = text.find("%s");
        if (at == std::string::npos)
            break;
        text.replace(at, 2, *insert);
    }
    return text;
}

void Activate(CView* view) {
    if (view != nullptr)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->ActivateFrame();
}

} // namespace

IFsmWindowServices* FsmWindows() {
    return g_fsmWindows;
}

void SetFsmWindows(IFsmWindowServices* services) {
    g_fsmWindows = services;
}

// Falls back to the first pane when the frame has no active view. A frame of another kind gives
// null.
CView* GetFrameView(CFrameWnd* pFrame) {
    auto* frame = dynamic_cast<IFsmChildFrame*>(pFrame);
    if (frame == nullptr)
        return nullptr;
    if (CView* active = frame->GetActiveView())
        return active;
    return frame->GetFirstPaneView();
}

// Compares table pointers, not state names, so a renamed state still finds its window.
CView* CFsmDoc::FindTableView(const CTable* table) const {
    for (CView* view : GetViews())
        if (auto* tableView = dynamic_cast<IFsmTableView*>(view))
            if (tableView->GetShownTable() == table)
                return view;
    return nullptr;
}

CView* CFsmDoc::GetFirstTableView() const {
    for (CView* view : GetViews())
        if (dynamic_cast<IFsmTableView*>(view) != nullptr)
            return view;
    return nullptr;
}

// For views A, B, C and view C, A goes behind C and then B behind A, which leaves C, A, B. The
// loop runs over a copy because the document's list changes at every step.
void CFsmDoc::MoveViewToHead(CView* view) {
    // The framework's list only appends: the others leave and come back behind it.
    const std::vector<CView*> views = GetViews();
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // the list is never empty here, but it must not close the document
    for (CView* other : views) {
        if (other == view)
            continue;
        RemoveView(other);
        AddView(other);
    }
    m_bAutoDelete = autoDelete;
}

// A table already on show is only brought forward. Otherwise a window is opened, either as an
// additional one or in place of the first table view. FALSE means nothing was opened, though an
// older view may already have been closed by then.
BOOL CFsmDoc::OpenTableView(const std::string& stateName, CTable* table, TablePos pos, BOOL newWindow) {
    if (table == nullptr)
        return FALSE;
    if (CView* shown = FindTableView(table)) {
        // A shown view that is not the first goes to the end of the list, which makes it the last
        // in line to be replaced. Automatic deletion is off meanwhile, since removing a sole view
        // could otherwise close the document.
        if (shown != GetFirstTableView()) {
            const BOOL autoDelete = m_bAutoDelete;
            m_bAutoDelete = FALSE;
            RemoveView(shown);
            AddView(shown);
            m_bAutoDelete = autoDelete;
        }
        Activate(shown);
        return TRUE;
    }

    // With no table view open there is none to replace.
    if (m_openTableViews == 0)
        newWindow = TRUE;
    CRect place;
    bool havePlace = false;
    // The position is taken before the close, while the frame still exists. It is reused only when
    // the caller did not ask for a new window; reaching the limit closes the first view but leaves
    // the new window where the framework puts it.
    if (m_openTableViews == kReusedWindowCount || !newWindow) {
        if (CView* first = GetFirstTableView()) {
            if (auto* frame = dynamic_cast<IFsmChildFrame*>(first->GetParentFrame())) {
                place = frame->GetWindowRect();
                havePlace = true;
            }
            // Closing commits the pending edit. If the edit is refused, the old window stays and
            // the new table is not opened.
            if (!CloseTableView(first, TRUE)) {
                Ui().MessageBox(GetString(IDS_ERROR_IN_EXPRESSION), MB_OK | MB_ICONSTOP);
                return FALSE;
            }
        }
    }

    IFsmWindowServices* windows = FsmWindows();
    CDocTemplate* tmpl = windows != nullptr ? windows->GetFsmViewTemplate(2) : nullptr;
    if (tmpl == nullptr)
        return FALSE;
    CFrameWnd* frame = tmpl->CreateNewFrame(this, nullptr);
    if (frame == nullptr)
        return FALSE;
    auto* child = dynamic_cast<IFsmChildFrame*>(frame);
    if (!newWindow && havePlace && child != nullptr)
        child->MoveWindowTo(place);

    CView* view = GetFrameView(frame);
    if (auto* tableView = dynamic_cast<IFsmTableView*>(view))
        tableView->SetShownTable(table, pos);
    table->SetCursor(CURSOR_KEEP, FALSE);
    table->SetCursor(CURSOR_FIRST, TRUE);
    // The replacement moves to the head, so it is again the first table view and the next one to
    // be replaced.
    if (!newWindow && view != nullptr)
        MoveViewToHead(view);
    tmpl->InitialUpdateFrame(frame, this, TRUE);
    if (child != nullptr)
        child->SetWindowText(FormatTitle(GetString(IDS_TABLE_VIEW_TITLE), GetTitle(), stateName));
    frame->ActivateFrame();
    ++m_openTableViews;
    return TRUE;
}

// With commit set, a refused edit keeps the window open, brings it forward and returns FALSE.
// Without commit the close request is sent with no attempt to save the edit.
BOOL CFsmDoc::CloseTableView(CView* view, BOOL commit) {
    if (view == nullptr)
        return FALSE;
    if (commit) {
        auto* fsmView = dynamic_cast<IFsmView*>(view);
        if (fsmView != nullptr && !fsmView->CommitEdit(FALSE)) {
            Activate(view);
            return FALSE;
        }
    }
    if (auto* frame = dynamic_cast<IFsmChildFrame*>(view->GetParentFrame()))
        frame->SendClose();
    return TRUE;
}

void CFsmDoc::CloseAllTableViews() {
    // A copy is needed because each close can shorten the document's own list.
    const std::vector<CView*> views = GetViews();
    for (CView* view : views) {
        // A closed view may take others with it: only views still ours are closed.
        const auto& now = GetViews();
        if (dynamic_cast<IFsmTableView*>(view) != nullptr &&
            std::find(now.begin(), now.end(), view) != now.end())
            CloseTableView(view, FALSE);
    }
}

// Takes the frame of the document's first view, of whatever kind, and asks for a diagram window
// only when there are no views. The result can be null, either for want of a frame or because the
// frame has no active view.
CView* CFsmDoc::GetErrorView() {
    CFrameWnd* frame = nullptr;
    if (!GetViews().empty()) {
        frame = GetViews().front()->GetParentFrame();
    } else if (IFsmWindowServices* windows = FsmWindows()) {
        frame = windows->ShowInDiagramWindow(this);
    }
    if (frame == nullptr)
        return nullptr;
    frame->ActivateFrame();
    auto* child = dynamic_cast<IFsmChildFrame*>(frame);
    return child != nullptr ? child->GetActiveView() : nullptr;
}
