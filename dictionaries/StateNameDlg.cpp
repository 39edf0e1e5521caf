/*
 * Edits the state names of one machine in an order the user controls, and provides a separate list
 * for selecting among tables, each shown by the text of its first field. The state dialog works on
 * the document's live dictionary, which Open copies before bringing it in line with the template.
 * The first GetFixedCount rows are fixed states, and insertions, deletions and moves stay behind
 * them. m_changed tells that the dictionary was altered and m_acted that the user tried a command;
 * OnClose needs both to choose how to end.
 */
#include "dictionaries/StateNameDlg.h"

#include "dictionaries/DictDialogLoop.h"
#include "dictionaries/DictStrings.h"
#include "documents/FsmDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/StateName.h"
#include "model/support/StringTable.h"
#include "model/table/Field.h"
#include "model/table/Table.h"
#include "model/table/TableFieldIter.h"
#include "model/tokens/Token.h"
#include "platform/core/UiServices.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CStateNameDlg::CStateNameDlg(CFsmDoc* doc, QWidget* parent)
    : CNameDictDlg("State Name Dictionary", parent), m_doc(doc) {
    auto* left = new QVBoxLayout;
    // The mask has every bit set except SEL_BLANK and SEL_OPERATORS.
    m_name = new CSelectedEdit(static_cast<WORD>(~(SEL_BLANK | SEL_OPERATORS)), this);
    m_name->setMaxLength(55);
    SetControlId(m_name, IDC_STATE_NAME);
    m_list = new CDictListBox(this);
    SetControlId(m_list, 134);
    m_list->SetRowLook([this](int row) {
        DictRowLook look;
        const CDictItem* state = m_dict != nullptr ? m_dict->GetAtSorted(WORD(row)) : nullptr;
        if (state != nullptr)
            look.texts = {state->GetName()};
        // The same bound is used by the commands, so the rows drawn as protected are those that
        // cannot be deleted or moved.
        look.isProtected = m_dict != nullptr && row < m_dict->GetFixedCount();
        look.bottomLine = state != nullptr;
        return look;
    });
    left->addWidget(m_name);
    left->addWidget(m_list, 1);
    QVBoxLayout* buttons = MakeButtonColumn({{1, "O&K", [this] { OnOk(); }},
                                             {2, "Cancel", [this] { OnCancel(); }},
                                             {251, "&Insert", [this] { OnInsert(); }},
                                             {250, "&Append", [this] { OnAppend(); }},
                                             {252, "&Modify", [this] { OnModify(); }},
                                             {253, "&Delete", [this] { OnDelete(); }},
                                             {254, "Move &Up", [this] { OnMoveUp(); }},
                                             {255, "Move D&own", [this] { OnMoveDown(); }}},
                                            251);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    resize(380, 360);
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            LoadRow(row);
    });
}

CStateNameDlg::~CStateNameDlg() = default;

void CStateNameDlg::showEvent(QShowEvent* event) {
    CNameDictDlg::showEvent(event);
    // Done after the base class has handled the event, so that the empty boundaries are the ones
    // that remain.
    m_list->SetBoundaries({});
}

bool CStateNameDlg::Open() {
    m_changed = false;
    if (m_doc == nullptr)
        return true;
    m_dict = &m_doc->GetAllDict().GetStateDict();
    // The copy is taken before SyncWithTemplate, so restoring it also undoes what the template
    // brought in.
    m_backup = std::make_unique<CStateDict>();
    if (!m_backup->CopyFrom(*m_dict))
        return false;
    // A machine that is not generic needs its template document. The test comes before the
    // synchronisation, so a refusal leaves the dictionary as it was.
    if (!m_doc->IsGeneric() && m_doc->GetTemplateDoc() == nullptr) {
        std::string text = GetString(IDS_TEMPLATE_NOT_IN_PROJECT);
        if (const auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, m_doc->GetTemplateName());
        Ui().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (m_dict->SyncWithTemplate() == 1)
        m_changed = true;
    Refresh();
    // kLastRow opens the dialog ready for a new state at the end: the last row is selected, so
    // Append places the name after it, and the field that LoadRow filled is emptied again. The
    // request is then reset before ApplyInitialSelection runs.
    if (m_initialPos == kLastRow) {
        if (m_list->count() > 0) {
            m_list->setCurrentRow(m_list->count() - 1);
            LoadRow(m_list->count() - 1);
        }
        m_name->clear();
        m_edited = false;
        m_initialPos = kNoSelection;
    }
    ApplyInitialSelection(m_list);
    return true;
}

void CStateNameDlg::Refresh() {
    m_name->clear();
    m_list->SetRowCount(m_dict->GetCount());
}

void CStateNameDlg::LoadRow(int row) {
    const CDictItem* state = m_dict != nullptr ? m_dict->GetAtSorted(WORD(row)) : nullptr;
    if (state == nullptr)
        return;
    m_name->setText(ToQt(state->GetName()));
    m_edited = false;
}

void CStateNameDlg::FocusName() {
    m_name->setFocus();
    m_name->selectAll();
}

// Serves both Insert, which places the state at the selected row, and Append, which places it
// after that row. Every path with a dictionary ends with the name field focused and its text
// selected, for another try or the next name.
void CStateNameDlg::PlaceAt(bool insert) {
    if (m_dict == nullptr)
        return;
    const int row = m_list->currentRow();
    const int fixed = m_dict->GetFixedCount();
    // Without a selection the state goes to the first place behind the fixed ones. With two fixed
    // states and row 1 selected, Insert gives 1 and does nothing, while Append gives 2 and is
    // allowed.
    const int p = row < 0 ? fixed : (insert ? row : row + 1);
    // Set before the checks, so a refused attempt also counts as an action when the dialog closes.
    m_acted = true;
    m_edited = false;
    if (p >= fixed) {
        const std::string name = FromQt(m_name->text());
        if (name.empty() || !IsValidName(name.c_str())) {
            m_name->setFocus();
            ShowInvalidNameMessage(name);
        } else {
            auto state = std::make_unique<CStateName>(name, short(-1));
            // The dictionary gets a raw pointer and owns the state only if it returns a slot. On
            // kNoSlot the unique_ptr still holds the state and frees it; on success it must be
            // released, or the state would be deleted twice.
            const WORD slot = m_dict->InsertAt(WORD(p), state.get());
            if (slot == kNoSlot) {
                Ui().MessageBox(GetString(IDS_NAME_INSERT_EXISTS), MB_OK | MB_ICONEXCLAMATION);
            } else {
                state.release();
                const int at = m_dict->GetSortedPos(slot);
                m_list->InsertRow(at);
                m_list->setCurrentRow(at);
                m_changed = true;
            }
        }
    }
    FocusName();
}

void CStateNameDlg::OnDelete() {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0)
        return;
    if (row < m_dict->GetFixedCount()) {
        Ui().MessageBox(GetString(IDS_FIXED_STATE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_acted = true;
    const WORD slot = m_dict->GetSlotAt(WORD(row));
    // A state name is referred to by a token of kind 2 and its slot. While a table uses it, the
    // entry has to stay.
    if (m_doc->IsNameUsed(CToken(2, slot))) {
        Ui().MessageBox(GetString(IDS_NAME_USED_IN_TABLES), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_dict->RemoveAt(slot);
    delete m_list->takeItem(row);
    m_changed = true;
}

void CStateNameDlg::OnModify() {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0)
        return;
    // Row 0 may be renamed although it can be fixed: with three fixed states, only rows 1 and 2
    // are refused.
    if (row >= 1 && row < m_dict->GetFixedCount()) {
        Ui().MessageBox(GetString(IDS_FIXED_STATE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_acted = true;
    const std::string name = FromQt(m_name->text());
    if (name.empty() || !IsValidName(name.c_str())) {
        m_name->setFocus();
        ShowInvalidNameMessage(name);
        return;
    }
    const WORD slot = m_dict->GetSlotAt(WORD(row));
    const auto* old = m_dict->GetStateAt(slot);
    // The old value is carried over so that only the name changes; -1 is the value that PlaceAt
    // gives a new state.
    CStateName source(name, old != nullptr ? old->GetValue() : short(-1));
    if (m_dict->Modify(slot, source)) {
        m_list->RedrawNow();
        m_changed = true;
        m_edited = false;
    } else {
        Ui().MessageBox(GetString(IDS_NAME_MODIFY_EXISTS), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CStateNameDlg::Move(int step) {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0)
        return;
    const int fixed = m_dict->GetFixedCount();
    // Keeps the fixed block intact from both sides. With two fixed states, row 2 cannot move up
    // but row 3 can, and rows 0 and 1 cannot move down. The lower end of the list is not tested
    // here; a kNoSlot from MoveTo ends the move.
    if (step < 0 ? row <= fixed : row < fixed)
        return;
    const WORD position = m_dict->MoveTo(m_dict->GetSlotAt(WORD(row)), WORD(row + step));
    if (position == kNoSlot)
        return;
    // The dictionary has already moved the state, so the list follows. The old item goes first,
    // because the returned position is counted with the state in its new place only.
    delete m_list->takeItem(row);
    m_list->InsertRow(position);
    m_list->setCurrentRow(position);
    m_changed = true;
    m_acted = true;
}

void CStateNameDlg::RestoreBackup() {
    if (m_dict != nullptr && m_backup != nullptr)
        m_dict->CopyFrom(*m_backup);
}

// Keeps the text of the name field in m_strName even when nothing was changed. The states
// themselves are already in the document's dictionary.
bool CStateNameDlg::CommitOk() {
    m_strName = FromQt(m_name->text());
    if ((m_changed || m_acted) && m_doc != nullptr) {
        m_doc->SetModifiedFlag(TRUE);
        m_doc->UpdateAllViews(nullptr);
    }
    return true;
}

// Each command that alters the dictionary also sets m_acted, so m_changed on its own can only come
// from the synchronisation in Open. With neither flag set, closing is the same as Cancel.
void CStateNameDlg::OnClose() {
    if (!m_changed && !m_acted) {
        OnCancel();
        return;
    }
    if (!m_acted) {
        // Only the template brought the states in line: kept without a question.
        if (CommitOk())
            QDialog::done(QDialog::Accepted);
        return;
    }
    CNameDictDlg::OnClose();
}

CSListDlg::CSListDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("State List");
    auto* layout = new QVBoxLayout(this);
    m_list = new CDictListBox(this, true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The texts are gathered in showEvent, so a row without a text yet gets an empty look.
    m_list->SetRowLook([this](int row) {
        DictRowLook look;
        if (row >= 0 && row < int(m_texts.size()))
            look.texts = {m_texts[std::size_t(row)]};
        return look;
    });
    layout->addWidget(m_list, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText("OK");
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    resize(260, 320);
}

void CSListDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_texts.clear();
    // A table without fields still adds an empty text, which keeps row numbers equal to positions
    // in m_tables.
    for (const CTable* table : m_tables) {
        std::string text;
        CTableFieldIter fields(table);
        if (const CField* first = fields.Next())
            first->GetText(text, DRAW_DEBUG_TEXT);
        m_texts.push_back(text);
    }
    m_list->SetRowCount(int(m_texts.size()));
    // Restores the selection held in m_aSelected, which needs the rows to exist already. Positions
    // beyond the end of the list are skipped.
    for (int i = 0; i < m_nSelected; ++i)
        if (m_aSelected[i] < m_list->count())
            m_list->item(m_aSelected[i])->setSelected(true);
}

int CSListDlg::DoModal() {
    return RunDictionaryDialog(*this);
}

// Stores the selected rows in ascending order and stops at 255; further ones are dropped.
// Rejecting the dialog does not come through here, so the earlier selection stays.
void CSListDlg::OnOk() {
    m_nSelected = 0;
    for (int row = 0; row < m_list->count() && m_nSelected < 255; ++row)
        if (m_list->item(row)->isSelected())
            m_aSelected[m_nSelected++] = WORD(row);
    QDialog::accept();
}
