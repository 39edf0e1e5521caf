/*
 * Edits a unit's object-id dictionary through a form. The fields become a fresh entry, the
 * dictionary accepts or refuses it, and only after it accepts do the list line and the modified
 * flag follow. Line n of the list stands for sorted position n and carries the entry's slot, so
 * the handlers turn the selected line into a slot, and painting reads the entry back through it.
 * Selecting a line copies its entry into the fields. OnInitialUpdate has to run before the entry
 * commands have any effect, since it fetches the dictionary they share.
 */
#include "editors/UnitView.h"

#include "documents/DocStrings.h"
#include "documents/UnitDoc.h"
#include "editors/EditorStrings.h"
#include "editors/UnitCommandDictionary.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/support/StringTable.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/DC.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFieldLimit = 25;

} // namespace

CUnitView::CUnitView(QWidget* parent) : CFormView(parent) {
    auto* grid = new QGridLayout(this);
    m_nameEdit = new CSelectedEdit(SEL_DIGITS | SEL_LETTERS | SEL_OTHER, this);
    m_typeCombo = new QComboBox(this);
    m_descEdit = new CSelectedEdit(SEL_DIGITS | SEL_LETTERS | SEL_OTHER | SEL_OPERATORS, this);
    m_nameEdit->setMaxLength(kFieldLimit);
    m_descEdit->setMaxLength(kFieldLimit);
    m_nameEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 22);
    m_descEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 26);
    // The buddy gives the label's Alt key a target: pressing it moves the focus to the field
    // below.
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("Id &name", m_nameEdit), 0, 0);
    grid->addWidget(label("&Type", m_typeCombo), 0, 1);
    grid->addWidget(label("D&escription", m_descEdit), 0, 2);
    grid->addWidget(m_nameEdit, 1, 0);
    grid->addWidget(m_typeCombo, 1, 1);
    grid->addWidget(m_descEdit, 1, 2);
    m_list = new COwnerDrawList(this);
    m_list->setMinimumHeight(m_list->ItemHeight() * 16);
    // The list stores no text of its own for the columns; each paint comes back to DrawItem, which
    // reads the dictionary as it is at that moment.
    m_list->SetDrawItem([this](CDC* dc, const CRect& r, int i, UINT s) { DrawItem(dc, r, i, s); });
    grid->addWidget(m_list, 2, 0, 1, 3);
    grid->setHorizontalSpacing(0);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QVBoxLayout;
    const std::pair<UINT, const char*> kButtons[] = {
        {ID_UNIT_INSERT_BUTTON, "&Insert"}, {ID_UNIT_APPEND, "&Append"},     {ID_UNIT_MODIFY_BUTTON, "&Modify"},
        {ID_UNIT_DELETE_BUTTON, "&Delete"}, {ID_UNIT_MOVE_UP, "Move &Up"}, {ID_UNIT_MOVE_DOWN, "Move D&own"},
        {ID_UNIT_COMMANDS, "Commands"}};
    for (const auto& [id, text] : kButtons)
        buttons->addWidget(AddButton(id, text));
    Button(ID_UNIT_INSERT_BUTTON)->setDefault(true);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 3, 3, 1);
    grid->setColumnMinimumWidth(3, 0);
    for (QWidget* w : {static_cast<QWidget*>(m_nameEdit), static_cast<QWidget*>(m_typeCombo),
                       static_cast<QWidget*>(m_descEdit), static_cast<QWidget*>(m_list)})
        WatchKeys(w);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CUnitView::OnSelectionChanged);

    // Enter inserts (the form's default button); the menu shows the keys that work.
    SetAccelerators({{Qt::Key_Return, Qt::NoModifier, ID_UNIT_INSERT},
                     {Qt::Key_Return, Qt::ControlModifier, ID_UNIT_MODIFY},
                     {Qt::Key_Delete, Qt::ControlModifier, ID_UNIT_DELETE},
                     {Qt::Key_B, Qt::ControlModifier, ID_DOC_BUILD}});

    OnCommand(ID_UNIT_INSERT_BUTTON, [this] { OnInsert(false); });
    OnCommand(ID_UNIT_INSERT, [this] { OnInsert(false); });
    OnCommand(ID_UNIT_APPEND, [this] { OnInsert(true); });
    OnCommand(ID_UNIT_MODIFY_BUTTON, [this] { OnModify(); });
    OnCommand(ID_UNIT_MODIFY, [this] { OnModify(); });
    OnCommand(ID_UNIT_DELETE_BUTTON, [this] { OnDelete(); });
    OnCommand(ID_UNIT_DELETE, [this] { OnDelete(); });
    OnCommand(ID_UNIT_MOVE_UP, [this] { OnMove(true); });
    OnCommand(ID_UNIT_MOVE_DOWN, [this] { OnMove(false); });
    OnCommand(ID_UNIT_COMMANDS, [this] { OnCommands(); });
    // Asked again at each update, so a dictionary installed after the view was built still enables
    // the command.
    OnUpdateCommand(ID_UNIT_COMMANDS, [](CCmdUI& ui) { ui.Enable(UnitCommandDictionary() != nullptr); });
    OnCommand(ID_DOC_BUILD, [this] { OnBuild(); });
    OnCommand(ID_CHANGE_PREFIX, [this] {
        if (CUnitDoc* doc = GetUnitDoc())
            doc->OnChangePrefix();
    });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
}

CUnitDoc* CUnitView::GetUnitDoc() const {
    return dynamic_cast<CUnitDoc*>(GetDocument());
}

int CUnitView::GetViewKind() const {
    return KIND_UNIT;
}

// Fetches the dictionary before FillList needs it. Without a unit document the pointer stays null,
// the list stays empty and the entry commands return early.
void CUnitView::OnInitialUpdate() {
    CUnitDoc* doc = GetUnitDoc();
    m_pIdDict = doc != nullptr ? doc->GetIdDict() : nullptr;
    m_typeCombo->clear();
    const auto& order = g_DictTypes.GetUnitTypeOrder();
    // The item data is the place in the unit type order, not the type itself; NewEntryFromFields
    // and OnSelectionChanged translate through the same order.
    for (std::size_t pos = 0; pos < order.size(); ++pos)
        m_typeCombo->addItem(ToQt(g_DictTypes.GetTypeName(order[pos])), int(pos));
    // Qt selects the first item added to an empty combo box. Clearing that makes the user choose a
    // type, because NewEntryFromFields refuses index -1.
    m_typeCombo->setCurrentIndex(-1);
    FillList();
    m_bChanged = false;
    // The Commands button follows whether a dictionary is installed.
    Button(ID_UNIT_COMMANDS)->setEnabled(IsCommandEnabled(ID_UNIT_COMMANDS));
    m_nameEdit->setFocus();
}

void CUnitView::OnUpdate(CView*, LPARAM, CObject*) {
    FillList();
}

void CUnitView::FillList() {
    // Read before clear(), which drops the selection.
    const int selected = m_list->CurrentIndex();
    m_list->clear();
    if (m_pIdDict == nullptr)
        return;
    // Lines are added in sorted order with the slot as their value. The handlers pass a line
    // number straight to GetSlotAt, so both orders must stay equal.
    for (WORD position = 0; position < m_pIdDict->GetCount(); ++position)
        m_list->InsertItem(position, m_pIdDict->GetSlotAt(position));
    if (selected >= 0)
        m_list->Select(std::min(selected, m_list->count() - 1));
}

void CUnitView::OnSelectionChanged() {
    const int index = m_list->CurrentIndex();
    // Clearing the list or losing the selection leaves the fields as they are, so typed text
    // survives.
    if (index < 0 || m_pIdDict == nullptr)
        return;
    const auto* entry = dynamic_cast<const CIdName*>(m_pIdDict->GetAtSorted(WORD(index)));
    if (entry == nullptr)
        return;
    m_nameEdit->setText(ToQt(entry->GetName()));
    m_descEdit->setText(ToQt(entry->GetDescription()));
    // A type without an item makes findData return -1, which leaves the combo box with nothing
    // chosen.
    m_typeCombo->setCurrentIndex(m_typeCombo->findData(int(g_DictTypes.GetUnitTypeListPos(entry->GetType()))));
}

// The name is checked first, so with both name and type missing the focus goes to the name. An
// empty description is accepted.
std::unique_ptr<CIdName> CUnitView::NewEntryFromFields() {
    const std::string name = FieldText(m_nameEdit);
    if (name.empty()) {
        m_nameEdit->setFocus();
        Ui().Beep(MB_ICONEXCLAMATION);
        return nullptr;
    }
    const int chosen = m_typeCombo->currentIndex();
    if (chosen < 0) {
        m_typeCombo->setFocus();
        Ui().Beep(MB_ICONEXCLAMATION);
        return nullptr;
    }
    const int pos = m_typeCombo->itemData(chosen).toInt();
    const WORD type = g_DictTypes.GetUnitTypeOrder()[std::size_t(pos)];
    return std::make_unique<CIdName>(name, type, FieldText(m_descEdit));
}

void CUnitView::FocusName() {
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
}

void CUnitView::MarkModified() {
    m_bChanged = true;
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
}

// Asks the dictionary first and adds a line only for an accepted entry, so a refused name leaves
// list and document untouched.
void CUnitView::OnInsert(bool append) {
    if (m_pIdDict == nullptr)
        return;
    std::unique_ptr<CIdName> entry = NewEntryFromFields();
    if (!entry)
        return;
    const int selected = m_list->CurrentIndex();
    const WORD position = selected < 0 ? 0 : WORD(append ? selected + 1 : selected);
    // The dictionary gets the bare pointer while entry still owns the object. On kNoSlot entry
    // frees it on return; on success release() must follow, or the object would be deleted twice.
    const WORD slot = m_pIdDict->InsertAt(position, entry.get());
    if (slot == kNoSlot) {
        Ui().MessageBox(GetString(IDS_UNIT_ID_EXISTS_INSERT), MB_OK | MB_ICONWARNING);
    } else {
        entry.release();
        const int at = m_list->InsertItem(m_pIdDict->GetSortedPos(slot), slot);
        m_list->Select(at);
        MarkModified();
    }
    // Runs after success and refusal alike, with the name selected, so the next name can be typed
    // over it at once.
    FocusName();
}

void CUnitView::OnModify() {
    const int selected = m_list->CurrentIndex();
    if (m_pIdDict == nullptr || selected < 0)
        return;
    std::unique_ptr<CIdName> entry = NewEntryFromFields();
    if (!entry)
        return;
    // The entry keeps its place: the unit's order numbers its generated object ids.
    const WORD slot = m_pIdDict->GetSlotAt(WORD(selected));
    // The new entry is only a source here: it is passed by reference and freed on return, while
    // the slot stays the same. Zero means refused, and the document is then not marked as
    // modified.
    if (m_pIdDict->Modify(slot, *entry) == 0) {
        Ui().MessageBox(GetString(IDS_UNIT_ID_EXISTS_MODIFY), MB_OK | MB_ICONWARNING);
        return;
    }
    // The line's value is still the right slot, so a repaint is enough to show the new text.
    m_list->viewport()->update();
    m_list->Select(m_pIdDict->GetSortedPos(slot));
    MarkModified();
}

WORD CUnitView::CmdSlot() const {
    if (m_pIdDict == nullptr)
        return kNoSlot;
    // Searches in the unit's order, so with several CMD objects the topmost one is found.
    for (WORD slot : m_pIdDict->SortedSlots()) {
        const CIdName* entry = m_pIdDict->GetIdAt(slot);
        if (entry != nullptr && entry->GetType() == TYPE_CMD)
            return slot;
    }
    return kNoSlot;
}

bool CUnitView::HasCmdObject() const {
    return CmdSlot() != kNoSlot;
}

// An input counts as a command of the object when its first id slot, index 0, is this slot; its
// other id slots are not looked at. Without a document the answer is false.
bool CUnitView::HasCommandsOn(WORD slot) const {
    CUnitDoc* doc = GetUnitDoc();
    if (doc == nullptr)
        return false;
    const CInputDict& inputs = doc->GetInputDict();
    for (WORD s : inputs.SortedSlots()) {
        const CInputName* input = inputs.GetInputAt(s);
        if (input != nullptr && input->GetIdSlotAt(0) == slot)
            return true;
    }
    return false;
}

// Only a CMD object that still carries commands takes the detour through the command dictionary;
// other entries are removed at once.
void CUnitView::OnDelete() {
    const int selected = m_list->CurrentIndex();
    if (m_pIdDict == nullptr || selected < 0) {
        Ui().Beep();
        return;
    }
    const WORD slot = m_pIdDict->GetSlotAt(WORD(selected));
    const CIdName* entry = m_pIdDict->GetIdAt(slot);
    if (entry != nullptr && entry->GetType() == TYPE_CMD && HasCommandsOn(slot)) {
        // The commands go first; the dictionary is the one place to empty them.
        if (IUnitCommandDictionary* dictionary = UnitCommandDictionary()) {
            // The document cannot be null here, as HasCommandsOn has just found an input in it.
            if (dictionary->Edit(*GetUnitDoc(), this, true))
                MarkModified();
        }
        // Counted afresh, because the commands may remain after OK, after Cancel or when no
        // dictionary is installed. In each case the object stays.
        if (HasCommandsOn(slot)) {
            Ui().MessageBox(GetString(IDS_UNIT_CANNOT_DELETE_CMD), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // Ownership comes back with the result, so the entry is freed when this method ends; entry
    // must not be used after this line.
    std::unique_ptr<CDictItem> removed = m_pIdDict->RemoveAt(slot);
    if (!removed) {
        Ui().Beep();
        return;
    }
    // takeItem only detaches the line and hands it to the caller, who has to delete it.
    delete m_list->takeItem(selected);
    MarkModified();
}

void CUnitView::OnMove(bool up) {
    const int selected = m_list->CurrentIndex();
    if (m_pIdDict == nullptr || selected < 0)
        return;
    if (up ? selected == 0 : selected + 1 >= m_list->count())
        return;
    const WORD slot = m_pIdDict->GetSlotAt(WORD(selected));
    const WORD moved = m_pIdDict->MoveTo(slot, WORD(up ? selected - 1 : selected + 1));
    if (moved == kNoSlot)
        return;
    // The entry keeps its slot and only changes position, so the line is taken out and put back
    // with the same value at the position MoveTo reports, then selected again.
    delete m_list->takeItem(selected);
    m_list->Select(m_list->InsertItem(moved, slot));
    MarkModified();
}

void CUnitView::OnCommands() {
    IUnitCommandDictionary* dictionary = UnitCommandDictionary();
    CUnitDoc* doc = GetUnitDoc();
    if (dictionary == nullptr || doc == nullptr)
        return;
    // Commands are attached to the CMD object, so the dictionary is not opened until the unit has
    // one.
    if (!HasCmdObject()) {
        Ui().MessageBox(GetString(IDS_UNIT_NO_CMD_OBJECT), MB_OK | MB_ICONWARNING);
        return;
    }
    if (dictionary->Edit(*doc, this, false))
        MarkModified();
}

void CUnitView::OnBuild() {
    CUnitDoc* doc = GetUnitDoc();
    // Nothing is built when SaveIfModified returns false.
    if (doc == nullptr || !doc->SaveIfModified())
        return;
    const int result = doc->Build();
    // The same sound ends each build, good or bad; only the status text tells the results apart.
    Ui().Beep(MB_ICONASTERISK);
    Ui().SetStatusText(GetString(result == CUnitDoc::BUILD_OK           ? IDS_FILES_BUILT
                                 : result == CUnitDoc::BUILD_XML_FAILED ? IDS_BUILD_XML_FAILED
                                                                        : IDS_BUILD_FAILED));
}

void CUnitView::DrawItem(CDC* pDC, const CRect& rect, int index, UINT state) {
    const auto* entry = m_pIdDict != nullptr && index >= 0
                            ? dynamic_cast<const CIdName*>(m_pIdDict->GetAt(m_list->ItemValue(index)))
                            : nullptr;
    // Background and end are drawn even without an entry, so a line whose slot yields nothing
    // still paints as an empty row.
    DrawListItemBack(pDC, rect, entry != nullptr, state);
    if (entry != nullptr) {
        // The columns line up with the fields above the list.
        const int left = m_nameEdit->x();
        // Field positions are taken relative to the name field: with the name at x = 10, the type
        // at 170 and rect.left = 0, the second column starts at 160. The columns thus follow the
        // layout when the window is resized.
        const int col2 = rect.left + m_typeCombo->x() - left;
        const int col3 = rect.left + m_descEdit->x() - left;
        DrawListItemColumnLine(pDC, rect, col2);
        DrawListItemColumnLine(pDC, rect, col3);
        CRect cell(rect.left + 5, rect.top, col2 - 5, rect.bottom - 1);
        pDC->DrawText(entry->GetName(), &cell, ListCellFormat());
        cell = CRect(col2 + 5, rect.top, col3 - 5, rect.bottom - 1);
        pDC->DrawText(g_DictTypes.GetTypeName(entry->GetType()), &cell, ListCellFormat());
        if (!entry->GetDescription().empty()) {
            cell = CRect(col3 + 5, rect.top, rect.right - 5, rect.bottom - 1);
            pDC->DrawText(entry->GetDescription(), &cell, ListCellFormat());
        }
    }
    DrawListItemEnd(pDC, rect, state, true);
}
