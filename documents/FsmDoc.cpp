// The machine document: its life cycle, commands, table list and cursor steps.

#include "documents/FsmDoc.h"

#include "documents/DocDialogs.h"
#include "documents/DocStrings.h"
#include "documents/FsmWindows.h"
#include "model/dict/InputDict.h"
#include "model/dict/InputName.h"
#include "model/services/AppServices.h"
#include "model/services/FsmViewServices.h"
#include "model/services/Template.h"
#include "model/support/StringTable.h"
#include "model/table/AlwaysTable.h"
#include "model/table/State.h"
#include "model/table/Table.h"
#include "model/table/TableFieldIter.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/UiServices.h"

#include <algorithm>

IMPLEMENT_RUNTIME_CLASS(CFsmDoc, CIdDoc)

namespace {
// The box is 90 wide and 30 high. The initial state's centre has x = 65, the middle of 20 and 110,
// so a new diagram shows that state centred below the box; move both together.
const CRect kAlwaysBox(20, 40, 110, 70);
const CPoint kInitialStateCentre(65, 150);
} // namespace

CFsmDoc::CFsmDoc() {
    SetDocKind(DOC_KIND_VFSM);
    m_dicts = std::make_unique<CAllDict>(this, GetIdDict());
    OnCommand(ID_CHANGE_PREFIX, [this] { OnChangePrefix(); });
    OnCommand(ID_EM_MULTIPLE, [this] { OnEmMultiple(); });
    OnUpdateCommand(ID_EM_MULTIPLE, [this](CCmdUI& ui) { ui.SetCheck(OnUpdateEmMultiple() ? 1 : 0); });
}

CFsmDoc::~CFsmDoc() {
    // The tables go before the dictionaries their cells name.
    m_constructing.reset();
    m_diagramTable = nullptr;
    m_tables.clear();
}

// ---- life cycle

void CFsmDoc::DeleteContents() {
    m_constructing.reset(); // it links tables that go now
    m_diagramTable = nullptr;
    m_currentTable = nullptr;
    m_topTable = nullptr;
    // The tables go before the dictionaries are emptied further down, because their cells name
    // dictionary entries. The raw table pointers are cleared above, so none of them outlives its
    // table.
    m_tables.clear();
    TablesChanged();
    m_statesImported = FALSE;
    CIdDoc::DeleteContents();
    // The dictionaries stay, emptied: a failed open leaves nothing of the file behind.
    CStateDict& states = m_dicts->GetStateDict();
    states.RemoveAll();
    states.SetFixedCount(0);
    m_dicts->GetInputDict().RemoveAll();
    m_dicts->GetInputDict().SetTmplCmdCount(0);
    m_dicts->GetOutputDict().RemoveAll();
}

// Builds the smallest valid machine: the dictionaries first, then the "Always" table, then the
// initial state. m_valid stays FALSE until the last step, so after a cancelled dialog or a failure
// in the base class OnSaveDocument refuses to write the document.
BOOL CFsmDoc::OnNewDocument() {
    m_openTableViews = 0;
    m_valid = FALSE;
    m_statesImported = FALSE;
    if (!CIdDoc::OnNewDocument())
        return FALSE;

    std::string templateName;
    if (!m_noDialog && DocDialogs().RunNewFsmDialog(GetFirstView(), templateName) != IDOK)
        return FALSE;

    m_dicts->GetInputDict().AddOwned(std::make_unique<CInputName>(kAlwaysName, kNoSlot, 0, TRUE, FALSE));
    ITemplate* pTemplate = templateName.empty() ? nullptr : FindTemplateByName(templateName);
    if (pTemplate != nullptr) {
        m_dicts->GetStateDict().InitFromTemplate(pTemplate->GetStates());
    } else {
        // A name that finds no template counts as no choice. It is cleared so that
        // SetOwnCommandObject below does not record a template that was not applied.
        templateName.clear();
        m_dicts->GetStateDict().AddInitState();
    }
    GetIdDict()->SetOwnCommandObject(templateName);

    auto always = std::make_unique<CAlwaysTable>(this);
    always->Init(this);
    always->SetGraphicObject(std::make_unique<CFsmGraphicObjectAlways>("Always", 0, kAlwaysBox));
    m_tables.push_back(std::move(always));
    m_refPoint = kAlwaysBox.TopLeft();

    auto initial = std::make_unique<CTable>(this);
    initial->Init(this, nullptr);
    // The first cell of the new table takes the state's name. GetInitStateName reads the state
    // dictionary, which is why that was filled before any table was made.
    CTableFieldIter cells(initial.get());
    if (CField* name = cells.Next())
        name->SetText(GetInitStateName(), 0);
    initial->SetInitial(TRUE);
    m_emMode = 'S';
    initial->SetGraphicObject(std::make_unique<CFsmGraphicObjectState>(
        GetInitStateName(), initial->GetStateId(), 1, kInitialStateCentre));
    m_tables.push_back(std::move(initial));
    TablesChanged();

    m_currentTable = m_tables.front().get();
    m_topTable = m_currentTable;
    // With the two tables added above the count is 2, so numbering goes on from 2.
    m_nextStateNumber = GetTableCount();
    m_constructing.reset();
    m_diagramTable = nullptr;
    ResetViewSettings();
    m_originOffset = CPoint(0, 0);
    m_diagramGenerated = FALSE;
    m_valid = TRUE;
    return TRUE;
}

BOOL CFsmDoc::OnOpenDocument(const std::string& path) {
    // Serialize does nothing while the document is not valid, so the flag has to be set before the
    // base class reads the file. Below it takes the real outcome, which keeps a failed open from
    // being saved later.
    m_valid = TRUE;
    BOOL opened = CIdDoc::OnOpenDocument(path);
    // The framework reads nothing from an empty file; it holds no machine.
    if (opened && m_tables.empty()) {
        DeleteContents();
        SetModifiedFlag(FALSE);
        ReportSaveLoadException(path, std::make_exception_ptr(CArchiveException(CArchiveException::badIndex)),
                                FALSE);
        opened = FALSE;
    }
    m_valid = opened;
    return opened;
}

BOOL CFsmDoc::OnSaveDocument(const std::string& path) {
    // A document whose open failed is never written: it would replace the file with nothing.
    if (!m_valid)
        return FALSE;
    // Text still being edited in a view is not yet in the tables. It is committed before anything
    // is written, and one edit that does not parse stops the whole save, leaving the file as it
    // was.
    if (!CommitAllEdits()) {
        Ui().MessageBox(GetString(IDS_EXPRESSION_ERROR_IN_FILE) + path + "\r" + GetString(IDS_CANNOT_SAVE),
                        MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SaveDiagramFrameRects();
    const BOOL saved = CIdDoc::OnSaveDocument(path);
    if (saved)
        NotifyProject(0);
    return saved;
}

void CFsmDoc::OnCloseDocument() {
    SetModifiedFlag(FALSE);
    // Nothing after this call may use a member of the document.
    CIdDoc::OnCloseDocument(); // may delete the document
    App().ResetNameLists();
}

BOOL CFsmDoc::AskCloseWithoutSaving() {
    return Ui().MessageBox(GetString(IDS_CLOSE_WITHOUT_SAVING), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

// The active view decides what closing means. With the diagram view active the whole document is
// about to close, so edits are committed and the user may be asked to save. With a table view
// active only that window goes: it stays open just when its edit does not parse and the document
// is modified.
BOOL CFsmDoc::CanCloseFrame(CFrameWnd* pFrame) {
    auto* frame = dynamic_cast<IFsmChildFrame*>(pFrame);
    CView* active = frame != nullptr ? frame->GetActiveView() : nullptr;
    if (dynamic_cast<IFsmGraphicView*>(active) != nullptr) {
        if (!CommitAllEdits()) {
            if (!AskCloseWithoutSaving())
                return FALSE;
            // Agreeing to close gives up every unsaved change, not only the edit that does not
            // parse.
            SetModifiedFlag(FALSE);
        }
        const BOOL allowed = SaveModified();
        // The table windows close only after SaveModified has agreed, so a cancelled close leaves
        // them open.
        if (allowed)
            CloseAllTableViews();
        return allowed;
    }
    // A table-view frame never asks to save: the document stays open in its diagram frame.
    auto* view = dynamic_cast<IFsmView*>(active);
    // CommitEdit has to run before IsModified is asked, because the order of the operands decides
    // whether the edit is attempted at all. An edit that fails in an unmodified document is
    // dropped without a message.
    if (view == nullptr || view->CommitEdit(FALSE) || !IsModified())
        return TRUE;
    if (pFrame != nullptr)
        pFrame->ActivateFrame();
    Ui().MessageBox(GetString(IDS_ERROR_IN_EXPRESSION), MB_OK | MB_ICONSTOP);
    return FALSE;
}

std::string CFsmDoc::GetName() const {
    std::string name = CIdDoc::GetName();
    if (name.empty() && !m_tables.empty())
        name = m_tables.front()->GetComment()->GetText();
    return name;
}

// ---- commands

BOOL CFsmDoc::CommitAllEdits() {
    BOOL all = TRUE;
    CView* lastFailed = nullptr;
    // The loop works on its own copy of the view list, so a list that changes during a commit does
    // not disturb it. A failure does not end the loop: the remaining views still commit their
    // edits, and the last one that failed gets its frame activated.
    const std::vector<CView*> views = GetViews();
    for (CView* pView : views) {
        auto* view = dynamic_cast<IFsmView*>(pView);
        if (view == nullptr || !view->CanFind())
            continue;
        if (!view->CommitEdit(FALSE)) {
            all = FALSE;
            lastFailed = pView;
        }
    }
    if (lastFailed != nullptr)
        if (CFrameWnd* frame = lastFailed->GetParentFrame())
            frame->ActivateFrame();
    return all;
}

void CFsmDoc::OnFileSave() {
    if (!CommitAllEdits()) {
        Ui().MessageBox(GetString(IDS_ERROR_IN_EXPRESSION), MB_OK | MB_ICONSTOP);
        return;
    }
    RestoreCurrentDirectory();
    DoFileSave();
    SaveCurrentDirectory();
}

void CFsmDoc::OnFileSaveAs() {
    if (!CommitAllEdits()) {
        Ui().MessageBox(GetString(IDS_ERROR_IN_EXPRESSION), MB_OK | MB_ICONSTOP);
        return;
    }
    SaveAsWithNewPrefix();
}

void CFsmDoc::OnFileClose() {
    if (!CommitAllEdits()) {
        if (!AskCloseWithoutSaving())
            return;
        SetModifiedFlag(FALSE);
    }
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CFsmDoc::OnEmMultiple() {
    // Any mode other than 'M' switches to 'M', and 'M' goes back to 'S'.
    m_emMode = m_emMode != 'M' ? 'M' : 'S';
}

// ---- tables

int CFsmDoc::IndexOf(const CTable* table) const {
    if (table == nullptr)
        return -1;
    if (!m_tableIndexValid) {
        m_tableIndex.clear();
        m_tableIndex.reserve(m_tables.size());
        for (std::size_t i = 0; i < m_tables.size(); ++i)
            m_tableIndex.emplace(m_tables[i].get(), static_cast<int>(i));
        m_tableIndexValid = true;
    }
    auto it = m_tableIndex.find(table);
    return it == m_tableIndex.end() ? -1 : it->second;
}

int CFsmDoc::GetTableIndex(const CTable* table) const {
    return IndexOf(table);
}

CTable* CFsmDoc::GetTable(TablePos pos) const {
    // A position that is not null is returned as it is, without a check that it belongs to this
    // document.
    return pos != nullptr ? pos : m_currentTable;
}

std::vector<CTable*> CFsmDoc::GetTables() const {
    std::vector<CTable*> tables;
    tables.reserve(static_cast<std::size_t>(GetTableCount()));
    for (int i = 0; i < GetTableCount(); ++i)
        tables.push_back(GetTableAt(i));
    return tables;
}

CTable* CFsmDoc::GetTableAt(int index) const {
    if (index < 0 || index >= GetTableCount())
        return nullptr;
    return m_tables[static_cast<std::size_t>(index)].get();
}

CAlwaysTable* CFsmDoc::GetAlwaysTable() const {
    return m_tables.empty() ? nullptr : dynamic_cast<CAlwaysTable*>(m_tables.front().get());
}

TablePos CFsmDoc::GetFirstStatePos() const {
    return GetTableAt(1);
}

TablePos CFsmDoc::GetNextTablePos(TablePos pos) const {
    const int index = IndexOf(GetTable(pos));
    // Null steps on from the current table, not from the start of the list. The test for a
    // negative index matters: an unknown table has index -1, and -1 + 1 would wrongly give the
    // "Always" table.
    return index < 0 ? nullptr : GetTableAt(index + 1);
}

TablePos CFsmDoc::GetPrevTablePos(TablePos pos) const {
    const int index = IndexOf(GetTable(pos));
    return index <= 0 ? nullptr : GetTableAt(index - 1);
}

BOOL CFsmDoc::IsAlwaysTableCurrent() const {
    // Also TRUE when there is no current table, since null has no predecessor.
    // CanDeleteCurrentState relies on this to answer FALSE in that case.
    return GetPrevTablePos(m_currentTable) == nullptr;
}

BOOL CFsmDoc::IsFirstStateCurrent() const {
    const TablePos prev = GetPrevTablePos(m_currentTable);
    return prev != nullptr && prev == GetTableAt(0);
}

BOOL CFsmDoc::CanDeleteCurrentState() const {
    // Only a table at index 2 or later passes. DeleteTable itself protects just index 0, so
    // callers must ask here first to keep the initial state.
    return !IsAlwaysTableCurrent() && !IsFirstStateCurrent() && GetTableCount() > 2;
}

int CFsmDoc::InsertTableBefore(std::unique_ptr<CTable> table, TablePos pos) {
    if (table == nullptr)
        return -1;
    // Null means index 1, directly behind the "Always" table. A table put there becomes the first
    // state table, the place that belongs to the initial state. With an empty list, index 1
    // exceeds the count 0 and the insertion is refused.
    int index = pos == nullptr ? 1 : IndexOf(pos);
    // Nothing goes before the "Always" table, and a position must be one of ours.
    if (index < 1 || index > GetTableCount())
        return -1;
    m_tables.insert(m_tables.begin() + index, std::move(table));
    TablesChanged();
    return 0;
}

int CFsmDoc::InsertTableAfter(std::unique_ptr<CTable> table, TablePos pos) {
    if (table == nullptr || m_tables.empty())
        return -1;
    // With three tables, null gives index 2 and the new table lands at 3. The position of the
    // "Always" table is allowed here and leads to index 1.
    int index = pos == nullptr ? GetTableCount() - 1 : IndexOf(pos);
    if (index < 0)
        return -1;
    m_tables.insert(m_tables.begin() + index + 1, std::move(table));
    TablesChanged();
    return 0;
}

void CFsmDoc::ForgetTable(const CTable* table, TablePos replacement) {
    if (m_currentTable == table)
        m_currentTable = replacement;
    if (m_topTable == table)
        m_topTable = replacement;
    if (m_diagramTable == table)
        m_diagramTable = nullptr;
}

int CFsmDoc::DeleteTable(TablePos pos) {
    const int index = IndexOf(pos);
    // The "Always" table never goes; positions that are not ours are refused.
    if (index < 1)
        return 0;
    // The current and top positions move to the table before the deleted one: deleting index 3
    // selects 2, deleting 1 selects the "Always" table. This must happen while the old indexes
    // still hold.
    ForgetTable(pos, GetTableAt(index - 1));
    // The table leaves the list and the index map is marked stale before it is destroyed, so a
    // query made during its destruction no longer finds it.
    std::unique_ptr<CTable> gone = std::move(m_tables[static_cast<std::size_t>(index)]);
    m_tables.erase(m_tables.begin() + index);
    TablesChanged();
    gone.reset();
    return 1;
}

CTable* CFsmDoc::FindStateTable(const std::string& name) const {
    std::string stateName;
    // The search skips the "Always" table and compares exactly, including letter case; the first
    // match wins.
    for (std::size_t i = 1; i < m_tables.size(); ++i) {
        m_tables[i]->GetStateName(stateName);
        if (stateName == name)
            return m_tables[i].get();
    }
    return nullptr;
}

BOOL CFsmDoc::IsNameUsed(const CToken& token) const {
    for (const auto& table : m_tables)
        if (table->UsesToken(token))
            return TRUE;
    return FALSE;
}

int CFsmDoc::GetTableTopLine(TablePos pos) const {
    const CTable* target = GetTable(pos);
    int line = 0;
    for (const auto& table : m_tables) {
        if (table.get() == target)
            break;
        line += table->GetRowLine(nullptr);
    }
    return line;
}

const std::string& CFsmDoc::GetInitStateName() const {
    return m_dicts->GetStateDict().GetInitStateName();
}

// ---- cursor steps

int CFsmDoc::CursorUp() {
    // A step that the table cannot make puts the cursor on its first field instead of moving to
    // another table. The three methods below work the same way with their own direction and end,
    // and the result is 1 in every case.
    if (CTable* table = GetTable(nullptr))
        if (!table->MoveCursorVertical(-1))
            table->SetCursor(CURSOR_FIRST, TRUE);
    return 1;
}

int CFsmDoc::CursorDown() {
    if (CTable* table = GetTable(nullptr))
        if (!table->MoveCursorVertical(+1))
            table->SetCursor(CURSOR_LAST, TRUE);
    return 1;
}

int CFsmDoc::CursorNextField() {
    if (CTable* table = GetTable(nullptr))
        if (!table->MoveCursorHorizontal(+1))
            table->SetCursor(CURSOR_LAST, TRUE);
    return 1;
}

int CFsmDoc::CursorPrevField() {
    if (CTable* table = GetTable(nullptr))
        if (!table->MoveCursorHorizontal(-1))
            table->SetCursor(CURSOR_FIRST, TRUE);
    return 1;
}

BOOL CFsmDoc::GoToNextTable() {
    // The neighbour is looked up before anything changes, so at the last table the cursor and the
    // current table stay as they are and the result is FALSE.
    CTable* next = GetNextTablePos(m_currentTable);
    if (m_currentTable == nullptr || next == nullptr)
        return FALSE;
    m_currentTable->SetCursor(CURSOR_KEEP, FALSE);
    m_currentTable = next;
    m_currentTable->SetCursor(CURSOR_FIRST, TRUE);
    return TRUE;
}

BOOL CFsmDoc::GoToPrevTable() {
    CTable* prev = GetPrevTablePos(m_currentTable);
    if (m_currentTable == nullptr || prev == nullptr)
        return FALSE;
    m_currentTable->SetCursor(CURSOR_KEEP, FALSE);
    m_currentTable = prev;
    m_currentTable->SetCursor(CURSOR_FIRST, TRUE);
    return TRUE;
}

// ---- machine context

CDict* CFsmDoc::GetDict(int dictKind) const {
    return dictKind >= DICT_INPUT && dictKind <= DICT_STATE ? m_dicts->GetDict(dictKind) : nullptr;
}

std::vector<const CTokenList*> CFsmDoc::GetStateNameLists() const {
    std::vector<const CTokenList*> lists;
    lists.reserve(m_tables.size());
    // Tables without a state row are left out, so an index into the result need not match a table
    // index.
    for (std::size_t i = 1; i < m_tables.size(); ++i)
        if (const CState* state = m_tables[i]->GetStateRow())
            lists.push_back(state->GetNameField().GetTokenList());
    return lists;
}

CTable* CFsmDoc::GetCurrentTable() const {
    // While a node's arrows are linked, new arrows start at that node's table.
    return m_linkingTable != nullptr ? m_linkingTable : m_currentTable;
}

// ---- iterator

CStateTableIter::CStateTableIter(const CFsmDoc* doc) : m_doc(doc) {}

CTable* CStateTableIter::Next() {
    if (m_doc == nullptr)
        return nullptr;
    // The walk keeps an index, not a table, so the list should not change meanwhile: if the table
    // just returned from index 2 is deleted, the next one moves from 3 to 2 and is skipped.
    CTable* table = m_doc->GetTableAt(m_index);
    if (table != nullptr)
        ++m_index;
    return table;
}
