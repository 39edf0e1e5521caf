/*
 * Edits the object references in the attributes of a machine or unit, five combos at a time. The
 * page's state is a vector of texts, one per attribute position; the combos are a window on it
 * that begins at m_nFirst. Loading turns references into names, and scrolling writes the visible
 * rows back before it shows others. Storing turns each text that is not empty into a reference,
 * adding a missing object through the base page, which can take it out again. The unit page puts
 * two plain edits under the same rows.
 */
#include "properties/FsmPages.h"

#include "documents/PrjDoc.h"
#include "model/objects/FsmAttrib.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/FsmTypesDict.h"
#include "model/objects/UnitElement.h"
#include "model/services/ListBox.h"
#include "model/support/StringTable.h"
#include "platform/qt/TextCodec.h"
#include "properties/PropStrings.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

constexpr int kLabelIds[CFsmDlg::kRows] = {176, 177, 178, 179, 180};
constexpr int kComboIds[CFsmDlg::kRows] = {116, 110, 112, 113, 114};

FsmChoiceQuestion& Choice() {
    static FsmChoiceQuestion question;
    return question;
}

// Maps the chosen text back to its index in types. Cancel leaves ok false and gives -1; the list
// is not editable, so the text is one of those offered.
int ChooseWithDialog(QWidget* parent, const std::vector<std::string>& types, const std::string& text) {
    QStringList items;
    for (const std::string& type : types)
        items << ToQt(type);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, ToQt(GetString(IDS_CHOOSE_FSM_TITLE)), ToQt(text), items, 0,
                                                 false, &ok);
    return ok ? int(items.indexOf(chosen)) : -1;
}

} // namespace

void SetFsmChoiceQuestion(FsmChoiceQuestion question) {
    Choice() = std::move(question);
}

CFsmDlg::CFsmDlg(QWidget* parent, UINT templateId) : CGenericDlg(parent, templateId), m_pScroll(new QScrollBar(Qt::Vertical, this)) {
    auto* rows = new QGridLayout;
    for (int r = 0; r < kRows; ++r) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setObjectName(QString::number(kLabelIds[r]));
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setObjectName(QString::number(kComboIds[r]));
        combo->lineEdit()->installEventFilter(this);
        rows->addWidget(label, r, 0);
        rows->addWidget(combo, r, 1);
        m_rows[std::size_t(r)] = {label, combo};
    }
    rows->setColumnStretch(1, 1);
    m_pScroll->setObjectName(QStringLiteral("111"));
    m_pScroll->setPageStep(kRows);
    rows->addWidget(m_pScroll, 0, 2, kRows, 1);
    Form()->addRow(rows);
    // ScrollTo moves the bar with its signals blocked, and the test drops a value already shown,
    // so the two do not call each other in a loop.
    connect(m_pScroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != m_nFirst)
            ScrollTo(value);
    });
}

// Row r belongs to position m_nFirst + r, so this must run before m_nFirst changes, or the texts
// land on other attributes.
void CFsmDlg::KeepVisibleTexts() {
    for (int r = 0; r < kRows; ++r)
        if (m_nFirst + r < Count())
            m_texts[std::size_t(m_nFirst + r)] = FromQt(RowCombo(r)->currentText());
}

void CFsmDlg::ScrollTo(int first) {
    auto* element = dynamic_cast<CFsmElement*>(GetElement());
    if (element == nullptr)
        return;
    KeepVisibleTexts();
    // The last full window is the furthest stop: with 8 attributes a request for 5 is cut to 3,
    // and the rows show positions 3 to 7. With 3 attributes Count() - kRows is -2 and the result
    // is 0.
    m_nFirst = std::max(0, std::min(first, Count() - kRows));
    for (int r = 0; r < kRows && m_nFirst + r < Count(); ++r) {
        std::string label;
        CListModel names;
        element->FillAttribRow(WORD(m_nFirst + r), &label, &names);
        RowLabel(r)->setText(ToQt(label));
        QComboBox* combo = RowCombo(r);
        combo->clear();
        for (int i = 0; i < names.GetCount(); ++i)
            combo->addItem(ToQt(names.GetText(i)));
        if (IsUnitPage())
            combo->model()->sort(0);
        // The text is set last because filling the list and changing the index both alter the
        // edit. It may name an object that is not in the list.
        combo->setCurrentIndex(-1);
        combo->setEditText(ToQt(m_texts[std::size_t(m_nFirst + r)]));
    }
    const QSignalBlocker quiet(m_pScroll);
    m_pScroll->setValue(m_nFirst);
}

void CFsmDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& element = dynamic_cast<const CFsmElement&>(*GetElement());
    m_texts.assign(std::size_t(std::max(0, element.GetAttribCount())), std::string());
    for (int p = 0; p < Count(); ++p)
        m_texts[std::size_t(p)] = RefToName(element.GetAttribValue(WORD(p)));
    m_pScroll->setRange(0, std::max(0, Count() - kRows));
    m_pScroll->setVisible(Count() > kRows);
    for (int r = 0; r < kRows; ++r) {
        RowLabel(r)->setVisible(r < Count());
        RowCombo(r)->setVisible(r < Count());
        RowCombo(r)->clearEditText();
    }
    m_nFirst = 0;
    // The rows show the loaded texts, so that the scroll below keeps them.
    for (int r = 0; r < kRows && r < Count(); ++r)
        RowCombo(r)->setEditText(ToQt(m_texts[std::size_t(r)]));
    ScrollTo(0);
}

void CFsmDlg::FocusControl(int controlId) {
    if (controlId >= 1) {
        CGenericDlg::FocusControl(controlId);
        return;
    }
    // Ids of 0 and below are positions, so 0 is the first attribute. For -7 with 8 attributes and
    // m_nFirst 0, ScrollTo(7) stops at 3 and the focus goes to row 7 - 3 = 4.
    const int position = -controlId;
    if (position >= Count())
        return;
    if (position < m_nFirst || position >= m_nFirst + kRows)
        ScrollTo(position);
    // Proposals are off around setFocus, so that a focus moved by code does not fill the empty row
    // it lands on.
    m_bPropose = false;
    RowCombo(position - m_nFirst)->setFocus();
    m_bPropose = true;
}

bool CFsmDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_bPropose)
        for (int r = 0; r < kRows; ++r) {
            QComboBox* combo = RowCombo(r);
            if (combo->lineEdit() != watched || !combo->currentText().isEmpty())
                continue;
            const auto* element = dynamic_cast<const CFsmElement*>(GetElement());
            const CFsmAttrib* attrib = element != nullptr ? element->GetAttrib(WORD(m_nFirst + r)) : nullptr;
            if (attrib == nullptr || attrib->m_nTypeId == 1 || attrib->m_nTypeId == 16)
                break;
            // For an object M1 and an attribute Start the proposal is M1_Start, or Start_M1 on the
            // unit page. It is selected, so typing replaces it.
            const QString name = NameEdit()->text(), attribute = ToQt(attrib->m_strName);
            combo->setEditText(IsUnitPage() ? attribute + QLatin1Char('_') + name : name + QLatin1Char('_') + attribute);
            combo->lineEdit()->selectAll();
            break;
        }
    return CGenericDlg::eventFilter(watched, event);
}

void CFsmDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) {
        // Paging relies on the clamp in ScrollTo: Page Up from 3 asks for -2 and gets 0.
        ScrollTo(m_nFirst + (event->key() == Qt::Key_PageDown ? kRows : -kRows));
        return;
    }
    CGenericDlg::keyPressEvent(event);
}

// Finds or adds the machine for an attribute whose m_strDescription holds a template name. The
// index is the attribute's place in the type, not its position on the page.
BOOL CFsmDlg::ResolveMachine(const CFsmDict& type, WORD index, const std::string& text, CObjRef* pRef) {
    const CFsmAttrib* attrib = type.GetAttribAt(index);
    CFsmTypesDict* machines = Project() != nullptr ? Project()->GetFsmTypesDict() : nullptr;
    if (attrib == nullptr || machines == nullptr)
        return FALSE;
    const std::string& templateName = attrib->m_strDescription;
    if (machines->FindObjectBasedOn(pRef, templateName, text))
        return TRUE;
    // A quiet store must not ask or add, so an unknown name fails here, and IsModified then
    // reports the page as changed.
    if (IsQuiet())
        return FALSE;
    CListModel list;
    machines->FillListBasedOn(templateName, &list);
    std::vector<std::string> types;
    for (int i = 0; i < list.GetCount(); ++i)
        types.push_back(list.GetText(i));
    const std::string question = FormatArgs(GetString(IDS_CHOOSE_FSM_QUESTION), {text, attrib->m_strName, templateName});
    const int chosen = Choice() ? Choice()(types, question) : ChooseWithDialog(this, types, question);
    // Cancel gives -1 and an installed answer may give any number, so the index is checked before
    // use. Without a type nothing is added and the store fails.
    CFsmDict* dict = chosen >= 0 && std::size_t(chosen) < types.size() ? machines->FindByName(types[std::size_t(chosen)])
                                                                      : nullptr;
    // Added as every new object is, so that it gets its box in the machine diagram.
    const WORD slot = dict != nullptr ? AddTrackedObject(dict, text) : kNoSlot;
    if (slot == kNoSlot)
        return FALSE;
    *pRef = CObjRef(dict->GetTypeId(), slot);
    return TRUE;
}

// Template attributes go to ResolveMachine. For the others, a name found in the attribute's
// dictionary is used as it is, and an unknown one is added if the user agrees. Any text for an
// attribute of type 1 is refused.
BOOL CFsmDlg::ResolveAttribute(CFsmElement& target, int position, const std::string& text, CObjRef* pRef) {
    (void)target;
    const auto& element = dynamic_cast<const CFsmElement&>(*GetElement());
    const CFsmDict* type = element.GetFsmDict();
    const CFsmAttrib* attrib = element.GetAttrib(WORD(position));
    if (type == nullptr || attrib == nullptr || attrib->m_nTypeId == 1)
        return FALSE;
    const WORD index = element.GetAttribIndex(WORD(position));
    if (attrib->m_nTypeId == ATTRIB_BASED_ON_TEMPLATE)
        return ResolveMachine(*type, index, text, pRef);
    CGenericDict* dict = type->GetAttribDict(index);
    if (dict == nullptr)
        return FALSE;
    WORD slot = dict->Find(text);
    if (slot == kNoSlot)
        slot = AddAskedObject(dict, text, attrib->m_strName);
    if (slot == kNoSlot)
        return FALSE;
    *pRef = CObjRef(dict->GetTypeId(), slot);
    return TRUE;
}

BOOL CFsmDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    auto& machine = dynamic_cast<CFsmElement&>(target);
    const auto& element = dynamic_cast<const CFsmElement&>(*GetElement());
    KeepVisibleTexts();
    machine.SizeAttribValues(element.GetValueCount());
    // All values start as null references, so an attribute whose text was emptied loses the object
    // that the scratch copy may still carry.
    for (int i = 0; i < machine.GetValueCount(); ++i)
        machine.SetValueAt(WORD(i), CObjRef());
    for (int p = 0; p < Count(); ++p) {
        const std::string& text = m_texts[std::size_t(p)];
        if (text.empty())
            continue;
        CObjRef ref;
        // The first row that fails ends the store and gets the focus; for position 0 the argument
        // is 0, which FocusControl also takes as a position. Objects already added for earlier
        // rows are removed by Apply.
        if (!ResolveAttribute(machine, p, text, &ref)) {
            if (!IsQuiet())
                FocusControl(-p);
            return FALSE;
        }
        machine.SetValueAt(element.GetAttribIndex(WORD(p)), ref);
    }
    return TRUE;
}

// --- units ---

CUnitDlg::CUnitDlg(QWidget* parent)
    : CFsmDlg(parent, 143), m_pPhysAddr(new QLineEdit(this)), m_pCommPort(new QLineEdit(this)) {
    AddRow(QStringLiteral("Phys. &Address"), m_pPhysAddr, 212);
    AddRow(QStringLiteral("Comm &Port"), m_pCommPort, 242);
}

void CUnitDlg::LoadFromElement() {
    CFsmDlg::LoadFromElement();
    const auto& unit = dynamic_cast<const CUnitElement&>(*GetElement());
    m_pPhysAddr->setText(QString::number(unit.m_nPhysAddr));
    m_pCommPort->setText(ToQt(unit.m_strCommPort));
}

BOOL CUnitDlg::StoreToElement(CGenericElement& target) {
    long long address = 0;
    // The rows go first, so the address is not checked until they have resolved. Its range is that
    // of a WORD, so the cast below loses nothing.
    if (!CFsmDlg::StoreToElement(target) || !ReadInt(m_pPhysAddr, 0, 65535, &address))
        return FALSE;
    auto& unit = dynamic_cast<CUnitElement&>(target);
    unit.m_nPhysAddr = WORD(address);
    unit.m_strCommPort = FromQt(m_pCommPort->text());
    return TRUE;
}
