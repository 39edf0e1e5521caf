/*
 * Edits a machine's commands in a working copy of its input dictionary, next to the commands its
 * template offers. Open fills the copy and brings it up to date with the template. The handlers
 * that add, modify, remove or connect a command work on dictionary slots, set m_changed, then call
 * CountCommands and FillCommands in that order, because the list rows are read through the counts.
 * BuildCommand turns the edit fields into a command for both adding and modifying. CommitOk checks
 * the values and writes the copy back to the document if anything changed.
 */
#include "dictionaries/CmdDictDlg.h"

#include "dictionaries/DictStrings.h"
#include "documents/FsmDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/CmdFromTmpl.h"
#include "model/dict/InputName.h"
#include "model/dict/TmplCmdName.h"
#include "model/services/Template.h"
#include "model/support/StringTable.h"
#include "model/tokens/Token.h"
#include "platform/core/UiServices.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr WORD kMaxCommandValue = 256;

// Replaces the first occurrence only; a text without the mark comes back unchanged.
std::string Replace(std::string text, const char* mark, const std::string& by) {
    const auto at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, std::string(mark).size(), by);
    return text;
}

void Warn(UINT id) {
    Ui().MessageBox(GetString(id), MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

CMyCmdDlg::CMyCmdDlg(CFsmDoc* doc, QWidget* parent) : CNameDictDlg("My Commands Edit", parent), m_doc(doc) {
    m_closeQuestion = IDS_SAVE_CHANGES;
    m_templateName = new QLabel("(No Template)", this);
    // Open and UpdateButtons find the controls again by these numbers, so a number changed here
    // has to change there too.
    SetControlId(m_templateName, 261);
    m_templateList = new CDictListBox(this);
    SetControlId(m_templateList, 247);
    // The lists ask for a row's texts when they need them, so the callbacks must cope with a row
    // that has no command behind it.
    m_templateList->SetRowLook([this](int row) { return TemplateLook(row); });
    // The inverted mask leaves out blanks and operators; the cast brings the int that ~ yields
    // back to a WORD.
    m_name = new CSelectedEdit(static_cast<WORD>(~(SEL_BLANK | SEL_OPERATORS)), this);
    m_name->setMaxLength(25);
    SetControlId(m_name, 248);
    m_value = new CSelectedEdit(SEL_DIGITS, this);
    m_value->SetRange(0, kMaxCommandValue);
    SetControlId(m_value, 249);
    m_list = new CDictListBox(this);
    SetControlId(m_list, 246);
    m_list->SetRowLook([this](int row) { return CommandLook(row); });

    auto* left = new QVBoxLayout;
    left->addWidget(m_templateName);
    left->addWidget(m_templateList, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    auto addMiddle = [this, middle](WORD id, const char* text, void (CMyCmdDlg::*handler)()) {
        auto* button = new QPushButton(text, this);
        // Otherwise Enter in a field could press one of these buttons, as Qt makes dialog buttons
        // auto-default.
        button->setAutoDefault(false);
        SetControlId(button, id);
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        middle->addWidget(button);
    };
    addMiddle(257, "Add >", &CMyCmdDlg::OnAddFromTemplate);
    addMiddle(258, "< Delete", &CMyCmdDlg::OnDeleteTemplateCommand);
    addMiddle(259, "= &Connect =", &CMyCmdDlg::OnConnect);
    middle->addStretch(1);
    auto* right = new QGridLayout;
    auto* nameLabel = new QLabel("&Name", this);
    auto* valueLabel = new QLabel("&Value", this);
    nameLabel->setBuddy(m_name);
    valueLabel->setBuddy(m_value);
    right->addWidget(nameLabel, 0, 0);
    right->addWidget(valueLabel, 0, 1);
    right->addWidget(m_name, 1, 0);
    right->addWidget(m_value, 1, 1);
    right->addWidget(m_list, 2, 0, 1, 2);
    right->setRowStretch(2, 1);
    right->setColumnStretch(0, 3);
    right->setColumnStretch(1, 1);
    QVBoxLayout* buttons = MakeButtonColumn({{1, "O&K", [this] { OnOk(); }},
                                             {2, "Cancel", [this] { OnCancel(); }},
                                             {243, "&Add", [this] { OnAdd(); }},
                                             {244, "&Modify", [this] { OnModify(); }},
                                             {245, "&Delete", [this] { OnDelete(); }},
                                             {250, "C&heck", [this] { OnCheck(); }}},
                                            243);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 2);
    top->addLayout(middle);
    top->addLayout(right, 3);
    top->addLayout(buttons);
    resize(700, 360);
    // Row -1 means that no row is current: the edit fields then keep their text, but the buttons
    // still have to follow.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            LoadRow(row);
        UpdateButtons();
    });
    connect(m_templateList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
}

CMyCmdDlg::~CMyCmdDlg() = default;

// Returns false when there is no document, when the dictionary cannot be copied, or when a machine
// that is not generic lacks its template; only the last case shows a message.
bool CMyCmdDlg::Open() {
    if (m_doc == nullptr || m_copy.CopyFrom(m_doc->GetAllDict().GetInputDict()) == 0)
        return false;
    m_changed = false;
    m_template = nullptr;
    const bool generic = m_doc->IsGeneric();
    if (generic) {
        // A generic machine has no template here. m_template stays null, which also turns the
        // template handlers into no-ops.
        for (WORD id : {WORD(247), WORD(257), WORD(258), WORD(259)})
            Control(id)->setEnabled(false);
    } else {
        m_template = m_doc->GetTemplateDoc();
        if (m_template == nullptr) {
            Ui().MessageBox(Replace(GetString(IDS_TEMPLATE_FOR_COMMANDS), "%1", m_doc->GetTemplateName()),
                            MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        m_templateName->setText(ToQt(m_doc->GetTemplateName()));
        m_templateList->SetRowCount(m_template->GetCommands().GetCount());
        // Changes taken over from the template count as edits, so OK stores them even if the user
        // touches nothing.
        if (m_copy.UpdateCommandsFromTemplate() == 1)
            m_changed = true;
    }
    CountCommands();
    FillCommands(-1);
    UpdateButtons();
    return true;
}

void CMyCmdDlg::showEvent(QShowEvent* event) {
    CNameDictDlg::showEvent(event);
    // Done at show time, when the layout has given the fields their widths; the template list
    // borrows the same column boundaries.
    ComputeBoundaries(m_list, {m_name, m_value});
    m_templateList->SetBoundaries(m_list->Boundaries());
}

// Commands are the names with id 0. Those from the template sort first, starting at sorted
// position 1, so the first one of another type ends the count. With two template commands and
// three own ones, m_templateCount is 2 and m_count 5: rows 0 and 1 are the template's, rows 2 to 4
// the machine's.
void CMyCmdDlg::CountCommands() {
    m_count = m_copy.CountIdUses(0);
    m_templateCount = 0;
    while (m_templateCount < m_count &&
           dynamic_cast<const CCmdFromTmpl*>(m_copy.GetAtSorted(WORD(m_templateCount + 1))) != nullptr)
        ++m_templateCount;
}

// Row 0 is sorted position 1, as position 0 is not listed. A row outside the list, such as -1 for
// no selection, gives kNoSlot.
WORD CMyCmdDlg::RowSlot(int row) const {
    return row >= 0 && row < m_count ? m_copy.GetSlotAt(WORD(row + 1)) : kNoSlot;
}

// The inverse of RowSlot, but not limited to the commands: a name sorted after them gives a row of
// m_count or more, which OnConnect uses to tell inputs from commands.
int CMyCmdDlg::SlotRow(WORD slot) const {
    const WORD position = m_copy.GetSortedPos(slot);
    return position == kNoSlot || position == 0 ? -1 : int(position) - 1;
}

// A negative select leaves the current row alone.
void CMyCmdDlg::FillCommands(int select) {
    m_list->SetRowCount(m_count);
    if (select >= 0)
        m_list->setCurrentRow(select);
    // The row count may be the same as before while the texts behind the rows have changed.
    m_list->RedrawNow();
}

DictRowLook CMyCmdDlg::CommandLook(int row) const {
    DictRowLook look;
    const auto* name = dynamic_cast<const CInputName*>(m_copy.GetAt(RowSlot(row)));
    look.isProtected = row < m_templateCount;
    if (name != nullptr)
        look.texts = {name->GetName(), std::to_string(name->GetValueAt(0xFFFF))};
    return look;
}

DictRowLook CMyCmdDlg::TemplateLook(int row) const {
    DictRowLook look;
    // Unlike the command list, template rows are sorted positions as they are, without an offset
    // of 1.
    const auto* command = m_template != nullptr
                              ? dynamic_cast<const CTmplCmdName*>(m_template->GetCommands().GetAtSorted(WORD(row)))
                              : nullptr;
    look.isProtected = row < m_templateCount;
    if (command != nullptr)
        look.texts = {command->GetName(), std::to_string(command->GetValue())};
    return look;
}

void CMyCmdDlg::UpdateButtons() {
    const int row = m_list->currentRow();
    // With no current row this is false, as -1 lies below any template count. Modify, Delete and
    // Connect are thus for own commands, and "< Delete" for those from the template.
    const bool own = row >= m_templateCount && row < m_count;
    Control(244)->setEnabled(own);
    Control(245)->setEnabled(own);
    Control(259)->setEnabled(own && m_template != nullptr);
    Control(258)->setEnabled(row >= 0 && row < m_templateCount && m_template != nullptr);
}

void CMyCmdDlg::LoadRow(int row) {
    // A template command cannot be edited, so selecting one leaves the fields as they are.
    if (row < m_templateCount)
        return;
    const auto* name = dynamic_cast<const CInputName*>(m_copy.GetAt(RowSlot(row)));
    if (name == nullptr)
        return;
    m_value->setText(QString::number(name->GetValueAt(0xFFFF)));
    m_name->setText(ToQt(name->GetName()));
}

// Returns null when the fields give no usable command, with the focus on the field to correct. A
// duplicate name is not looked for here; AddOwned and ModifyAt refuse it later. exceptSlot names
// the command being modified, or is kNoSlot for a new one.
std::unique_ptr<CInputName> CMyCmdDlg::BuildCommand(WORD exceptSlot) {
    const std::string name = FromQt(m_name->text());
    if (name.empty()) {
        m_name->setFocus();
        return nullptr;
    }
    const QString text = m_value->text().trimmed();
    if (text.isEmpty()) {
        Ui().Beep(MB_ICONEXCLAMATION);
        m_value->setFocus();
        return nullptr;
    }
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // Must come before the casts to WORD, which would turn 65537 into 1. The limit itself is
    // allowed: 256 passes, 257 does not.
    if (!ok || value > kMaxCommandValue) {
        Ui().MessageBox(GetString(IDS_VALUE_OUT_OF_RANGE), MB_OK | MB_ICONEXCLAMATION);
        m_value->setFocus();
        return nullptr;
    }
    // A value in the template is taken even if the machine has not added that command. In the
    // copy, exceptSlot lets a modified command keep its own value.
    const bool templateHas = m_template != nullptr && m_template->FindCommandByValue(WORD(value), kNoSlot) != kNoSlot;
    if (templateHas || m_copy.FindSameAssignment(0, WORD(value), exceptSlot, FALSE) != kNoSlot) {
        Warn(IDS_VALUE_ALREADY_USED);
        m_value->setFocus();
        return nullptr;
    }
    return std::make_unique<CInputName>(name, 0, WORD(value), FALSE, FALSE);
}

void CMyCmdDlg::OnAdd() {
    std::unique_ptr<CInputName> command = BuildCommand(kNoSlot);
    if (command == nullptr)
        return;
    const WORD slot = m_copy.AddOwned(std::move(command));
    if (slot == kNoSlot) {
        Warn(IDS_COMMAND_NAME_EXISTS);
        return;
    }
    m_changed = true;
    CountCommands();
    // The new command is found by its slot, because sorting decides which row it lands in.
    FillCommands(SlotRow(slot));
}

void CMyCmdDlg::OnModify() {
    const int row = m_list->currentRow();
    if (row < m_templateCount || row >= m_count)
        return;
    // The slot identifies the command throughout: a new name may move it to another row, and
    // SlotRow finds it there afterwards.
    const WORD slot = RowSlot(row);
    std::unique_ptr<CInputName> command = BuildCommand(slot);
    if (command == nullptr)
        return;
    if (m_copy.ModifyAt(slot, *command) == 0) {
        Warn(IDS_COMMAND_NAME_EXISTS);
        return;
    }
    m_changed = true;
    CountCommands();
    FillCommands(SlotRow(slot));
}

// Shared by both delete buttons, whose handlers first make sure that the row belongs to their part
// of the list.
void CMyCmdDlg::RemoveCommandRow(int row) {
    const WORD slot = RowSlot(row);
    // The document's tables are asked with a slot of the working copy, so this relies on a command
    // having the same slot in both.
    if (m_doc->IsNameUsed(CToken(0, slot))) {
        Warn(IDS_NAME_USED_IN_TABLES);
        return;
    }
    m_copy.RemoveAt(slot);
    m_changed = true;
    CountCommands();
    FillCommands(-1);
}

void CMyCmdDlg::OnDelete() {
    const int row = m_list->currentRow();
    if (row >= m_templateCount && row < m_count)
        RemoveCommandRow(row);
}

void CMyCmdDlg::OnAddFromTemplate() {
    const int row = m_templateList->currentRow();
    if (m_template == nullptr || row < 0)
        return;
    const CDict& commands = m_template->GetCommands();
    const WORD templateSlot = commands.GetSlotAt(WORD(row));
    const auto* command = dynamic_cast<const CTmplCmdName*>(commands.GetAt(templateSlot));
    if (command == nullptr)
        return;
    // The template slot goes along with the command to tie it to its origin. Values are not
    // compared here; CommitOk runs OnCheck before anything is stored.
    const WORD slot = m_copy.AddOwned(std::make_unique<CCmdFromTmpl>(*command, templateSlot));
    if (slot == kNoSlot) {
        Warn(IDS_COMMAND_NAME_EXISTS);
        return;
    }
    m_changed = true;
    CountCommands();
    FillCommands(SlotRow(slot));
}

void CMyCmdDlg::OnDeleteTemplateCommand() {
    const int row = m_list->currentRow();
    if (m_template != nullptr && row >= 0 && row < m_templateCount)
        RemoveCommandRow(row);
}

// Turns an own command into the selected template command, taking the template's name and value.
void CMyCmdDlg::OnConnect() {
    const int row = m_list->currentRow();
    const int templateRow = m_templateList->currentRow();
    if (m_template == nullptr || row < m_templateCount || row >= m_count || templateRow < 0)
        return;
    const WORD slot = RowSlot(row);
    const CDict& commands = m_template->GetCommands();
    const WORD templateSlot = commands.GetSlotAt(WORD(templateRow));
    const auto* command = dynamic_cast<const CTmplCmdName*>(commands.GetAt(templateSlot));
    if (command == nullptr)
        return;
    const WORD holder = m_copy.Find(command->GetName());
    // The name may already belong to the very command being connected; only another holder is in
    // the way.
    if (holder != kNoSlot && holder != slot) {
        const int holderRow = SlotRow(holder);
        // The holder's row tells the case. With m_templateCount 2 and m_count 5, row 1 is already
        // connected, row 3 is an own command and row 7 an input.
        Warn(holderRow < m_templateCount ? IDS_ALREADY_CONNECTED
                                         : holderRow < m_count ? IDS_NAME_IN_MY_COMMANDS : IDS_NAME_IN_INPUTS);
        return;
    }
    auto replacement = std::make_unique<CCmdFromTmpl>(*command, templateSlot);
    // The slot stays: the tables' uses of the command now mean the template's.
    if (m_copy.ReplaceAt(slot, replacement.get()) == nullptr) {
        Warn(IDS_UNKNOWN_ERROR);
        return;
    }
    // The dictionary owns the object only once ReplaceAt has succeeded. Releasing earlier would
    // leak it on failure, not releasing would delete it twice.
    replacement.release();
    m_changed = true;
    CountCommands();
    FillCommands(SlotRow(slot));
}

bool CMyCmdDlg::OnCheck() {
    WORD a = kNoSlot;
    WORD b = kNoSlot;
    // Result 2 means that a and b are both slots of the copy; with 3, a refers to a template
    // command and b to the copy. Hence b is the row selected in either case.
    const int result = m_copy.FindCommandValueConflict(a, b);
    if (result == 2) {
        Ui().MessageBox(Replace(Replace(GetString(IDS_VALUES_NOT_UNIQUE), "%1", m_copy.GetName(a)), "%2",
                                m_copy.GetName(b)),
                        MB_OK | MB_ICONEXCLAMATION);
    } else if (result == 3) {
        Ui().MessageBox(Replace(Replace(GetString(IDS_VALUES_NOT_UNIQUE_TEMPLATE), "%1", m_copy.GetName(b)), "%2",
                                m_template != nullptr ? m_template->GetCommandName(a) : std::string()),
                        MB_OK | MB_ICONEXCLAMATION);
        if (m_template != nullptr)
            m_templateList->setCurrentRow(m_template->FindCommandById(a));
    } else {
        return true;
    }
    m_list->setCurrentRow(SlotRow(b));
    UpdateButtons();
    return false;
}

bool CMyCmdDlg::CommitOk() {
    // Set on the copy before it is written back, so that the count reaches the document together
    // with the commands.
    m_copy.SetTmplCmdCount(m_templateCount);
    // Runs even when nothing was edited, so a conflict already in the document also keeps the
    // dialog open.
    if (!OnCheck())
        return false;
    // Without an edit the document is neither overwritten nor marked as modified.
    if (m_changed) {
        m_doc->GetAllDict().GetInputDict().CopyFrom(m_copy);
        m_doc->SetModifiedFlag(TRUE);
        m_doc->UpdateAllViews(nullptr);
    }
    return true;
}
