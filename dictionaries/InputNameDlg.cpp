/*
 * Edits input names, each tying a text to an object and one of its values, in a list that gives
 * every object and value pair its own row. The same dialog serves a document's input dictionary
 * and, in unit mode, a command dictionary handed in by the caller. Edits go straight into the
 * dictionary; a copy from opening, renewed before the command editor runs, is what Cancel
 * restores. Most handlers follow one path: take slot and pair from the row, build a name from the
 * fields, store it, then refill the list. A derived dialog can also delete all commands without
 * showing a window.
 */
#include "dictionaries/InputNameDlg.h"

#include "dictionaries/CmdDictDlg.h"
#include "dictionaries/DictStrings.h"
#include "dictionaries/ValueFields.h"
#include "documents/FsmDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/services/AppServices.h"
#include "model/services/ListBox.h"
#include "model/services/Template.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/tokens/Token.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Caption of the pressed negation button and prefix of the names proposed for negated inputs.
constexpr const char* kNot = "NOT_";

// The template a machine object stands for, or null.
const ITemplate* ObjectTemplate(const CIdName* object) {
    return object != nullptr && !object->GetDescription().empty() ? FindTemplateByName(object->GetDescription())
                                                                  : nullptr;
}

// Keeps the order of the sorted slots, so an index in the value combo is also a sorted position in
// the dictionary. ShowValues and BuildName rely on this to go from state to combo entry and back.
std::vector<std::string> SortedNames(const CDict& dict) {
    std::vector<std::string> names;
    for (WORD slot : dict.SortedSlots())
        names.push_back(dict.GetName(slot));
    return names;
}

} // namespace

CInputListBox::CInputListBox(QWidget* parent) : CDictListBox(parent) {
    SetRowLook([this](int row) { return Look(row); });
}

// Builds one row per pair of a name, and a single row for a name that holds one assignment. The
// entry at sorted position 0 is not listed, so an empty list can still mean a dictionary count of
// 1.
void CInputListBox::Fill() {
    clear();
    if (m_inputs == nullptr)
        return;
    setUpdatesEnabled(false);
    const int height = fontMetrics().height() + 4;
    for (WORD position = 1; position < m_inputs->GetCount(); ++position) {
        const WORD slot = m_inputs->GetSlotAt(position);
        const auto* fsm = dynamic_cast<const CFsmName*>(m_inputs->GetAt(slot));
        const WORD pairs = fsm != nullptr ? fsm->GetPairCount() : 1;
        for (WORD pair = 0; pair < pairs; ++pair) {
            auto* item = new QListWidgetItem(this);
            item->setSizeHint(QSize(1, height));
            // Pair index in the high word, slot in the low word: pair 2 of slot 5 is 0x00020005. A
            // name without pairs has 0xFFFF as its pair, so slot 5 gives 0xFFFF0005.
            item->setData(Qt::UserRole, uint(DWORD(fsm != nullptr ? pair : 0xFFFF) << 16 | slot));
        }
    }
    setUpdatesEnabled(true);
}

// A row that does not exist gives all bits set, which unpacks to 0xFFFF for both the slot and the
// pair.
DWORD CInputListBox::RowData(int row) const {
    const QListWidgetItem* it = item(row);
    return it != nullptr ? DWORD(it->data(Qt::UserRole).toUInt()) : 0xFFFFFFFF;
}

// Gives a row its texts and lines. The name and the init sign appear on the first row of a name,
// the object on the first pair of that object, and the line below on the last pair, so several
// rows read as one entry.
DictRowLook CInputListBox::Look(int row) const {
    DictRowLook look;
    const DWORD data = RowData(row);
    const WORD slot = WORD(data & 0xFFFF);
    const WORD pair = WORD(data >> 16);
    const auto* name = m_inputs != nullptr ? dynamic_cast<const CInputName*>(m_inputs->GetAt(slot)) : nullptr;
    if (name == nullptr || m_ids == nullptr)
        return look;
    const auto* fsm = dynamic_cast<const CFsmName*>(name);
    const bool first = fsm == nullptr || pair == 0;
    look.isProtected = row < m_greyed;
    look.bottomLine = fsm == nullptr || fsm->IsLastPair(pair);
    const CIdName* object = m_ids->GetIdAt(name->GetIdSlotAt(pair));
    if (object == nullptr)
        return look;
    std::string value;
    const WORD v = name->GetValueAt(pair);
    // A machine's value is a state number that its template turns into a name. Without a template
    // the value column stays empty.
    if (object->GetType() == TYPE_VFSM) {
        if (const ITemplate* t = ObjectTemplate(object))
            value = t->GetStateName(v);
    } else if (object->GetType() == TYPE_CMD && m_commandValues) {
        value = g_DictTypes.GetType(TYPE_CMD)->OutputValueToText(v);
    } else {
        value = g_DictTypes.GetType(object->GetType())->InputValueToText(v);
    }
    if (name->GetNegated())
        value = "~" + value;
    look.texts = {first ? name->GetName() : std::string(),
                  fsm == nullptr || fsm->IsFirstPairOfObject(pair) ? object->GetName() : std::string(), value,
                  first ? std::string(name->GetInit() ? "+" : "-") : std::string()};
    return look;
}

// The dictionaries are not set here: Refresh fetches them from the document when the dialog opens.
CInputNameDlg::CInputNameDlg(CFsmDoc* doc, QWidget* parent)
    : CNameDictDlg("Input Name Dictionary", parent), m_doc(doc), m_unit(false) {
    Build();
}

// Works on the caller's dictionaries, which must outlive the dialog since only the pointers are
// kept. The unit flag has to be set before Build, which lays out the controls by it.
CInputNameDlg::CInputNameDlg(CIdDict* ids, CInputDict* inputs, QWidget* parent)
    : CNameDictDlg("Command Names Dictionary", parent), m_dict(inputs), m_ids(ids), m_unit(true) {
    Build();
}

CInputNameDlg::~CInputNameDlg() = default;

void CInputNameDlg::Build() {
    auto* grid = new QGridLayout;
    m_name = new QLineEdit(this);
    m_name->setMaxLength(55);
    SetControlId(m_name, IDC_STATE_NAME);
    m_object = new QComboBox(this);
    SetControlId(m_object, 112);
    m_values = new CValueFields(this);
    m_init = new QCheckBox("Ini&t", this);
    SetControlId(m_init, 111);
    auto* nameLabel = new QLabel(m_unit ? "Command &Names" : "Input &Name", this);
    auto* objectLabel = new QLabel(m_unit ? "Command types" : "I/O &Object ID", this);
    auto* valueLabel = new QLabel("Input  &Value", this);
    nameLabel->setBuddy(m_name);
    objectLabel->setBuddy(m_object);
    valueLabel->setBuddy(m_values);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(objectLabel, 0, 1);
    grid->addWidget(valueLabel, 0, 3);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_object, 1, 1);
    // The negation button exists only outside unit mode, so code shared by both modes has to test
    // m_negate for null.
    if (!m_unit) {
        m_negate = new QPushButton(this);
        m_negate->setCheckable(true);
        m_negate->setAutoDefault(false);
        m_negate->setFixedWidth(m_negate->fontMetrics().horizontalAdvance("NOT_") + 16);
        SetControlId(m_negate, 7058);
        grid->addWidget(new QLabel("~", this), 0, 2, Qt::AlignHCenter);
        grid->addWidget(m_negate, 1, 2);
        // toggled also fires when the program sets the button, so LoadRow clears the edited mark
        // after it has set the negation.
        connect(m_negate, &QPushButton::toggled, this, [this](bool on) {
            m_edited = true;
            m_negate->setText(on ? kNot : "");
        });
    } else {
        m_values->Edit()->show();
    }
    grid->addWidget(m_values, 1, 3);
    grid->addWidget(m_init, 1, 4);
    m_list = new CInputListBox(this);
    m_list->SetCommandValues(m_unit);
    SetControlId(m_list, 110);
    grid->addWidget(m_list, 2, 0, 1, 5);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);

    std::vector<DictButton> buttons = {{1, "O&K", [this] { OnOk(); }},
                                       {2, m_unit ? "&Cancel" : "&Cancel", [this] { OnCancel(); }},
                                       {102, "&Add", [this] { OnAdd(); }},
                                       {273, "&Modify", [this] { OnModify(); }},
                                       {109, "&Delete", [this] { OnDelete(); }}};
    if (!m_unit) {
        buttons.push_back({256, "My Cmd ...", [this] { OnMyCommands(); }});
        buttons.push_back({7050, "Create names", [this] { OnCreateNames(); }});
        buttons.push_back({7056, "Delete unused", [this] { OnDeleteUnused(); }});
    }
    QVBoxLayout* column = MakeButtonColumn(buttons, 102);
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(column);
    resize(640, 380);

    ProposeOnFocus(m_name, [this] { ProposeName(); });
    KeepBoundaries(m_list, {m_name, m_object, m_values, m_init});
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(m_values, &CValueFields::Edited, this, [this] { m_edited = true; });
    // clicked reports the user's action alone. setChecked in LoadRow does not send it.
    connect(m_init, &QCheckBox::clicked, this, [this] { m_edited = true; });
    // Chosen by the mouse or by typing; the program's own choices load a row instead.
    connect(m_object, &QComboBox::currentIndexChanged, this, [this] {
        ShowValues(0xFFFF);
        m_edited = true;
    });
    // The tab order is chained in pairs, each starting from the control placed by the one before,
    // so the calls must stay in this sequence.
    QWidget::setTabOrder(m_name, m_object);
    if (m_negate != nullptr) {
        QWidget::setTabOrder(m_object, m_negate);
        QWidget::setTabOrder(m_negate, m_values->Edit());
    } else {
        QWidget::setTabOrder(m_object, m_values->Edit());
    }
    QWidget::setTabOrder(m_values->Edit(), m_values->Combo());
    QWidget::setTabOrder(m_values->Combo(), m_init);
    QWidget::setTabOrder(m_init, m_list);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            LoadRow(row);
    });
}

// Refresh must run before the backup is made, because outside unit mode it is what sets the two
// dictionary pointers. The document's modified state is noted first so that Cancel can bring it
// back.
bool CInputNameDlg::Open() {
    m_changed = false;
    if (!m_unit) {
        if (m_doc == nullptr)
            return false;
        m_wasModified = m_doc->IsModified();
    }
    Refresh();
    m_backup = std::make_unique<CInputDict>();
    // The copy needs the id dictionary attached before names are copied into it.
    m_backup->SetIdDict(m_ids);
    if (m_dict == nullptr || m_backup->CopyFrom(*m_dict) == 0)
        return false;
    ApplyInitialSelection(m_list);
    return true;
}

// Fetches the dictionaries again and rebuilds everything shown. It runs at opening and again after
// the command editor has been accepted, when the number of protected rows may be different.
void CInputNameDlg::Refresh() {
    if (!m_unit) {
        m_dict = &m_doc->GetAllDict().GetInputDict();
        m_ids = m_doc->GetIdDict();
        m_basedOnTemplate = !m_doc->IsGeneric();
    }
    m_name->clear();
    m_values->Clear();
    // In a document based on a template, the names that use object 0 are protected. With three
    // such uses, rows 0 to 2 are greyed and Load, Modify and Delete leave them alone; this counts
    // on those names sorting first.
    m_protected = m_basedOnTemplate && m_dict != nullptr ? m_dict->CountIdUses(0) : 0;
    m_list->SetGreyedRows(m_protected);
    m_list->SetDictionaries(m_ids, m_dict);
    m_list->Fill();
    FillObjects();
}

void CInputNameDlg::FillObjects() {
    // Filling the combo changes its index, which would otherwise show values for an object nobody
    // chose and mark the fields as edited.
    const QSignalBlocker quiet(m_object);
    m_object->clear();
    if (m_ids == nullptr)
        return;
    CListModel lines;
    if (m_unit)
        m_ids->FillCommandObjectList(&lines);
    else
        m_ids->FillInputObjectList(&lines);
    for (const std::string& text : lines.Texts())
        m_object->addItem(ToQt(text));
    m_object->setCurrentIndex(-1);
}

// Returns false, with nothing changed, if the list has no such object. The values are reset
// explicitly because choosing the index that is already current sends no signal.
bool CInputNameDlg::ChooseObject(const std::string& name) {
    const int index = m_object->findText(ToQt(name));
    if (index < 0)
        return false;
    m_object->setCurrentIndex(index); // the value controls follow
    ShowValues(0xFFFF);
    m_edited = true;
    return true;
}

void CInputNameDlg::SetNegated(bool on) {
    if (m_negate != nullptr)
        m_negate->setChecked(on);
}

// Maps the chosen object to its slot. The document mode goes by list index, so the combo must keep
// the order in which FillObjects received the objects; unit mode looks the name up.
WORD CInputNameDlg::ChosenSlot() const {
    const int index = m_object->currentIndex();
    if (index < 0 || m_ids == nullptr)
        return kNoSlot;
    if (m_unit)
        return m_ids->Find(FromQt(m_object->currentText()));
    return m_ids->GetInputObjectSlot(WORD(index));
}

// Sets up the value controls for the chosen object: a number field with limits, or a list of
// names. The value 0xFFFF stands for none, which shows the minimum in a number field and no
// selection in a list. The object must be chosen first, since its type decides the control.
void CInputNameDlg::ShowValues(WORD value) {
    const WORD slot = ChosenSlot();
    const CIdName* object = slot != kNoSlot ? m_ids->GetIdAt(slot) : nullptr;
    if (object == nullptr)
        return;
    CValueName* values = g_DictTypes.GetType(object->GetType());
    const bool none = value == 0xFFFF;
    if (m_unit) {
        m_values->ShowNumber(none ? std::to_string(values->GetMinOutput()) : values->OutputValueToText(value),
                             values->GetMinOutput(), values->GetMaxOutput());
        return;
    }
    // Machine objects are left out here because their values are states picked by name, even if
    // the type has plain values.
    if (values->HasPlainValues() && object->GetType() != TYPE_VFSM) {
        m_values->ShowNumber(none ? std::to_string(values->GetMinInput()) : values->InputValueToText(value),
                             values->GetMinInput(), values->GetMaxInput());
        return;
    }
    if (object->GetType() == TYPE_VFSM) {
        const ITemplate* t = ObjectTemplate(object);
        if (t == nullptr) {
            m_values->ShowNames({}, -1, false);
            return;
        }
        // The state's sorted position serves as the combo index, matching the order that
        // SortedNames produces.
        const WORD position = none ? kNoSlot : t->FindStateById(value);
        m_values->ShowNames(SortedNames(t->GetStates()), position == kNoSlot ? -1 : position);
        return;
    }
    std::vector<std::string> names;
    for (int v = values->GetMinInput(); v <= values->GetMaxInput(); ++v)
        names.push_back(values->InputValueToText(WORD(v)));
    // The list starts at the minimum, so the index is the distance from it: with a minimum of 1,
    // value 3 is entry 2.
    m_values->ShowNames(names, none ? -1 : int(value) - values->GetMinInput());
}

// Protected rows are skipped, so the fields keep what they held before.
void CInputNameDlg::LoadRow(int row) {
    if (row < m_protected || m_dict == nullptr)
        return;
    const DWORD data = m_list->RowData(row);
    const WORD slot = WORD(data & 0xFFFF);
    const WORD pair = WORD(data >> 16);
    const auto* name = dynamic_cast<const CInputName*>(m_dict->GetAt(slot));
    if (name == nullptr)
        return;
    m_name->setText(ToQt(name->GetName()));
    const CIdName* object = m_ids->GetIdAt(name->GetIdSlotAt(pair));
    // Without the blocker the index change would clear the value controls and mark the fields as
    // edited. ShowValues is therefore called by hand, after the object is chosen, with the stored
    // value.
    const QSignalBlocker quiet(m_object);
    if (m_unit) {
        m_object->setCurrentIndex(object != nullptr ? m_object->findText(ToQt(object->GetName())) : -1);
    } else {
        const WORD index = m_ids->GetInputObjectIndex(name->GetIdSlotAt(pair));
        m_object->setCurrentIndex(index == kNoSlot ? -1 : index);
    }
    ShowValues(name->GetValueAt(pair));
    m_init->setChecked(name->GetInit() != FALSE);
    SetNegated(name->GetNegated() != FALSE);
    // Comes last because setting the negation button can set this mark.
    m_edited = false;
}

void CInputNameDlg::ProposeName() {
    ::ProposeName(m_name, m_object, m_values, m_negate != nullptr && m_negate->isChecked() ? kNot : "");
}

// Checks the fields and returns a new name, or null once a check fails. exceptSlot is the name
// being modified, which must not count as a duplicate of itself; Add passes kNoSlot so that every
// name is compared.
std::unique_ptr<CInputName> CInputNameDlg::BuildName(WORD exceptSlot) {
    std::string text;
    if (!ReadTypedName(m_name, text))
        return nullptr;
    const WORD slot = ChosenSlot();
    const CIdName* object = slot != kNoSlot ? m_ids->GetIdAt(slot) : nullptr;
    if (object == nullptr) {
        m_object->setFocus();
        return nullptr;
    }
    const bool negated = m_negate != nullptr && m_negate->isChecked();
    const BOOL init = m_init->isChecked() ? TRUE : FALSE;
    CValueName* values = g_DictTypes.GetType(object->GetType());
    WORD value = 0;
    if (m_unit) {
        if (object->GetType() != TYPE_CMD) {
            m_object->setFocus();
            return nullptr;
        }
        const long number = m_values->ReadNumber(values->GetMaxOutput());
        // A negative result means that no usable number was read.
        if (number < 0)
            return nullptr;
        value = WORD(number);
        // In unit mode a command value may belong to one name only, because two names for it could
        // not be told apart.
        if (m_dict->FindSameAssignment(slot, value, exceptSlot, FALSE) != kNoSlot) {
            Ui().MessageBox(GetString(IDS_VALUE_ALREADY_USED), MB_OK);
            m_values->Edit()->setFocus();
            return nullptr;
        }
        return std::make_unique<CInputName>(text, slot, value, init, FALSE);
    }
    // Names for object 0 of a document based on a template are refused here, in line with the
    // protected rows.
    if (m_basedOnTemplate && slot == 0) {
        Ui().MessageBox(GetString(IDS_OWN_COMMANDS_ELSEWHERE), MB_OK | MB_ICONEXCLAMATION);
        m_object->setFocus();
        return nullptr;
    }
    if (values->HasPlainValues() && object->GetType() != TYPE_VFSM) {
        const long number = m_values->ReadNumber(values->GetMaxInput());
        if (number < 0)
            return nullptr;
        value = WORD(number);
        // Only command inputs need a unique assignment. Negation is part of the comparison, and
        // names of other plain types may share a value.
        if (object->GetType() == TYPE_CMD_IN &&
            m_dict->FindSameAssignment(slot, value, exceptSlot, negated ? TRUE : FALSE) != kNoSlot) {
            Ui().MessageBox(GetString(IDS_VALUE_ALREADY_USED), MB_OK);
            m_values->Edit()->setFocus();
            return nullptr;
        }
    } else {
        const int position = m_values->Combo()->currentIndex();
        auto refuse = [this] {
            Ui().Beep(MB_ICONEXCLAMATION);
            m_values->Combo()->setFocus();
        };
        if (position < 0) {
            refuse();
            return nullptr;
        }
        if (object->GetType() == TYPE_VFSM) {
            const ITemplate* t = ObjectTemplate(object);
            // Turns the combo position back into a state number. A missing template or an unknown
            // position gives kNoSlot, which is refused like an empty selection.
            value = t != nullptr ? t->GetStateIdAt(WORD(position)) : kNoSlot;
            if (value == kNoSlot) {
                refuse();
                return nullptr;
            }
        } else {
            // Undoes the offset used by ShowValues before mapping: with a minimum of 1, position 2
            // passes 3 to MapInputValue.
            value = WORD(values->MapInputValue(short(values->GetMinInput() + position)));
        }
    }
    return std::make_unique<CInputName>(text, slot, value, init, negated ? TRUE : FALSE);
}

// Stores the name built from the fields and selects its row. The result carries the slot in its
// low word and the pair in its high word; a low word of kNoSlot means that the dictionary refused
// the name.
void CInputNameDlg::OnAdd() {
    if (m_dict == nullptr)
        return;
    std::unique_ptr<CInputName> name = BuildName(kNoSlot);
    if (name == nullptr)
        return;
    const LONG result = m_dict->AddInputName(*name);
    if (ResultLow(result) == kNoSlot) {
        Ui().MessageBox(GetString(IDS_NAME_INSERT_EXISTS), MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    const WORD slot = ResultLow(result);
    // The negation is set on the stored entry itself, after the slot is known, and before the list
    // is filled.
    if (name->GetNegated())
        if (auto* stored = dynamic_cast<CInputName*>(m_dict->GetAt(slot)))
            stored->SetNegated(TRUE);
    m_list->Fill();
    m_list->setCurrentRow(m_dict->GetListRow(slot, ResultHigh(result) == kNoSlot ? 0 : ResultHigh(result)));
    m_changed = true;
    // Selecting the row has just loaded the new name into the field. It is cleared afterwards,
    // while object and value stay for the next entry.
    m_name->clear();
    m_object->setFocus();
    m_edited = false;
}

// Replaces what the current row stands for: slot and pair together, so one pair of a name can be
// changed. Both are read before the list is refilled, because a replacement can move rows.
void CInputNameDlg::OnModify() {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0 || m_name->text().trimmed().isEmpty())
        return;
    if (row < m_protected) {
        Ui().MessageBox(GetString(IDS_OWN_COMMANDS_PROTECTED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const DWORD data = m_list->RowData(row);
    std::unique_ptr<CInputName> name = BuildName(WORD(data & 0xFFFF));
    if (name == nullptr)
        return;
    const LONG result = m_dict->ReplaceInputName(data, *name);
    if (ResultLow(result) == kNoSlot) {
        // A high word of 2 ends the change without this message; other refusals report that the
        // name exists.
        if (ResultHigh(result) != 2)
            Ui().MessageBox(GetString(IDS_NAME_MODIFY_EXISTS), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_list->Fill();
    const WORD pair = ResultHigh(result);
    m_list->setCurrentRow(m_dict->GetListRow(ResultLow(result), pair == kNoSlot ? 0 : pair));
    m_list->RedrawNow();
    m_changed = true;
    m_name->clear();
    m_edited = false;
}

// Removes one pair or a whole name, as the row's data says. A result of -1 means refused because
// the name is in use, and a positive one that something went. The list is refilled only then, so
// an unchanged row count tells the caller that nothing was deleted.
void CInputNameDlg::DeleteRow(int row, BOOL used) {
    const DWORD data = m_list->RowData(row);
    const int result = m_dict->DeleteNameOrPair(WORD(data & 0xFFFF), WORD(data >> 16), used);
    if (result == -1) {
        Ui().MessageBox(GetString(IDS_NAME_USED_IN_TABLES), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (result > 0) {
        m_list->Fill();
        m_changed = true;
    }
}

void CInputNameDlg::OnDelete() {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0)
        return;
    if (row < m_protected) {
        Ui().MessageBox(GetString(IDS_OWN_COMMANDS_PROTECTED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const WORD slot = WORD(m_list->RowData(row) & 0xFFFF);
    // Use is looked up in the document, so in unit mode a name counts as unused.
    const BOOL used = !m_unit && m_doc->IsNameUsed(CToken(0, slot)) ? TRUE : FALSE;
    DeleteRow(row, used);
    // Keeps the selection near the deleted row. Deleting row 4 of 5 leaves 4 rows, and min(4, 3)
    // selects row 3.
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
}

void CInputNameDlg::OnDeleteUnused() {
    if (m_dict == nullptr || m_unit)
        return;
    // Protected rows are passed over. After a deletion the list is rebuilt and the following entry
    // takes the same row number, so the counter moves on only past rows that stay.
    for (int row = m_protected; row < m_list->count();) {
        const DWORD data = m_list->RowData(row);
        const WORD slot = WORD(data & 0xFFFF);
        if (m_doc->IsNameUsed(CToken(0, slot)) ||
            m_dict->DeleteNameOrPair(slot, WORD(data >> 16), FALSE) < 0) {
            ++row;
            continue;
        }
        m_list->Fill();
        m_changed = true;
    }
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    m_list->RedrawNow();
    m_edited = false;
}

// Adds a name for every value of the objects in the combo whose values can be listed. Objects with
// plain numbers are skipped, except machines, which get one name per state of their template. A
// name the dictionary refuses is passed over without a message, so the command can be repeated to
// fill gaps.
void CInputNameDlg::OnCreateNames() {
    if (m_dict == nullptr || m_unit)
        return;
    const bool negated = m_negate->isChecked();
    auto add = [&](const std::string& objectName, const std::string& valueText, WORD slot, WORD value) {
        std::string text = ComposeCommandName(objectName, valueText);
        // The prefix is added only if the text does not contain it already, so it is not doubled.
        if (negated && text.find(kNot) == std::string::npos)
            text = kNot + text;
        CInputName name(text, slot, value, FALSE, FALSE);
        const LONG result = m_dict->AddInputName(name);
        if (ResultLow(result) == kNoSlot)
            return;
        if (negated)
            if (auto* stored = dynamic_cast<CInputName*>(m_dict->GetAt(ResultLow(result))))
                stored->SetNegated(TRUE);
        m_changed = true;
    };
    for (int index = 0; index < m_object->count(); ++index) {
        const WORD slot = m_ids->GetInputObjectSlot(WORD(index));
        const CIdName* object = m_ids->GetIdAt(slot);
        if (object == nullptr || (m_basedOnTemplate && slot == 0) || !IsInputObjectType(object->GetType()))
            continue;
        CValueName* values = g_DictTypes.GetType(object->GetType());
        if (object->GetType() == TYPE_VFSM) {
            // A machine without a template has no states to list and gets a single name for value
            // 0. If a template is named but cannot be found, no name is made.
            if (object->GetDescription().empty()) {
                add(object->GetName(), "0", slot, 0);
            } else if (const ITemplate* t = ObjectTemplate(object)) {
                for (WORD state : t->GetStates().SortedSlots())
                    add(object->GetName(), t->GetStates().GetName(state), slot, state);
            }
        } else if (!values->HasPlainValues()) {
            for (int v = values->GetMinInput(); v <= values->GetMaxInput(); ++v)
                add(object->GetName(), values->InputValueToText(WORD(v)), slot, WORD(v));
        }
    }
    m_list->Fill();
    m_edited = false;
}

void CInputNameDlg::OnMyCommands() {
    if (m_doc == nullptr || m_dict == nullptr)
        return;
    // A later Cancel goes back to the dictionary as it stands now, not to the command editor's.
    m_backup->CopyFrom(*m_dict);
    // Remembers that the renewed backup already contains edits of this dialog. RestoreBackup needs
    // this to decide on the modified flag, and the mark is kept through further calls of the
    // command editor.
    m_backupDiffers = m_backupDiffers || m_changed;
    CMyCmdDlg editor(m_doc, this);
    if (editor.DoModal() == QDialog::Accepted) {
        m_myCmdCommitted = m_myCmdCommitted || editor.IsChanged();
        // The accepted editor may have changed the own commands, so the list, the protected rows
        // and the object choice are rebuilt.
        Refresh();
    }
}

// Puts the names back into the live dictionary. The document's flag and views are touched only if
// the command editor had committed changes, because the dialog's own edits do not reach them
// before OK.
void CInputNameDlg::RestoreBackup() {
    if (m_dict != nullptr && m_backup != nullptr)
        m_dict->CopyFrom(*m_backup);
    if (m_unit || m_doc == nullptr || !m_myCmdCommitted)
        return;
    // The command editor had reached the document: it now holds the restored names, which differ
    // from the opening ones when this dialog had changed them before.
    m_doc->SetModifiedFlag(m_backupDiffers ? TRUE : m_wasModified);
    m_doc->UpdateAllViews(nullptr);
}

bool CInputNameDlg::CommitOk() {
    if (m_changed && m_doc != nullptr) {
        m_doc->SetModifiedFlag(TRUE);
        m_doc->UpdateAllViews(nullptr);
    }
    return true;
}

// With deleting set, DoModal removes all commands without showing the dialog.
CUnitCmdDlg::CUnitCmdDlg(CIdDict* ids, CInputDict* inputs, QWidget* parent, bool deleting)
    : CInputNameDlg(ids, inputs, parent), m_deleting(deleting) {}

// Deletes all or nothing: Accepted means that the dictionary was emptied, Rejected that it was put
// back as it was or had nothing to delete. Open is called directly here because it creates the
// backup that the way back needs.
int CUnitCmdDlg::DoModal() {
    if (!m_deleting)
        return CNameDictDlg::DoModal();
    if (!Open() || m_list->count() == 0) {
        RestoreBackup();
        return QDialog::Rejected;
    }
    while (m_list->count() > 0) {
        const int before = m_list->count();
        DeleteRow(0, FALSE);
        // A refused deletion leaves the row count as it was. Without this test the loop would try
        // row 0 forever.
        if (m_list->count() >= before)
            break; // nothing more can go
    }
    m_edited = false;
    if (IsEmptyAfterClose())
        return QDialog::Accepted;
    // Not all could go: nothing goes, rather than a part of the commands.
    RestoreBackup();
    return QDialog::Rejected;
}

// Nothing to do on OK: the edits are already in the caller's dictionary, and this dialog was given
// no document to mark as modified.
bool CUnitCmdDlg::CommitOk() {
    return true;
}

bool CUnitCmdDlg::IsEmptyAfterClose() const {
    // A count of 1 is still empty, because Fill starts at sorted position 1 and the entry at
    // position 0 is not offered for deletion.
    return m_dict == nullptr || m_dict->GetCount() <= 1;
}
