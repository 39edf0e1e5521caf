/*
 * Holds the behaviour shared by the machine's views: the table font and its metrics, the in-place
 * editor, the commands on the whole machine and the keys that start them. Building, dictionary
 * editing and the template commands call CommitEdit first and stop when it fails, so that typed
 * text reaches the document before it is used. Cursor movement is neutral here, so showing an
 * error or a search hit depends on a derived view overriding GotoPosition. A key passes from the
 * shortcut override to keyPressEvent and then through RunCommand to the view and its document.
 */
#include "machineview/FsmView.h"
#include "machineview/TablePrintJob.h"

#include "dictionaries/DictStrings.h"
#include "dictionaries/DictionaryDialogs.h"
#include "documents/DocDialogs.h"
#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "machineview/EditField.h"
#include "machineview/GenerateTemplate.h"
#include "machineview/MachineViewHost.h"
#include "machineview/TableStrings.h"
#include "model/dict/AllDict.h"
#include "model/services/TmplMap.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/table/Table.h"
#include "model/table/TextDrawing.h"
#include "platform/core/UiServices.h"
#include "platform/qt/CommandManager.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/QtDC.h"
#include "resources/Resources.h"

#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The commands whose keys (the command table's shortcuts) the machine views take before the main
// window's shortcuts, so that the field being edited commits first.
constexpr UINT kViewKeyCommands[] = {
    ID_DICT_INPUT,  ID_DICT_OUTPUT,  ID_DICT_OBJECT, ID_DICT_STATE, ID_ROW_DELETE, ID_STATE_DELETE,
    ID_ROW_INSERT,  ID_ROW_APPEND,   ID_STATE_INSERT, ID_STATE_APPEND, ID_DEBUG_VIEW, ID_VALID_NAME,
    ID_FSM_BUILD,   ID_EDIT_COPY,    ID_EDIT_CUT,     ID_EDIT_PASTE,   ID_FIND_STRING,
};

// The view's command of the key, or 0.
UINT ViewCommandOfKey(const QKeyEvent* event) {
    // Filled on the first call and kept until the program ends, so shortcuts changed in the
    // command table afterwards are not seen. Sequences of several keys are left out, because one
    // key event can match only a single combination.
    static const std::vector<std::pair<QKeyCombination, UINT>> keys = [] {
        std::vector<std::pair<QKeyCombination, UINT>> out;
        for (UINT id : kViewKeyCommands)
            if (const CCommandInfo* info = ProgramCommandTable().Find(id))
                for (const QKeySequence& sequence : CommandShortcuts(*info))
                    if (sequence.count() == 1)
                        out.emplace_back(sequence[0], id);
        return out;
    }();
    // Only Shift, Ctrl and Alt take part in the comparison. The keypad flag is dropped, so Delete
    // on the numeric pad matches like the main Delete key.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeyCombination pressed(mods, Qt::Key(event->key()));
    // If two commands share a key, the one listed earlier in kViewKeyCommands wins.
    for (const auto& [key, id] : keys)
        if (key == pressed)
            return id;
    return 0;
}

} // namespace

// With belowMinor 98, versions 0.95 and 0.97 pass, while 0.94, 0.98 and 1.95 do not.
bool IsVersionBetween095And(int major, int minor, int belowMinor) {
    return major == 0 && minor >= 95 && minor < belowMinor;
}

// Handed out by reference, because the constructor and ApplyTableFontToAll assign the shared value
// through it.
std::optional<LOGFONT>& CFsmView::AppTableFont() {
    static std::optional<LOGFONT> font;
    return font;
}

CFsmView::CFsmView(QWidget* parent) : CQtView(parent) {
    // Creation: the application's table font, grown until its line height is even.
    if (!AppTableFont())
        AppTableFont() = MakeLogFont(font(), 1.0);
    // The view works on its own copy. MeasureFont may grow that copy, while the shared value set
    // by the first view stays as it was taken from the widget.
    m_logFont = *AppTableFont();
    MeasureFont();
    m_edit = new CEditField(this, this);
    // Must follow MeasureFont, which may have changed m_logFont; the editor and the table then use
    // the same line height.
    m_edit->SetTableFont(m_logFont);
    m_recalc = true;
    OnCommand(ID_FSM_BUILD, [this] { OnBuild(); });
    RegisterPictureCommands();
    RegisterPrintCommands();
    OnCommand(ID_FIND_STRING, [this] { OpenFind(); });
    OnCommand(ID_CHANGE_FONT, [this] {
        if (!CommitEdit(FALSE))
            return;
        // Through the application's services, which a script answers; no application, no dialog.
        IMachineViewHost* host = MachineViewHost();
        // Goes into the dialog as the present font and comes back as the user's choice.
        QFont chosen = MakeQFont(m_logFont, 1.0);
        if (host == nullptr || !host->AskFont(chosen, this))
            return;
        // GetParentFrame does not return a widget type, hence the cast through QWidget. Without an
        // MDI frame the area is null, and the choice is only stored for views created later.
        auto* frame = dynamic_cast<QMdiSubWindow*>(dynamic_cast<QWidget*>(GetParentFrame()));
        ApplyTableFontToAll(frame != nullptr ? frame->mdiArea() : nullptr, MakeLogFont(chosen, 1.0));
    });
    // The dialogs and panels behind these come with their own windows: disabled until then.
    const std::pair<UINT, WORD> dictionaryCommands[] = {{ID_DICT_INPUT, 0}, {ID_DICT_OUTPUT, 1}, {ID_DICT_OBJECT, 3}};
    for (const auto& [id, kind] : dictionaryCommands) {
        OnCommand(id, [this, kind] { OpenDictionary(kind, 0xFFFF, 0xFFFF); });
        // Asks the same conditions as OpenDictionary, so the command is greyed where opening would
        // be refused. RunCommand relies on this handler too, as it runs nothing that is disabled.
        OnUpdateCommand(id, [this, kind](CCmdUI& ui) {
            const IDictionaryDialogs* dialogs = GetDictionaryDialogs();
            ui.Enable(GetFsmDoc() != nullptr && dialogs != nullptr && dialogs->CanEditDictionary(kind));
        });
    }
    // States: the dictionary in a table view; the diagram picks a state instead.
    OnCommand(ID_DICT_STATE, [this] {
        if (GetViewKind() == KIND_FSM_TABLE)
            OpenDictionary(2, 0xFFFF, 0xFFFF);
        else if (CanPickState())
            PickState();
    });
    OnUpdateCommand(ID_DICT_STATE, [this](CCmdUI& ui) {
        const IDictionaryDialogs* dialogs = GetDictionaryDialogs();
        ui.Enable(GetFsmDoc() != nullptr &&
                  (GetViewKind() == KIND_FSM_TABLE ? dialogs != nullptr && dialogs->CanEditDictionary(2) : CanPickState()));
    });
    RegisterGenerateTemplate();
}

CFsmView::~CFsmView() = default;

void CFsmView::EditDictionary(WORD dictKind, WORD row, WORD column) {
    OpenDictionary(dictKind, row, dictKind == 3 ? WORD(IDC_ID_DESCRIPTION) : column);
}

BOOL CFsmView::OpenDictionary(WORD dictKind, WORD row, WORD controlId) {
    CFsmDoc* doc = GetFsmDoc();
    IDictionaryDialogs* dialogs = GetDictionaryDialogs();
    // CommitEdit stands last on purpose: the edit is committed only once it is known that a dialog
    // can open, and a failed commit keeps the dialog closed.
    if (doc == nullptr || dialogs == nullptr || !dialogs->CanEditDictionary(dictKind) || !CommitEdit(FALSE))
        return FALSE;
    const BOOL ok = dialogs->EditDictionary(*doc, dictKind, row, controlId, window());
    // The cells may show names that were just changed, so the view repaints; after a cancel it
    // does not.
    if (ok)
        update();
    return ok;
}

void CFsmView::RegisterGenerateTemplate() {
    OnCommand(ID_GENERATE_TEMPLATE, [this] {
        if (CFsmDoc* doc = GetFsmDoc(); doc != nullptr && CommitEdit(FALSE))
            GenerateTemplate(*doc);
    });
    OnUpdateCommand(ID_GENERATE_TEMPLATE, [this](CCmdUI& ui) {
        const CFsmDoc* doc = GetFsmDoc();
        ui.Enable(doc != nullptr && doc->IsGeneric() && TemplateDocTemplate() != nullptr);
    });
    OnCommand(ID_CHANGE_TEMPLATE, [this] {
        if (CFsmDoc* doc = GetFsmDoc(); doc != nullptr && CommitEdit(FALSE))
            ChangeTemplate(*doc);
    });
}

void CFsmView::ChangeTemplate(CFsmDoc& doc) {
    const std::string oldName = doc.GetTemplateName();
    std::string newName = oldName;
    // Names are compared by their map key, not by spelling, so a new spelling that yields the same
    // key counts as no change and raises no question.
    if (DocDialogs().RunNewFsmDialog(this, newName) != IDOK || CTmplMap::MakeKey(newName) == CTmplMap::MakeKey(oldName))
        return;
    const std::string question = newName.empty() ? GetString(IDS_CHANGE_TEMPLATE_GENERIC)
                                                 : FormatString1(GetString(IDS_CHANGE_TEMPLATE_TO), newName);
    if (Ui().MessageBox(question, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    CAllDict& dicts = doc.GetAllDict();
    // The order matters: the old template is detached while the document still carries its name,
    // then the new name is set, and only then is the state dictionary synchronised, since
    // SyncWithTemplate receives no name. Going from a template to none only detaches; going from
    // none to a template only synchronises.
    if (!oldName.empty()) {
        dicts.GetStateDict().DetachTemplate();
        dicts.GetInputDict().DetachTemplateCommands();
    }
    doc.GetIdDict()->SetOwnCommandObject(newName);
    if (!newName.empty())
        dicts.GetStateDict().SyncWithTemplate();
    doc.SetModifiedFlag(TRUE);
    doc.UpdateAllViews(nullptr);
}

// Tries at most eight sizes, each one unit further from zero, because a negative lfHeight grows
// downwards. For example, if -13 measures 15 pixels, -14 is tried, and a measured 16 ends the
// loop. After eight odd results the last enlarged font is returned unmeasured, so callers must not
// take evenness as guaranteed.
LOGFONT CFsmView::WithEvenLineHeight(LOGFONT font) {
    for (int tries = 0; tries < 8; ++tries) {
        CFont made;
        made.CreateFontIndirect(&font);
        int height = 0;
        WithMeasuringDC(made, [&height](CDC* dc) { height = GetTextHeight(dc); });
        if (height % 2 == 0)
            break;
        font.lfHeight += font.lfHeight < 0 ? -1 : 1;
    }
    return font;
}

void CFsmView::ApplyTableFontToAll(QMdiArea* area, const LOGFONT& font) {
    // Stored before the area is checked, so that views opened later get the font even when there
    // are no open ones to update.
    AppTableFont() = WithEvenLineHeight(font);
    if (area == nullptr)
        return;
    for (QMdiSubWindow* frame : area->subWindowList())
        if (auto* view = dynamic_cast<CFsmView*>(frame->widget()))
            view->SetTableFont(*AppTableFont());
}

// The height is settled before m_font is created, so m_logFont and m_font describe the same font.
// The minimums of 2 and 1 keep later divisions by the metrics valid and half a line at least one
// pixel.
void CFsmView::MeasureFont() {
    m_logFont = WithEvenLineHeight(m_logFont);
    m_font.CreateFontIndirect(&m_logFont);
    WithMeasuringDC(m_font, [this](CDC* dc) {
        m_lineHeight = std::max(GetTextHeight(dc), 2);
        m_charWidth = std::max(GetCharCellWidth(dc), 1);
    });
}

// Nothing is drawn on the image; it only gives the device context something to measure against, so
// its size is of no account. The context ends with the call, and the callback must not keep the
// pointer.
void CFsmView::WithMeasuringDC(const CFont& font, const std::function<void(CDC*)>& measure) {
    QImage device(4, 4, QImage::Format_ARGB32_Premultiplied);
    CQtDC dc(&device);
    dc.SelectObject(font);
    measure(&dc);
}

// Null without a document or with one of another type; callers have to test for it.
CFsmDoc* CFsmView::GetFsmDoc() const {
    return dynamic_cast<CFsmDoc*>(GetDocument());
}

CTable* CFsmView::GetTable() const {
    CFsmDoc* doc = GetFsmDoc();
    return doc != nullptr ? doc->GetCurrentTable() : nullptr;
}

void CFsmView::GetCursorOrigin(int& line, int& column) const {
    line = m_cursorTableOrigin;
    column = m_leftColumn;
}

// The extra row covers one that is partly visible: 100 pixels at 16 per line give 6 + 1 = 7. An
// exact fit also counts one more, 96 pixels giving 7.
int CFsmView::VisibleRows() const {
    return height() / std::max(m_lineHeight, 1) + 1;
}

int CFsmView::VisibleColumns() const {
    return width() / std::max(m_charWidth, 1) + 1;
}

BOOL CFsmView::MoveCursor(int, BOOL) {
    return TRUE;
}

// FALSE means the place could not be reached; ShowErrorAt and FindNext then give up without
// showing anything.
BOOL CFsmView::GotoPosition(int, int, int) {
    return FALSE;
}

BOOL CFsmView::ShowErrorAt(WORD tableIndex, WORD listIndex, WORD position, WORD errorCode) {
    // Field numbers for GotoPosition lie one above the list index, so index 0 is field 1. The
    // message appears only after the cursor has reached the place, so that the user sees what it
    // refers to.
    if (!GotoPosition(tableIndex, listIndex + 1, position))
        return FALSE;
    const std::string text = GetString(errorCode);
    Ui().MessageBox(text, MB_OK | MB_ICONSTOP);
    Ui().SetStatusText(text);
    return TRUE;
}

BOOL CFsmView::BeepStatus(UINT stringId) {
    Ui().Beep(MB_ICONASTERISK);
    Ui().SetStatusText(GetString(stringId));
    return TRUE;
}

int CFsmView::GetCursorKind() const {
    const CTable* table = GetTable();
    return table != nullptr ? table->GetCursorKind() : FIELD_NONE;
}

// Measuring comes first because it may alter m_logFont, which the editor then receives. The
// rebuild comes last, when the new metrics are in place.
void CFsmView::SetTableFont(const LOGFONT& font) {
    m_logFont = font;
    MeasureFont();
    m_edit->SetTableFont(m_logFont);
    Rebuild(TRUE);
}

void CFsmView::ShowVersionNotices() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    // The two ranges overlap: a 0.97 file gets both notices, a 0.98 file only the second. Both
    // also get the fixed count of 1 in the state dictionary, set before the second message is
    // shown.
    const int major = doc->GetFileVersionMajor();
    const int minor = doc->GetFileVersionMinor();
    if (IsVersionBetween095And(major, minor, 98))
        Ui().MessageBox(GetString(IDS_CONVERTED_BEFORE_098), MB_OK | MB_ICONEXCLAMATION);
    if (IsVersionBetween095And(major, minor, 99)) {
        doc->GetAllDict().GetStateDict().SetFixedCount(1);
        Ui().MessageBox(GetString(IDS_CONVERTED_BEFORE_099), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CFsmView::OnInitialUpdate() {
    CQtView::OnInitialUpdate();
}

void CFsmView::OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView) {
    CQtView::OnActivateView(activate, pActivateView, pDeactiveView);
    if (IMachineViewHost* host = MachineViewHost()) {
        if (activate && host->MachineFrameHost() != nullptr)
            host->MachineFrameHost()->UpdateToolbars(GetViewKind());
        // Also called on deactivation, with activate telling the host which of the two it is.
        host->ShowNameDialogsForView(activate, GetViewKind(), this);
    }
    if (activate)
        CFindStr::ViewActivatedIfOpen(this);
}

IStateNameAsker*& CFsmView::StateNameAsker() {
    static IStateNameAsker* asker = nullptr;
    return asker;
}

void CFsmView::OpenFind() {
    std::string initial;
    GetSelectedText(initial);
    CFindStr::Instance().Open(FindTarget(), initial);
}

// Both ends are inclusive: three tables give 0 to 2. Without a document the range is 0 to -1,
// which is empty.
void CFsmView::FindTableRange(int& first, int& last) const {
    first = 0;
    const CFsmDoc* doc = GetFsmDoc();
    last = doc != nullptr ? doc->GetTableCount() - 1 : -1;
}

BOOL CFsmView::FindFirst(std::string& text, BOOL matchCase, BOOL searchComments) {
    m_findPos = CFindPosition{};
    // Field -1 is the comment line and 0 the first field after it, so this choice decides whether
    // the search begins with the comment.
    m_findPos.field = searchComments ? -1 : 0;
    // Only the first table is needed here; FindNext asks for the whole range again.
    int last = 0;
    FindTableRange(m_findPos.table, last);
    return FindNext(text, matchCase, searchComments);
}

BOOL CFsmView::FindNext(std::string& text, BOOL matchCase, BOOL searchComments) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return FALSE;
    // Changes the caller's string in place, so a search without case leaves it in upper case.
    if (!matchCase)
        text = ToUpperAscii(text);
    int first = 0;
    int last = -1;
    FindTableRange(first, last);
    int hitStart = 0;
    // m_findPos is both the starting point and the result. It is kept between calls, which is how
    // the next search continues after this hit.
    if (!FindInTables(*doc, m_findPos, text, matchCase != FALSE, searchComments != FALSE, UINT(m_viewMode),
                      first, last, hitStart))
        return FALSE;
    CTable* table = doc->GetTableAt(m_findPos.table);
    // The field is shifted by one as in ShowErrorAt, so the comment line, -1, becomes field 0.
    if (!GotoPosition(m_findPos.table, m_findPos.field + 1, 1000 + hitStart))
        return FALSE;
    // The hit shows in the table's view (this one, or the one the diagram opened).
    auto* shown = dynamic_cast<CFsmView*>(doc->FindTableView(table));
    if (shown == nullptr)
        shown = this;
    if (auto* frame = dynamic_cast<QMdiSubWindow*>(dynamic_cast<QWidget*>(shown->GetParentFrame())))
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    // The stored position is the end of the hit. With position 12 and a text of 4 characters the
    // selection runs from 8 to 12.
    const int end = m_findPos.position;
    shown->m_edit->SetSel(std::max(0, end - static_cast<int>(text.size())), end);
    shown->m_edit->setFocus();
    return TRUE;
}

void CFsmView::OnDestroy() {
    if (IMachineViewHost* host = MachineViewHost())
        host->CloseNameDialogs();
}

BOOL CFsmView::RunCommand(UINT id) {
    // The view comes before the document in the chain, so it is offered the command first.
    std::vector<CCmdTarget*> chain{this};
    if (auto* target = dynamic_cast<CCmdTarget*>(GetDocument()))
        chain.push_back(target);
    CCmdUI ui(id);
    // The first pass only asks whether a target knows the command and has it enabled; the second
    // pass runs it. A disabled command therefore does nothing when its key is pressed.
    if (!RouteCommand(chain, id, &ui) || !ui.m_enabled)
        return FALSE;
    return RouteCommand(chain, id, nullptr);
}

bool CFsmView::IsAccelerator(const QKeyEvent* event) {
    return ViewCommandOfKey(event) != 0;
}

bool CFsmView::HandleAccelerator(QKeyEvent* event) {
    const UINT command = ViewCommandOfKey(event);
    if (command == 0)
        return false;
    // The result is ignored: a key that belongs to a command is used up even if the command is
    // disabled, and does not reach the default key handling.
    RunCommand(command);
    return true;
}

void CFsmView::keyPressEvent(QKeyEvent* event) {
    if (!HandleAccelerator(event))
        CQtView::keyPressEvent(event);
}

bool CFsmView::event(QEvent* event) {
    // Accepting the override makes Qt deliver the key as an ordinary key press instead of firing
    // the main window's shortcut. The command itself runs later, in keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && IsAccelerator(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return CQtView::event(event);
}

void CFsmView::OnBuild() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr || !CommitEdit(FALSE))
        return;
    // Every view of the machine commits first; one that does not parse stops the build.
    for (CView* other : doc->GetViews()) {
        auto* view = dynamic_cast<IFsmView*>(other);
        if (other == this || view == nullptr)
            continue;
        // The frame of the view that refused is brought forward, so the user sees the text that
        // has to be corrected.
        if (!view->CommitEdit(FALSE)) {
            if (CFrameWnd* frame = other->GetParentFrame())
                frame->ActivateFrame();
            return;
        }
    }
    // Comes after all commits, since these can modify the document. If the save does not succeed,
    // nothing is built.
    if (doc->IsModified() && !doc->SaveIfModified())
        return;
    if (doc->Build() != 0) {
        BeepStatus(IDS_BUILD_FAILED);
        return;
    }
    // The XML export runs only after a successful build and has its own failure text, which tells
    // it apart from a failed build.
    BeepStatus(doc->ExportXml() ? IDS_FILES_BUILT : IDS_BUILD_XML_FAILED);
}
