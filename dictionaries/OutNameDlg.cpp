/*
 * Edits the output names of one machine, where each list row pairs a name with an I/O object and
 * one of its output values. Open works on the document's live dictionary and keeps a copy of it,
 * which RestoreBackup puts back. Selecting a row fills the three fields through LoadRow; adding
 * and modifying read them back through BuildName. List rows run parallel to the dictionary's
 * sorted positions, so an insertion or removal has to be made in both. m_changed records edits to
 * the dictionary for CommitOk, while m_edited marks input that has not reached it yet.
 */
#include "dictionaries/OutNameDlg.h"

#include "dictionaries/DictStrings.h"
#include "dictionaries/ValueFields.h"
#include "documents/FsmDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/DictRtf.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/dict/OutName.h"
#include "model/services/AppServices.h"
#include "model/services/ListBox.h"
#include "model/services/Template.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/tokens/Token.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The description of a CMD-OUT object is used as the name of its template. The result is null for
// other objects, for an empty description and when the lookup finds nothing, so test it before
// reading commands.
const ITemplate* CommandTemplate(const CIdName& object) {
    return object.GetType() == TYPE_CMD_OUT && !object.GetDescription().empty()
               ? FindTemplateByName(object.GetDescription())
               : nullptr;
}
} // namespace

COutNameDlg::COutNameDlg(CFsmDoc* doc, QWidget* parent)
    : CNameDictDlg("Output Name Dictionary", parent), m_doc(doc) {
    auto* grid = new QGridLayout;
    m_name = new QLineEdit(this);
    SetControlId(m_name, IDC_STATE_NAME);
    m_object = new QComboBox(this);
    SetControlId(m_object, 120);
    m_values = new CValueFields(this);
    auto* nameLabel = new QLabel("Output &Name", this);
    auto* objectLabel = new QLabel("I/O &Object ID", this);
    auto* valueLabel = new QLabel("Output &Value", this);
    nameLabel->setBuddy(m_name);
    objectLabel->setBuddy(m_object);
    valueLabel->setBuddy(m_values);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(objectLabel, 0, 1);
    grid->addWidget(valueLabel, 0, 2);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_object, 1, 1);
    grid->addWidget(m_values, 1, 2);
    m_list = new CDictListBox(this);
    SetControlId(m_list, 118);
    // The row texts are read from the dictionary by row number when they are needed, so a renamed
    // entry needs a redraw but no new item. m_dict is null until Open has run, hence the empty
    // look.
    m_list->SetRowLook([this](int row) {
        DictRowLook look;
        if (m_dict == nullptr)
            return look;
        COutNameTexts texts;
        m_dict->GetRowTexts(WORD(row), &texts);
        look.texts = {texts.name, texts.objectName, texts.valueText};
        return look;
    });
    grid->addWidget(m_list, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    QVBoxLayout* buttons = MakeButtonColumn({{1, "O&K", [this] { OnOk(); }},
                                             {2, "Cancel", [this] { OnCancel(); }},
                                             {102, "&Add", [this] { OnAdd(); }},
                                             {103, "&Modify", [this] { OnModify(); }},
                                             {109, "&Delete", [this] { OnDelete(); }},
                                             {7050, "Create names", [this] { OnCreateNames(); }},
                                             {7056, "Delete unused", [this] { OnDeleteUnused(); }}},
                                            102);
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    resize(600, 380);
    ProposeOnFocus(m_name, [this] { ProposeName(); });
    KeepBoundaries(m_list, {m_name, m_object, m_values});
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(m_values, &CValueFields::Edited, this, [this] { m_edited = true; });
    // Chosen by the mouse or by typing; the program's own choices load a row instead.
    connect(m_object, &QComboBox::currentIndexChanged, this, [this] {
        // 0xFFFF stands for "no stored value": a number field then shows the object's minimum, and
        // a name list starts with nothing selected, except for a CMD-IN object.
        ShowValues(0xFFFF);
        m_edited = true;
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            LoadRow(row);
    });
}

COutNameDlg::~COutNameDlg() = default;

// False means that there is no document or that the copy failed; without the copy RestoreBackup
// would have nothing to return to.
bool COutNameDlg::Open() {
    m_changed = false;
    if (m_doc == nullptr)
        return false;
    // Has to come before the copy, because it sets m_dict.
    Refresh();
    m_backup = std::make_unique<CIODict>();
    if (m_backup->CopyFrom(*m_dict) == 0)
        return false;
    ApplyInitialSelection(m_list);
    return true;
}

void COutNameDlg::Refresh() {
    m_dict = &m_doc->GetAllDict().GetOutputDict();
    m_ids = m_doc->GetIdDict();
    m_name->clear();
    m_values->Clear();
    m_list->SetRowCount(m_dict->GetCount());
    // Filling the combo changes its current index, and the handler connected in the constructor
    // would take that for a choice by the user and set m_edited.
    const QSignalBlocker quiet(m_object);
    m_object->clear();
    if (m_ids != nullptr) {
        CListModel lines;
        m_ids->FillOutputObjectList(&lines);
        for (const std::string& text : lines.Texts())
            m_object->addItem(ToQt(text));
    }
    // Qt makes the first item added to an empty combo current; -1 takes that back, so no object is
    // chosen at the start.
    m_object->setCurrentIndex(-1);
}

bool COutNameDlg::ChooseObject(const std::string& name) {
    const int index = m_object->findText(ToQt(name));
    if (index < 0)
        return false;
    m_object->setCurrentIndex(index);
    // setCurrentIndex signals only when the index changes. The explicit call also resets the
    // values when the object was already the current one.
    ShowValues(0xFFFF);
    m_edited = true;
    return true;
}

// Combo lines stand in the order of FillOutputObjectList, and the id dictionary translates a line
// number to a slot. LoadRow goes the opposite way with GetOutputObjectIndex, so the combo must not
// be sorted or filtered on its own.
WORD COutNameDlg::ChosenSlot() const {
    const int index = m_object->currentIndex();
    return index < 0 || m_ids == nullptr ? kNoSlot : m_ids->GetOutputObjectSlot(WORD(index));
}

CValueName* COutNameDlg::ValuesOf(const CIdName& object) {
    return object.GetType() == TYPE_CMD_IN ? g_DictTypes.GetCmdClearValues() : g_DictTypes.GetType(object.GetType());
}

// Plain means that the value is typed as a number. Otherwise it is picked from a list of names,
// and ShowValues and BuildName must agree on which of the two fields is in use.
bool COutNameDlg::IsPlain(const CIdName& object) {
    if (object.GetType() == TYPE_CMD_OUT && !object.GetDescription().empty())
        return false; // its values are its template's commands
    return ValuesOf(object)->HasPlainValues();
}

// Fits the value field to the object chosen in the combo and shows the value in it. Without a
// chosen object the field stays as it is.
void COutNameDlg::ShowValues(WORD value) {
    const WORD slot = ChosenSlot();
    const CIdName* object = slot != kNoSlot ? m_ids->GetIdAt(slot) : nullptr;
    if (object == nullptr)
        return;
    CValueName* values = ValuesOf(*object);
    const bool none = value == 0xFFFF;
    if (IsPlain(*object)) {
        m_values->ShowNumber(none ? std::to_string(values->GetMinOutput()) : values->OutputValueToText(value),
                             values->GetMinOutput(), values->GetMaxOutput());
        return;
    }
    if (object->GetType() == TYPE_CMD_OUT) {
        const ITemplate* t = CommandTemplate(*object);
        if (t == nullptr) {
            m_values->ShowNames({}, -1, false);
            return;
        }
        std::vector<std::string> names;
        for (WORD command : t->GetCommands().SortedSlots())
            names.push_back(t->GetCommands().GetName(command));
        // The stored value is a command id, not a list position, so it is looked up in the
        // template. An id that the template lacks leaves the list without a selection.
        const WORD position = none ? kNoSlot : t->FindCommandById(value);
        m_values->ShowNames(names, position == kNoSlot ? -1 : position);
        return;
    }
    std::vector<std::string> names;
    for (int v = values->GetMinOutput(); v <= values->GetMaxOutput(); ++v)
        names.push_back(values->OutputValueToText(WORD(v)));
    // List entries count from the type's minimum: with a minimum of 1, value 3 selects entry 2,
    // the third name.
    int selected = none ? -1 : int(value) - values->GetMinOutput();
    // A CMD-IN object can only be cleared, so its first entry is selected whatever the value is.
    if (object->GetType() == TYPE_CMD_IN)
        selected = 0;
    m_values->ShowNames(names, selected);
}

void COutNameDlg::LoadRow(int row) {
    const auto* name = m_dict != nullptr ? dynamic_cast<const COutName*>(m_dict->GetAtSorted(WORD(row))) : nullptr;
    if (name == nullptr)
        return;
    m_name->setText(ToQt(name->GetName()));
    // Without the blocker, the change of object would show default values and set m_edited. The
    // stored value is shown explicitly instead, after the index is set, because ShowValues takes
    // the object from the combo.
    const QSignalBlocker quiet(m_object);
    const WORD index = m_ids->GetOutputObjectIndex(name->GetIdSlot());
    m_object->setCurrentIndex(index == kNoSlot ? -1 : index);
    ShowValues(name->GetValue());
    m_edited = false;
}

void COutNameDlg::ProposeName() {
    ::ProposeName(m_name, m_object, m_values);
}

// Builds a name from the fields without touching the dictionary, or returns null after a refusal.
// A clash of names is left to AddOwned and ModifyAt. exceptSlot is the entry being modified, so
// that it does not collide with its own assignment; OnAdd passes kNoSlot.
std::unique_ptr<COutName> COutNameDlg::BuildName(WORD exceptSlot) {
    std::string text;
    if (!ReadTypedName(m_name, text))
        return nullptr;
    const WORD slot = ChosenSlot();
    const CIdName* object = slot != kNoSlot ? m_ids->GetIdAt(slot) : nullptr;
    if (object == nullptr) {
        Ui().Beep(MB_ICONEXCLAMATION);
        m_object->setFocus();
        return nullptr;
    }
    // The clear flag carries the meaning here, so the value is fixed at 0 and the value field is
    // not read.
    if (object->GetType() == TYPE_CMD_IN) {
        auto name = std::make_unique<COutName>(text, slot, 0);
        name->SetClearFlag();
        return name;
    }
    CValueName* values = ValuesOf(*object);
    WORD value = 0;
    if (IsPlain(*object)) {
        const long number = m_values->ReadNumber(values->GetMaxOutput());
        if (number < 0)
            return nullptr;
        value = WORD(number);
        // A CMD-OUT object without a template may have only one name per value. For other object
        // types this test is not made.
        if (object->GetType() == TYPE_CMD_OUT && m_dict->FindSameAssignment(slot, value, exceptSlot, FALSE) != kNoSlot) {
            Ui().MessageBox(GetString(IDS_VALUE_ALREADY_USED), MB_OK);
            m_values->Edit()->setFocus();
            return nullptr;
        }
    } else {
        const int position = m_values->Combo()->currentIndex();
        const ITemplate* t = CommandTemplate(*object);
        if (object->GetType() == TYPE_CMD_OUT)
            value = t != nullptr && position >= 0 ? t->GetCommandIdAt(WORD(position)) : kNoSlot;
        else
            value = position >= 0 ? WORD(values->MapOutputValue(short(values->GetMinOutput() + position))) : kNoSlot;
        if (position < 0 || value == kNoSlot) {
            Ui().Beep(MB_ICONEXCLAMATION);
            m_values->Combo()->setFocus();
            return nullptr;
        }
    }
    return std::make_unique<COutName>(text, slot, value);
}

// Tables refer to an output name by a token of kind 1 and its slot, so the slot has to be passed
// here, not the list row.
bool COutNameDlg::IsUsed(WORD slot) const {
    return m_doc->IsNameUsed(CToken(1, slot)) != FALSE;
}

void COutNameDlg::OnAdd() {
    if (m_dict == nullptr)
        return;
    std::unique_ptr<COutName> name = BuildName(kNoSlot);
    if (name == nullptr)
        return;
    const WORD slot = m_dict->AddOwned(std::move(name));
    if (slot == kNoSlot) {
        Ui().MessageBox(GetString(IDS_NAME_INSERT_EXISTS), MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    // The sorted position is known only once the dictionary has taken the name, and the list row
    // must go to that same position.
    const int row = m_dict->GetSortedPos(slot);
    m_list->InsertRow(row);
    m_list->setCurrentRow(row);
    m_changed = true;
    // Selecting the new row has just loaded it into the fields. Clearing only the name keeps the
    // object and value as a start for the next entry.
    m_name->clear();
    m_object->setFocus();
    m_edited = false;
}

void COutNameDlg::OnModify() {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0 || m_name->text().trimmed().isEmpty())
        return;
    const WORD slot = m_dict->GetSlotAt(WORD(row));
    // Passing its own slot lets an entry keep its present value when only the name changes.
    std::unique_ptr<COutName> name = BuildName(slot);
    if (name == nullptr)
        return;
    if (m_dict->ModifyAt(slot, *name) == 0) {
        Ui().MessageBox(GetString(IDS_NAME_MODIFY_EXISTS), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A new name can change the sorted position while the slot stays the same. The number of rows
    // is unchanged, so it is enough to select the new position and redraw.
    m_list->setCurrentRow(m_dict->GetSortedPos(slot));
    m_list->RedrawNow();
    m_changed = true;
    m_name->clear();
    m_edited = false;
}

void COutNameDlg::OnDelete() {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0)
        return;
    const WORD slot = m_dict->GetSlotAt(WORD(row));
    if (IsUsed(slot)) {
        Ui().MessageBox(GetString(IDS_NAME_USED_IN_TABLES), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_dict->RemoveAt(slot);
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete m_list->takeItem(row);
    m_changed = true;
}

void COutNameDlg::OnDeleteUnused() {
    if (m_dict == nullptr)
        return;
    // The row advances only past names that stay. After a removal the next name moves into the
    // same row: if row 1 of three goes, the former row 2 is examined as row 1.
    for (int row = 0; row < m_list->count();) {
        const WORD slot = m_dict->GetSlotAt(WORD(row));
        if (slot == kNoSlot || IsUsed(slot)) {
            ++row;
            continue;
        }
        m_dict->RemoveAt(slot);
        delete m_list->takeItem(row);
        m_changed = true;
    }
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    m_list->RedrawNow();
    m_edited = false;
}

// Adds one name for each named value of the output objects. Objects with plain numbers are passed
// over, and so is a CMD-OUT object whose template is not found.
void COutNameDlg::OnCreateNames() {
    if (m_dict == nullptr || m_ids == nullptr)
        return;
    auto add = [this](std::unique_ptr<COutName> name) {
        const WORD slot = m_dict->AddOwned(std::move(name));
        // A name that the dictionary refuses is skipped without a message, so one clash does not
        // stop the rest.
        if (slot == kNoSlot)
            return;
        m_list->InsertRow(m_dict->GetSortedPos(slot));
        m_changed = true;
    };
    for (WORD slot : std::vector<WORD>(m_ids->SortedSlots())) {
        const CIdName* object = m_ids->GetIdAt(slot);
        if (object == nullptr || !IsOutputObjectType(object->GetType()))
            continue;
        if (object->GetType() == TYPE_CMD_IN) {
            auto name = std::make_unique<COutName>(ComposeCommandName(object->GetName(), "Clear"), slot, 0);
            name->SetClearFlag();
            add(std::move(name));
        } else if (object->GetType() == TYPE_CMD_OUT && !object->GetDescription().empty()) {
            if (const ITemplate* t = CommandTemplate(*object))
                for (WORD command : t->GetCommands().SortedSlots())
                    add(std::make_unique<COutName>(
                        ComposeCommandName(object->GetName(), t->GetCommands().GetName(command)), slot, command));
        } else if (!IsPlain(*object)) {
            CValueName* values = ValuesOf(*object);
            for (int v = values->GetMinOutput(); v <= values->GetMaxOutput(); ++v)
                add(std::make_unique<COutName>(ComposeCommandName(object->GetName(), values->OutputValueToText(WORD(v))),
                                               slot, WORD(v)));
        }
    }
    m_list->RedrawNow();
    m_edited = false;
}

// Both pointers are tested because Open can fail before it has set them.
void COutNameDlg::RestoreBackup() {
    if (m_dict != nullptr && m_backup != nullptr)
        m_dict->CopyFrom(*m_backup);
}

// The edits are already in the document's dictionary, so all that remains is to mark the document
// modified and refresh its views.
bool COutNameDlg::CommitOk() {
    if (m_changed && m_doc != nullptr) {
        m_doc->SetModifiedFlag(TRUE);
        m_doc->UpdateAllViews(nullptr);
    }
    return true;
}
