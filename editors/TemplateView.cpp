/*
 * Edits a template document's two dictionaries, states on the left and commands with their numeric
 * values on the right, each with an entry field, a sorted owner-drawn list and three buttons. The
 * list lines hold dictionary slots, and names and values are looked up through them when drawing
 * or selecting. Selecting a line copies its entry to the fields; the buttons build a new entry
 * from the fields and hand it to AddEntry or ModifyEntry, which both sides share. The dictionary
 * is changed first and the list follows when it accepts. Both dictionaries belong to the document,
 * and their pointers stay null until OnInitialUpdate finds one.
 */
#include "editors/TemplateView.h"

#include "documents/TemplateDoc.h"
#include "editors/EditorStrings.h"
#include "model/dict/StateName.h"
#include "model/dict/TmplCmdName.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/DC.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <cctype>

namespace {

constexpr WORD kNameClasses = SEL_DIGITS | SEL_LETTERS | SEL_OTHER;

} // namespace

// Both halves have the same stretch, so they share the width equally on either side of the sunken
// line.
CTemplateView::CTemplateView(QWidget* parent) : CFormView(parent) {
    auto* row = new QHBoxLayout(this);
    // Captures by reference, which holds because it is called only within this constructor.
    auto buttonRow = [&](std::initializer_list<std::pair<UINT, const char*>> buttons) {
        auto* line = new QHBoxLayout;
        for (const auto& [id, text] : buttons)
            line->addWidget(AddButton(id, text));
        return line;
    };

    // The states.
    auto* left = new QGridLayout;
    m_stateEdit = new CSelectedEdit(kNameClasses, this);
    auto* statesLabel = new QLabel(QStringLiteral("&States:"), this);
    statesLabel->setBuddy(m_stateEdit);
    m_stateList = new COwnerDrawList(this);
    m_stateList->SetDrawItem([this](CDC* dc, const CRect& r, int i, UINT s) { DrawState(dc, r, i, s); });
    left->addWidget(statesLabel, 0, 0);
    left->addWidget(m_stateEdit, 1, 0);
    left->addWidget(m_stateList, 2, 0);
    // The mnemonics of the two halves must differ: Alt+O and Alt+E act on states, Alt+M and Alt+D
    // on commands. "Add" has none here, as Alt+A belongs to the commands.
    left->addLayout(buttonRow({{ID_TMPL_STATE_ADD, "Add"}, {ID_TMPL_STATE_MODIFY, "M&odify"},
                               {ID_TMPL_STATE_DELETE, "D&elete"}}),
                    3, 0);
    row->addLayout(left, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line);

    // The commands.
    auto* right = new QGridLayout;
    m_commandEdit = new CSelectedEdit(kNameClasses, this);
    m_valueEdit = new CSelectedEdit(kNameClasses | SEL_BLANK | SEL_OPERATORS, this);
    // The range is given to the field, but its character classes let more than digits in, so
    // NewCommandFromFields checks the typed text again.
    m_valueEdit->SetRange(0, kMaxValue);
    m_valueEdit->setMaximumWidth(fontMetrics().averageCharWidth() * 8);
    m_upDown = new CUpDown(m_valueEdit, this);
    auto* commandsLabel = new QLabel(QStringLiteral("&Commands:"), this);
    commandsLabel->setBuddy(m_commandEdit);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(0);
    fields->addWidget(m_commandEdit, 1);
    fields->addSpacing(4);
    fields->addWidget(m_valueEdit);
    fields->addWidget(m_upDown);
    m_commandList = new COwnerDrawList(this);
    m_commandList->SetDrawItem([this](CDC* dc, const CRect& r, int i, UINT s) { DrawCommand(dc, r, i, s); });
    right->addWidget(commandsLabel, 0, 0);
    right->addLayout(fields, 1, 0);
    right->addWidget(m_commandList, 2, 0);
    right->addLayout(buttonRow({{ID_TMPL_COMMAND_ADD, "&Add"}, {ID_TMPL_COMMAND_MODIFY, "&Modify"},
                                {ID_TMPL_COMMAND_DELETE, "&Delete"}}),
                     3, 0);
    row->addLayout(right, 1);
    for (COwnerDrawList* list : {m_stateList, m_commandList}) {
        // Room for 14 lines: with items 16 pixels high that is 224 pixels.
        list->setMinimumSize(fontMetrics().averageCharWidth() * 34, list->ItemHeight() * 14);
        WatchKeys(list);
    }
    for (QWidget* w : {m_stateEdit, m_commandEdit, m_valueEdit})
        WatchKeys(w);
    connect(m_stateList, &QListWidget::itemSelectionChanged, this, &CTemplateView::OnStateSelected);
    connect(m_commandList, &QListWidget::itemSelectionChanged, this, &CTemplateView::OnCommandSelected);

    SetAccelerators({{Qt::Key_B, Qt::ControlModifier, ID_DOC_BUILD}});
    // What Enter runs until a field gets the focus and eventFilter chooses again.
    m_defaultCommand = ID_TMPL_STATE_ADD;

    OnCommand(ID_TMPL_STATE_ADD, [this] { OnStateAdd(); });
    OnCommand(ID_TMPL_STATE_MODIFY, [this] { OnStateModify(); });
    OnCommand(ID_TMPL_STATE_DELETE, [this] { OnStateDelete(); });
    OnCommand(ID_TMPL_COMMAND_ADD, [this] { OnCommandAdd(); });
    OnCommand(ID_TMPL_COMMAND_MODIFY, [this] { OnCommandModify(); });
    OnCommand(ID_TMPL_COMMAND_DELETE, [this] { OnCommandDelete(); });
    OnCommand(ID_DOC_BUILD, [this] {
        if (CTemplateDoc* doc = GetTemplateDoc())
            doc->OnBuild();
    });
    OnCommand(ID_CHANGE_PREFIX, [this] {
        if (CTemplateDoc* doc = GetTemplateDoc())
            doc->OnChangePrefix();
    });
}

CTemplateDoc* CTemplateView::GetTemplateDoc() const {
    return dynamic_cast<CTemplateDoc*>(GetDocument());
}

int CTemplateView::GetViewKind() const {
    return KIND_TEMPLATE;
}

// Follows the focus to choose what Enter does. The lists do not change the choice, so Enter in a
// list still runs the command of the field used last.
bool CTemplateView::eventFilter(QObject* watched, QEvent* event) {
    // Enter adds the entry of the side whose field has the focus.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_stateEdit)
            m_defaultCommand = ID_TMPL_STATE_ADD;
        else if (watched == m_commandEdit || watched == m_valueEdit)
            m_defaultCommand = ID_TMPL_COMMAND_ADD;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl, Alt and Shift are ruled out; the keypad's Enter carries a keypad modifier of
        // its own and must still pass.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == 0) {
            event->accept();
            // The key can arrive twice, first as ShortcutOverride and then as KeyPress. Accepting
            // the first claims it from the shortcuts, and running on the second alone keeps the
            // entry from being added twice.
            if (event->type() == QEvent::KeyPress)
                RunCommand(m_defaultCommand);
            return true;
        }
    }
    return CFormView::eventFilter(watched, event);
}

void CTemplateView::OnInitialUpdate() {
    CTemplateDoc* doc = GetTemplateDoc();
    // Set before the base class runs, because FillLists skips a dictionary whose pointer is null
    // and an earlier update would show empty lists.
    m_pStates = doc != nullptr ? &doc->GetStateDict() : nullptr;
    m_pCommands = doc != nullptr ? &doc->GetCommandDict() : nullptr;
    // The frame is sized to fit the form.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->adjustSize();
    CFormView::OnInitialUpdate();
    m_stateEdit->setFocus();
}

// Ignores the hint and rebuilds both lists, so their selections are lost. The state field is
// emptied, while the command and value fields keep their text.
void CTemplateView::OnUpdate(CView*, LPARAM, CObject*) {
    m_stateEdit->clear();
    FillLists();
}

// Each line stores the entry's slot, which stays the same when a rename changes the entry's place
// in the sorted order.
void CTemplateView::FillLists() {
    m_stateList->clear();
    m_commandList->clear();
    if (m_pStates != nullptr)
        for (WORD slot : m_pStates->SortedSlots())
            m_stateList->InsertItem(-1, slot);
    if (m_pCommands != nullptr)
        for (WORD slot : m_pCommands->SortedSlots())
            m_commandList->InsertItem(-1, slot);
}

// With nothing selected the field is left alone, so a name being typed survives a cleared
// selection.
void CTemplateView::OnStateSelected() {
    const int index = m_stateList->CurrentIndex();
    if (index >= 0 && m_pStates != nullptr)
        m_stateEdit->setText(ToQt(m_pStates->GetName(m_stateList->ItemValue(index))));
}

void CTemplateView::OnCommandSelected() {
    const int index = m_commandList->CurrentIndex();
    if (index < 0 || m_pCommands == nullptr)
        return;
    // The cast also gives null for an empty slot, so one test covers both a missing entry and one
    // of another type.
    const auto* command = dynamic_cast<const CTmplCmdName*>(m_pCommands->GetAt(m_commandList->ItemValue(index)));
    if (command == nullptr)
        return;
    m_commandEdit->setText(ToQt(command->GetName()));
    m_valueEdit->setText(QString::number(unsigned(command->GetValue())));
}

void CTemplateView::MarkModified() {
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
}

void CTemplateView::PlaceLine(COwnerDrawList* list, int oldIndex, WORD slot, WORD position) {
    // takeItem hands the item to the caller, so it has to be deleted here.
    if (oldIndex >= 0)
        delete list->takeItem(oldIndex);
    list->Select(list->InsertItem(position, slot));
}

// Null means that the name is empty; the focus has then gone back to the field, and callers just
// stop.
std::unique_ptr<CStateName> CTemplateView::NewStateFromField() {
    const std::string name = FieldText(m_stateEdit);
    if (name.empty()) {
        m_stateEdit->setFocus();
        return nullptr;
    }
    return std::make_unique<CStateName>(name, short(-1));
}

// Checks the name first, then the value, and stops at the first that fails with the focus on that
// field. The caller owns the result.
std::unique_ptr<CTmplCmdName> CTemplateView::NewCommandFromFields() {
    const std::string name = FieldText(m_commandEdit);
    if (name.empty()) {
        m_commandEdit->setFocus();
        return nullptr;
    }
    const std::string value = TrimBlanks(FieldText(m_valueEdit));
    if (value.empty()) {
        Ui().Beep(MB_ICONEXCLAMATION);
        m_valueEdit->setFocus();
        return nullptr;
    }
    // An unsigned number of at most 256; a sign, a letter or a larger number is out of range.
    const bool digits = value.size() <= 5 && std::all_of(value.begin(), value.end(), [](char c) {
                            // The cast matters for accented letters: isdigit is undefined for a
                            // negative char.
                            return std::isdigit(static_cast<unsigned char>(c)) != 0;
                        });
    // The digit test comes first because stoul throws on text without a number, and five digits at
    // most keep it from overflowing. "256" and "00256" pass, "257" is too large, and "-1" fails on
    // its sign.
    if (!digits || std::stoul(value) > kMaxValue) {
        Ui().MessageBox(GetString(IDS_TMPL_VALUE_OUT_OF_RANGE));
        m_valueEdit->setFocus();
        return nullptr;
    }
    return std::make_unique<CTmplCmdName>(name, WORD(std::stoul(value)));
}

void CTemplateView::AddEntry(CDict& dict, COwnerDrawList* list, std::unique_ptr<CDictItem> entry,
                             CSelectedEdit* field) {
    // Add gets the bare pointer while entry still owns the object. On success the release below
    // leaves it to the dictionary; on kNoSlot entry frees it at the end.
    const WORD slot = dict.Add(entry.get());
    if (slot == kNoSlot) {
        Ui().MessageBox(GetString(IDS_TMPL_NAME_EXISTS_INSERT), MB_OK | MB_ICONWARNING);
    } else {
        entry.release();
        PlaceLine(list, -1, slot, dict.GetSortedPos(slot));
        MarkModified();
    }
    // Done on success and failure alike: with the name selected, typing the next one replaces it.
    field->setFocus();
    field->selectAll();
}

// The source stays with the caller, who frees it; the dictionary changes the entry in place under
// its old slot. That is why the slot read at the start still serves to find the new position.
void CTemplateView::ModifyEntry(CDict& dict, COwnerDrawList* list, int selected, const CDictItem& source) {
    // The line moves to the entry's new sorted position.
    const WORD slot = list->ItemValue(selected);
    // Zero means refused: the list and the modified flag stay as they were, and so does the typed
    // text.
    if (dict.ModifyAt(slot, source) == 0) {
        Ui().MessageBox(GetString(IDS_TMPL_NAME_EXISTS_MODIFY), MB_OK | MB_ICONWARNING);
        return;
    }
    PlaceLine(list, selected, slot, dict.GetSortedPos(slot));
    MarkModified();
}

// The slot is read from the line before the line goes. If the dictionary refuses the removal, the
// line stays, so the two keep matching.
void CTemplateView::DeleteEntry(CDict& dict, COwnerDrawList* list, int selected) {
    if (!dict.RemoveAt(list->ItemValue(selected)))
        return;
    delete list->takeItem(selected);
    MarkModified();
}

bool CTemplateView::IsInitStateLine(int selected) const {
    if (selected != 0)
        return false;
    Ui().MessageBox(GetString(IDS_TMPL_INIT_STATE_FIXED), MB_OK | MB_ICONWARNING);
    return true;
}

// Needs m_pCommands set, which both callers check. The excepted slot lets a command keep its own
// value when only its name changes; adding passes kNoSlot, as there is no entry to leave out. On a
// clash it tells the user and returns to the value field.
bool CTemplateView::IsValueUsed(WORD value, WORD exceptSlot) {
    if (m_pCommands->FindByValue(value, exceptSlot) == kNoSlot)
        return false;
    Ui().MessageBox(GetString(IDS_TMPL_VALUE_USED));
    m_valueEdit->setFocus();
    return true;
}

void CTemplateView::OnStateAdd() {
    if (m_pStates == nullptr)
        return;
    if (std::unique_ptr<CStateName> state = NewStateFromField())
        AddEntry(*m_pStates, m_stateList, std::move(state), m_stateEdit);
}

void CTemplateView::OnStateModify() {
    const int selected = m_stateList->CurrentIndex();
    // The fixed line is checked before the field is read, so its message comes even when the name
    // is empty.
    if (m_pStates == nullptr || selected < 0 || IsInitStateLine(selected))
        return;
    if (std::unique_ptr<CStateName> state = NewStateFromField())
        ModifyEntry(*m_pStates, m_stateList, selected, *state);
}

void CTemplateView::OnStateDelete() {
    const int selected = m_stateList->CurrentIndex();
    if (m_pStates != nullptr && selected >= 0 && !IsInitStateLine(selected))
        DeleteEntry(*m_pStates, m_stateList, selected);
}

void CTemplateView::OnCommandAdd() {
    if (m_pCommands == nullptr)
        return;
    std::unique_ptr<CTmplCmdName> command = NewCommandFromFields();
    // The value must be free before the name is tried; a name already in use is found later, by
    // AddEntry.
    if (command && !IsValueUsed(command->GetValue(), kNoSlot))
        AddEntry(*m_pCommands, m_commandList, std::move(command), m_commandEdit);
}

void CTemplateView::OnCommandModify() {
    const int selected = m_commandList->CurrentIndex();
    if (m_pCommands == nullptr || selected < 0)
        return;
    std::unique_ptr<CTmplCmdName> command = NewCommandFromFields();
    if (command && !IsValueUsed(command->GetValue(), m_commandList->ItemValue(selected)))
        ModifyEntry(*m_pCommands, m_commandList, selected, *command);
}

void CTemplateView::OnCommandDelete() {
    const int selected = m_commandList->CurrentIndex();
    if (m_pCommands != nullptr && selected >= 0)
        DeleteEntry(*m_pCommands, m_commandList, selected);
}

// An index without an entry still gets its background and bottom line, just no text.
void CTemplateView::DrawState(CDC* pDC, const CRect& rect, int index, UINT state) {
    const CDictItem* entry = m_pStates != nullptr && index >= 0 ? m_pStates->GetAt(m_stateList->ItemValue(index))
                                                                : nullptr;
    DrawListItemBack(pDC, rect, entry != nullptr, state);
    if (entry != nullptr) {
        // Leaves 5 pixels at each side and the bottom row for the line: a 200 by 16 item at the
        // origin has its text in 5 to 195 by 0 to 15.
        CRect cell(rect.left + 5, rect.top, rect.right - 5, rect.bottom - 1);
        pDC->DrawText(entry->GetName(), &cell, ListCellFormat());
    }
    DrawListItemEnd(pDC, rect, state, false);
}

void CTemplateView::DrawCommand(CDC* pDC, const CRect& rect, int index, UINT state) {
    const auto* entry = m_pCommands != nullptr && index >= 0
                            ? dynamic_cast<const CTmplCmdName*>(m_pCommands->GetAt(m_commandList->ItemValue(index)))
                            : nullptr;
    DrawListItemBack(pDC, rect, entry != nullptr, state);
    if (entry != nullptr) {
        // The name column is as wide as the name field above it.
        const int end = rect.left + m_commandEdit->width();
        CRect cell(rect.left + 5, rect.top, end - 5, rect.bottom - 1);
        pDC->DrawText(entry->GetName(), &cell, ListCellFormat());
        DrawListItemColumnLine(pDC, rect, end);
        cell = CRect(end + 5, rect.top, rect.right - 5, rect.bottom - 1);
        pDC->DrawText(std::to_string(entry->GetValue()), &cell, ListCellFormat());
    }
    DrawListItemEnd(pDC, rect, state, false);
}
