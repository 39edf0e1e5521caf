/*
 * Edits the object ids of a machine directly in the document's own dictionary, with a copy taken
 * at opening to go back to on Cancel. Each list row is a sorted position in that dictionary, while
 * objects are identified by their slot, so the handlers convert between the two. Selecting a row
 * loads the fields, and the buttons build an object from the fields and store it. On OK, names
 * that refer to an object whose template was exchanged get their values translated, which needs
 * the opening copy to be still untouched.
 */
#include "dictionaries/IdDictDlg.h"

#include "dictionaries/DictStrings.h"
#include "documents/FsmDoc.h"
#include "documents/PrefixDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/OutName.h"
#include "model/services/AppServices.h"
#include "model/services/Template.h"
#include "model/services/TmplMap.h"
#include "model/support/StringTable.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {
// Character classes kept out of an ID. The edit is given the complement of this mask.
constexpr WORD kNameRefused = SEL_BLANK | SEL_OPERATORS;

// Patterns without %s are formatted with the number alone, because an extra text argument would be
// taken by the %d. "CmdIn%d" with 0 gives "CmdIn0", and "%s%d" with "Door" and 2 gives "Door2".
// Results longer than 127 characters are cut by the buffer.
std::string Format(const char* pattern, const std::string& text, int n) {
    char buffer[128];
    if (std::string(pattern).find("%s") != std::string::npos)
        std::snprintf(buffer, sizeof buffer, pattern, text.c_str(), n);
    else
        std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Strips spaces and tabs at both ends and keeps inner ones. For "  a b " the first kept index is 2
// and the last is 4, so 3 characters are copied. Text made of blanks alone becomes empty, which
// the callers treat as no ID given.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// For these types the description holds the name of a template, so the template combo takes the
// place of the description edit.
bool HasTemplateDescription(WORD type) {
    return type == TYPE_VFSM || type == TYPE_CMD_OUT;
}
} // namespace

CIdDictDlg::CIdDictDlg(CFsmDoc* doc, QWidget* parent)
    : CNameDictDlg("I/O Object Dictionary", parent), m_doc(doc) {
    auto* grid = new QGridLayout;
    m_id = new CSelectedEdit(static_cast<WORD>(~kNameRefused), this);
    m_id->setMaxLength(25);
    m_type = new QComboBox(this);
    m_description = new CSelectedEdit(static_cast<WORD>(~SEL_BLANK), this);
    m_description->setMaxLength(25);
    m_template = new QComboBox(this);
    m_template->setEditable(true);
    m_template->setInsertPolicy(QComboBox::NoInsert);
    m_template->hide();
    SetControlId(m_id, IDC_ID_NAME);
    SetControlId(m_type, 105);
    SetControlId(m_description, IDC_ID_DESCRIPTION);
    SetControlId(m_template, 265);
    auto* idLabel = new QLabel("ID", this);
    auto* typeLabel = new QLabel("&Type", this);
    auto* descriptionLabel = new QLabel("D&escription", this);
    typeLabel->setBuddy(m_type);
    descriptionLabel->setBuddy(m_description);
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(typeLabel, 0, 1);
    grid->addWidget(descriptionLabel, 0, 2);
    grid->addWidget(m_id, 1, 0);
    grid->addWidget(m_type, 1, 1);
    grid->addWidget(m_description, 1, 2);
    // Shares its grid cell with the description edit. OnTypeChanged shows one of the two and hides
    // the other.
    grid->addWidget(m_template, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    m_list = new CDictListBox(this);
    SetControlId(m_list, 104);
    m_list->SetRowLook([this](int row) { return Look(row); });
    grid->addWidget(m_list, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);

    QVBoxLayout* buttons = MakeButtonColumn({{1, "O&K", [this] { OnOk(); }},
                                             {2, "Cancel", [this] { OnCancel(); }},
                                             {102, "&Add", [this] { OnAdd(); }},
                                             {103, "&Modify", [this] { OnModify(); }},
                                             {109, "&Delete", [this] { OnDelete(); }},
                                             {7050, "Create names", [this] { OnCreateNames(); }},
                                             {7051, "Delete unused", [this] { OnDeleteUnused(); }}},
                                            102);
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    resize(560, 360);

    // Each entry carries its position in the type order as item data, not the type code itself.
    // SelectType and SelectedTypeCode convert through that position, so all three must use the
    // same table.
    for (WORD pos = 1; pos <= CDictTypes::kIdTypeOrderLast; ++pos) {
        const WORD code = g_DictTypes.GetIdTypeOrder()[pos];
        if (code != TYPE_NOTYPE && IsKnownObjectType(code))
            m_type->addItem(ToQt(g_DictTypes.GetTypeName(code)), int(pos));
    }
    // Done before the signal is connected, so that clearing the selection does not count as an
    // edit.
    m_type->setCurrentIndex(-1);
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { OnTypeChanged(); });
    connect(m_id, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(m_description, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(m_template, &QComboBox::activated, this, [this] { m_edited = true; });
    // This signal also fires when the program sets the text, for example while loading a row. The
    // focus test keeps such changes from marking the fields as edited.
    connect(m_template, &QComboBox::editTextChanged, this, [this] {
        if (m_template->hasFocus())
            m_edited = true;
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            LoadRow(row);
    });
    KeepBoundaries(m_list, {m_id, m_type, m_description});
}

CIdDictDlg::~CIdDictDlg() = default;

// Without a document the dialog opens empty. Otherwise the backup must be complete before any row
// is edited, since both Cancel and the template translation rely on it.
bool CIdDictDlg::Open() {
    m_changed = false;
    if (m_doc == nullptr)
        return true;
    m_dict = m_doc->GetIdDict();
    if (m_dict == nullptr)
        return false;
    m_templates.clear();
    for (const auto& [name, tmpl] : App().GetTemplateMap().Templates()) {
        const auto* doc = dynamic_cast<const CPrefixDoc*>(tmpl.get());
        // Templates whose document has this dialog's prefix are left out. Templates that are not
        // such documents have no prefix to compare and stay in the list.
        if (doc == nullptr || doc->GetPrefix() != m_prefix)
            m_templates.push_back(name);
    }
    m_list->SetRowCount(m_dict->GetCount());
    m_backup = std::make_unique<CIdDict>();
    if (!m_backup->CopyFrom(*m_dict))
        return false;
    ApplyInitialSelection(m_list);
    return true;
}

// Rows keep no text of their own; it is read from the dictionary by sorted position at each call.
// The list must therefore have as many rows as the dictionary has entries. The first row is marked
// protected when it holds slot 0, which Modify and Delete refuse to touch.
DictRowLook CIdDictDlg::Look(int row) const {
    DictRowLook look;
    const CIdName* object =
        m_dict != nullptr ? dynamic_cast<CIdName*>(m_dict->GetAtSorted(WORD(row))) : nullptr;
    if (object == nullptr)
        return look;
    look.texts = {object->GetName(), g_DictTypes.GetTypeName(object->GetType()), object->GetDescription()};
    look.isProtected = row == 0 && m_dict->GetSlotAt(0) == 0;
    return look;
}

void CIdDictDlg::SelectType(WORD typeCode) {
    m_type->setCurrentIndex(m_type->findData(int(g_DictTypes.GetIdTypeListPos(typeCode))));
    // Called explicitly because the combo sends no signal when the index stays the same. When the
    // index does change this runs a second time with the same outcome.
    OnTypeChanged();
}

WORD CIdDictDlg::SelectedTypeCode() const {
    if (m_type->currentIndex() < 0)
        return TYPE_NOTYPE;
    return g_DictTypes.GetIdTypeOrder()[m_type->currentData().toInt()];
}

// Switches between the description edit and the template combo according to the chosen type. It
// marks the fields as edited even when the program chose the type, so LoadRow has to reset that
// mark afterwards.
void CIdDictDlg::OnTypeChanged() {
    m_edited = true;
    const WORD code = SelectedTypeCode();
    if (!HasTemplateDescription(code)) {
        m_template->hide();
        m_description->show();
        return;
    }
    // Clearing the combo also wipes its edit text, so what was typed is saved here and put back
    // once the list is filled.
    const QString text = m_template->currentText();
    m_template->clear();
    QStringList names;
    for (const std::string& name : m_templates)
        names.push_back(ToQt(name));
    names.sort(Qt::CaseInsensitive);
    m_template->addItems(names);
    // An empty first entry lets a command output stand for no template. BuildObject then proposes
    // a "CmdOut" name.
    if (code == TYPE_CMD_OUT)
        m_template->insertItem(0, QString());
    // Adding items to an empty combo may select one of them, so the selection is dropped before
    // the saved text returns.
    m_template->setCurrentIndex(-1);
    m_template->setEditText(text);
    m_description->hide();
    m_template->show();
}

// Fills the fields from the object in a row. The order matters: SelectType keeps the old template
// text, so the object's own text is set after it, and the edited mark is cleared last because
// choosing the type sets it.
void CIdDictDlg::LoadRow(int row) {
    const CIdName* object =
        m_dict != nullptr ? dynamic_cast<CIdName*>(m_dict->GetAtSorted(WORD(row))) : nullptr;
    if (object == nullptr)
        return;
    m_id->setText(ToQt(object->GetName()));
    m_description->setText(ToQt(object->GetDescription()));
    SelectType(object->GetType());
    if (HasTemplateDescription(object->GetType()))
        m_template->setEditText(ToQt(object->GetDescription()));
    m_edited = false;
}

// Counts up until the dictionary has no such name: with "CmdIn0" and "CmdIn1" present the answer
// is "CmdIn2". The pattern must contain %d, since otherwise a name already taken would come back
// in each round and the loop would not end.
std::string CIdDictDlg::FirstFree(const char* pattern, const std::string& text) const {
    for (int n = 0;; ++n) {
        std::string name = Format(pattern, text, n);
        if (m_dict->Find(name) == kNoSlot)
            return name;
    }
}

// With an ID in the field this builds an object; with an empty one it puts a proposal into the
// field and returns null. Add therefore takes two steps without an ID: the first press proposes,
// the second stores. A missing type or an invalid name also gives null, after the focus has moved
// to the field at fault.
std::unique_ptr<CIdName> CIdDictDlg::BuildObject() {
    const WORD code = SelectedTypeCode();
    if (code == TYPE_NOTYPE) {
        m_type->setFocus();
        Ui().Beep(MB_ICONEXCLAMATION);
        return nullptr;
    }
    const std::string id = Trimmed(FromQt(m_id->text()));
    const std::string templateText = FromQt(m_template->currentText());
    if (!id.empty()) {
        if (!IsValidName(id.c_str())) {
            m_id->setFocus();
            ShowInvalidNameMessage(id);
            return nullptr;
        }
        return std::make_unique<CIdName>(
            id, code, HasTemplateDescription(code) ? templateText : FromQt(m_description->text()));
    }
    std::string proposal;
    std::string capital = templateText;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    if (!capital.empty())
        capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    if (code == TYPE_CMD_IN)
        proposal = FirstFree("CmdIn%d", {});
    else if (code == TYPE_CMD_OUT)
        proposal = templateText.empty() ? FirstFree("CmdOut%d", {}) : FirstFree("%s%dCmd", capital);
    else if (code == TYPE_VFSM)
        proposal = templateText.empty() ? std::string() : FirstFree("%s%d", capital);
    else
        proposal = FirstFree("%s%d", g_DictTypes.GetTypeName(code));
    m_id->setText(ToQt(proposal));
    m_id->setFocus();
    return nullptr;
}

void CIdDictDlg::FocusId() {
    m_id->setFocus();
    m_id->selectAll();
}

// The dictionary takes ownership when it accepts the object, so the pointer is released only after
// Add succeeds. The new row goes in after that, because rows are drawn from the dictionary.
// Selecting it loads the object into the fields, so the ID and the edited mark are cleared
// afterwards, leaving type and description ready for the next entry.
bool CIdDictDlg::AddObject(std::unique_ptr<CIdName> object) {
    const WORD slot = m_dict->Add(object.get());
    if (slot == kNoSlot)
        return false;
    object.release();
    const int row = m_dict->GetSortedPos(slot);
    m_list->InsertRow(row);
    m_list->setCurrentRow(row);
    m_changed = true;
    m_id->clear();
    m_edited = false;
    return true;
}

void CIdDictDlg::OnAdd() {
    if (m_dict == nullptr)
        return;
    std::unique_ptr<CIdName> object = BuildObject();
    // Null may mean that a proposal was just placed in the ID edit, so the handler leaves without
    // selecting or clearing anything.
    if (object == nullptr)
        return;
    if (!AddObject(std::move(object)))
        Ui().MessageBox(GetString(IDS_ID_INSERT_EXISTS), MB_OK | MB_ICONEXCLAMATION);
    FocusId();
}

bool CIdDictDlg::IsUsedByNames(WORD slot) const {
    CAllDict& all = m_doc->GetAllDict();
    return all.GetInputDict().IsIdUsed(slot) || all.GetOutputDict().IsIdUsed(slot);
}

// Replaces the object of the current row in its slot, so names that refer to the slot keep their
// link. An empty ID ends the call at once, so BuildObject makes no proposal here and a null from
// it is a refusal.
void CIdDictDlg::OnModify() {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0 || Trimmed(FromQt(m_id->text())).empty())
        return;
    const WORD slot = m_dict->GetSlotAt(WORD(row));
    if (slot == 0) {
        Ui().MessageBox(GetString(IDS_OWN_COMMAND_OBJECT), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::unique_ptr<CIdName> object = BuildObject();
    if (object == nullptr) {
        Ui().MessageBox(GetString(IDS_ID_MODIFY_REFUSED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CIdName* old = m_dict->GetIdAt(slot);
    if (old != nullptr && IsUsedByNames(slot)) {
        // Names store values whose meaning depends on the object's type, so the type of an object
        // in use is fixed.
        if (object->GetType() != old->GetType()) {
            Ui().MessageBox(GetString(IDS_ID_MODIFY_REFUSED), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // A different template gives the stored command or state numbers another meaning. The user
        // must agree, and the flag makes CommitOk translate the values on OK.
        if (HasTemplateDescription(old->GetType()) && object->GetDescription() != old->GetDescription()) {
            if (Ui().MessageBox(GetString(IDS_TEMPLATE_CHANGED), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return;
            m_templateChanged = true;
        }
    }
    if (!m_dict->ModifyAt(slot, *object)) {
        Ui().MessageBox(GetString(IDS_ID_MODIFY_REFUSED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A new name can change the sorted position while the slot stays the same, so the row is
    // looked up again.
    m_list->setCurrentRow(m_dict->GetSortedPos(slot));
    m_list->RedrawNow();
    m_changed = true;
    m_id->clear();
    m_edited = false;
}

void CIdDictDlg::OnDelete() {
    const int row = m_list->currentRow();
    if (m_dict == nullptr || row < 0) {
        Ui().Beep();
        return;
    }
    const WORD slot = m_dict->GetSlotAt(WORD(row));
    if (slot == 0) {
        Ui().MessageBox(GetString(IDS_OWN_COMMAND_OBJECT), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (IsUsedByNames(slot)) {
        Ui().MessageBox(GetString(IDS_ID_USED_IN_NAMES), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_dict->RemoveAt(slot);
    // takeItem hands the item over to the caller, hence the delete. The dictionary entry and the
    // row must go together, or the later rows would show the wrong objects.
    delete m_list->takeItem(row);
    m_changed = true;
}

// Adds a machine and a command object for each template, one generic command output, and one
// object for each other known type. For template "Door" that is "Door0" and "DoorCmd", or
// "DoorCmd0" when the plain name is taken. Names already present are avoided by counting up, so a
// second run adds another set and does not stop at the first.
void CIdDictDlg::OnCreateNames() {
    if (m_dict == nullptr)
        return;
    auto add = [this](std::string name, WORD type, std::string description) {
        AddObject(std::make_unique<CIdName>(std::move(name), type, std::move(description)));
    };
    for (const std::string& t : m_templates)
        add(FirstFree("%s%d", t), TYPE_VFSM, t);
    for (const std::string& t : m_templates) {
        const std::string plain = t + "Cmd";
        add(m_dict->Find(plain) == kNoSlot ? plain : FirstFree("%sCmd%d", t), TYPE_CMD_OUT, t);
    }
    add(FirstFree("CmdOut%d", {}), TYPE_CMD_OUT, "Generic CmdOut");
    for (WORD pos = 1; pos <= CDictTypes::kIdTypeOrderLast; ++pos) {
        const WORD code = g_DictTypes.GetIdTypeOrder()[pos];
        if (code == TYPE_NOTYPE || !IsKnownObjectType(code) || code == TYPE_VFSM || code == TYPE_CMD_OUT)
            continue;
        add(code == TYPE_CMD_IN ? FirstFree("CmdIn%d", {}) : FirstFree("%s%d", g_DictTypes.GetTypeName(code)),
            code, {});
    }
}

void CIdDictDlg::OnDeleteUnused() {
    if (m_dict == nullptr)
        return;
    // Starts at row 1 to leave the first row alone. After a removal the next row moves up into the
    // same number, so the counter advances only when a row is kept.
    for (int row = 1; row < m_list->count();) {
        const WORD slot = m_dict->GetSlotAt(WORD(row));
        if (slot != 0 && slot != kNoSlot && !IsUsedByNames(slot)) {
            m_dict->RemoveAt(slot);
            delete m_list->takeItem(row);
            m_changed = true;
        } else {
            ++row;
        }
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CIdDictDlg::RestoreBackup() {
    // Copies the contents back into the same dictionary object, because the document and the
    // dialog both keep pointing to it.
    if (m_dict != nullptr && m_backup != nullptr)
        m_dict->CopyFrom(*m_backup);
}

// Translates the values of names after their object was given another template. A stored number is
// turned into its name by the old template and back into a number by the new one: if "Open" is 3
// in the old and 5 in the new, a value of 3 becomes 5.
void CIdDictDlg::RemapTemplates() {
    CAllDict& all = m_doc->GetAllDict();
    for (WORD pos = 0; pos < m_dict->GetCount(); ++pos) {
        const WORD slot = m_dict->GetSlotAt(pos);
        const CIdName* now = m_dict->GetIdAt(slot);
        const CIdName* before = m_backup->GetIdAt(slot);
        // Objects are compared with the backup by slot. Those added since opening, changed in type
        // or unchanged in description are left alone.
        if (now == nullptr || before == nullptr || now->GetType() != before->GetType() ||
            now->GetDescription() == before->GetDescription())
            continue;
        const ITemplate* oldTemplate = FindTemplateByName(before->GetDescription());
        const ITemplate* newTemplate = FindTemplateByName(now->GetDescription());
        if (oldTemplate == nullptr || newTemplate == nullptr)
            continue;
        if (now->GetType() == TYPE_CMD_OUT) {
            CIODict& outputs = all.GetOutputDict();
            for (WORD slotOut : outputs.SortedSlots()) {
                auto* name = dynamic_cast<COutName*>(outputs.GetAt(slotOut));
                if (name != nullptr && name->GetIdSlot() == slot)
                    name->SetValue(
                        newTemplate->GetCommandIdByName(oldTemplate->GetCommandName(name->GetValue())));
            }
        } else if (now->GetType() == TYPE_VFSM) {
            CInputDict& inputs = all.GetInputDict();
            for (WORD slotIn : inputs.SortedSlots()) {
                auto* name = dynamic_cast<CFsmName*>(inputs.GetAt(slotIn));
                if (name == nullptr)
                    continue;
                // A machine's input name can hold several object and value pairs. They are rebuilt
                // in a copy while the original is read, with pairs of other objects taken over as
                // they are, and copied back only if a value really changed.
                CFsmName rebuilt(*name);
                rebuilt.RemoveAllPairs();
                bool changed = false;
                for (WORD i = 0; i < name->GetPairCount(); ++i) {
                    WORD value = name->GetPairValue(i);
                    if (name->GetPairObject(i) == slot) {
                        const WORD mapped = newTemplate->GetStateIdByName(oldTemplate->GetStateName(value));
                        changed = changed || mapped != value;
                        value = mapped;
                    }
                    rebuilt.AddPair(name->GetPairObject(i), value);
                }
                if (changed)
                    name->CopyPairs(rebuilt);
            }
        }
    }
}

// The translation comes before the resort, so that both name dictionaries are refreshed with their
// final values. Without changes the document's modified flag is left as it was.
bool CIdDictDlg::CommitOk() {
    if (!m_changed || m_doc == nullptr)
        return true;
    m_doc->SetModifiedFlag(TRUE);
    if (m_templateChanged)
        RemapTemplates();
    m_doc->GetAllDict().GetInputDict().ResortAndRefresh();
    m_doc->GetAllDict().GetOutputDict().ResortAndRefresh();
    return true;
}
