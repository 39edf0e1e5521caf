/*
 * Carries one object's fields between its element and the controls of a properties page. Loading
 * and storing are virtual, and a store writes to a scratch copy, which Apply hands to the owning
 * dictionary and IsModified compares with the original. Both set g_quiet before they store; the
 * helpers read it to decide whether to show messages, move the focus or add objects. Objects added
 * on the way collect in m_added, and a failed apply takes them out again. SetElement asks nothing,
 * so ReleaseElement has to come first where unsaved edits matter.
 */
#include "properties/GenericDlg.h"

#include "documents/PrjDoc.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/ModelStrings.h"
#include "model/objects/FsmDict.h"
#include "model/objects/PrjTypesDict.h"
#include "model/types/VfsmEnum.h"
#include "model/services/AppServices.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"
#include "properties/PropStrings.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Set by each store to whether it may show messages and move the focus.
bool g_quiet = false;

// Holds no function until one is installed, which AskAddObject takes as a request for the dialog.
AddObjectQuestion& Question() {
    static AddObjectQuestion question;
    return question;
}

// The add question's own dialog: Yes, Yes to All and No.
int AskWithDialog(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::Question, ToQt(GetString(2)), ToQt(text), QMessageBox::NoButton, parent);
    QAbstractButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QAbstractButton* all = box.addButton(QStringLiteral("Yes to &All"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(static_cast<QPushButton*>(yes));
    box.exec();
    // Anything but the two Yes buttons counts as No, closing the box included.
    if (box.clickedButton() == yes)
        return ADD_ANSWER_YES;
    return box.clickedButton() == all ? ADD_ANSWER_YES_TO_ALL : ADD_ANSWER_NO;
}

std::string Replace(std::string text, const char* mark, const std::string& by) {
    if (const std::size_t at = text.find(mark); at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(mark), by);
    return text;
}

// A refused value: the message and the focus on the edit, neither when quiet.
BOOL Refuse(QLineEdit* pEdit, const std::string& message) {
    if (!g_quiet) {
        Ui().MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        pEdit->setFocus();
        pEdit->selectAll();
    }
    return FALSE;
}

} // namespace

std::string FormatArgs(std::string text, const std::vector<std::string>& args) {
    std::size_t from = 0;
    for (const std::string& arg : args) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, arg);
        // The search goes on behind the inserted argument, so a "%s" inside a name is not taken
        // for a mark: "Add %s to %s?" with "a%s" and "b" gives "Add a%s to b?". Marks without an
        // argument stay, and surplus arguments are ignored.
        from = at + arg.size();
    }
    return text;
}

void SetAddObjectQuestion(AddObjectQuestion question) {
    Question() = std::move(question);
}

CGenericDlg::CGenericDlg(QWidget* parent, UINT templateId)
    : QWidget(parent), m_nHelpTopic(templateId),
      m_pNameEdit(new CSelectedEdit(SEL_DIGITS | SEL_LETTERS | SEL_OTHER, this)), m_pForm(new QFormLayout) {
    RegisterResourceStrings();
    // Object names hold the control ids as decimal text. Control searches by them, so a control
    // that is renamed is lost to FocusControl.
    setObjectName(QString::number(templateId));
    m_pNameEdit->setObjectName(QStringLiteral("20106"));
    auto* layout = new QVBoxLayout(this);
    m_pForm->addRow(QStringLiteral("&Name"), m_pNameEdit);
    layout->addLayout(m_pForm);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_pElement != nullptr)
            Apply(FALSE);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { RevertPage(); });
}

QWidget* CGenericDlg::AddRow(const QString& label, QWidget* pControl, int controlId) {
    pControl->setObjectName(QString::number(controlId));
    m_pForm->addRow(label, pControl);
    return pControl;
}

QWidget* CGenericDlg::Control(int controlId) const {
    return findChild<QWidget*>(QString::number(controlId));
}

bool CGenericDlg::IsQuiet() {
    return g_quiet;
}

void CGenericDlg::FocusControl(int controlId) {
    // Ids of 0 and below focus the page itself; an override may give them a meaning of its own, as
    // CFsmDlg does.
    if (QWidget* control = Control(controlId); control != nullptr && controlId > 0)
        control->setFocus();
    else
        setFocus();
}

void CGenericDlg::LoadFromElement() {
    m_pNameEdit->setText(ToQt(m_pElement->GetName()));
}

BOOL CGenericDlg::StoreToElement(CGenericElement& target) {
    const std::string name = FromQt(m_pNameEdit->text());
    // An empty name ends the store before the target is touched. CFsmDlg calls this first and
    // stops on FALSE.
    if (name.empty()) {
        if (!g_quiet) {
            Ui().MessageBox(GetString(IDS_OBJECT_MUST_HAVE_NAME), MB_OK | MB_ICONEXCLAMATION);
            m_pNameEdit->setFocus();
        }
        return FALSE;
    }
    target.SetName(name);
    return TRUE;
}

void CGenericDlg::EmptyCombo(QComboBox* pCombo) {
    pCombo->setCurrentIndex(-1);
    if (pCombo->isEditable())
        pCombo->clearEditText();
}

BOOL CGenericDlg::SetElement(CGenericElement* pElement, BOOL) {
    // Every combo of the page, those made by the page classes included, offers "Empty".
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        // The policy doubles as the mark of a combo that is already connected. Without this test
        // each SetElement would connect it again, and one right click would open several menus in
        // turn.
        if (combo->contextMenuPolicy() == Qt::CustomContextMenu)
            continue;
        combo->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(combo, &QWidget::customContextMenuRequested, combo, [combo](const QPoint& at) {
            QMenu menu(combo);
            QAction* empty = menu.addAction(QStringLiteral("Empty"));
            empty->setData(ID_PROP_EMPTY);
            if (menu.exec(combo->mapToGlobal(at)) == empty)
                EmptyCombo(combo);
        });
    }
    m_pElement = pElement;
    if (m_pElement != nullptr)
        LoadFromElement();
    return TRUE;
}

void CGenericDlg::RevertPage() {
    if (m_pElement != nullptr)
        LoadFromElement();
}

BOOL CGenericDlg::ReleaseElement(BOOL noQuery) {
    if (m_pElement == nullptr)
        return TRUE;
    // FALSE means that the user cancelled or that the apply failed; the page then keeps its
    // element and the edits.
    if (!noQuery && !QuerySave())
        return FALSE;
    m_pElement = nullptr;
    return TRUE;
}

// A scratch copy of the element of its own class; fields no page shows (description, link) stay.
static std::unique_ptr<CGenericElement> Scratch(const CGenericElement& element) {
    CGenericDict* dict = element.GetOwnerDict();
    // The dictionary makes an element of its own class, which the page overrides need: they cast
    // the target to that class by reference, and such a cast throws on a mismatch.
    std::unique_ptr<CGenericElement> scratch(dict != nullptr ? dict->CreateElement(element.GetName())
                                                              : new CGenericElement(element.GetName()));
    scratch->CopyProperties(element);
    return scratch;
}

BOOL CGenericDlg::Apply(BOOL quiet) {
    m_bYesToAll = false;
    if (m_pElement == nullptr)
        return TRUE;
    g_quiet = quiet != FALSE;
    std::unique_ptr<CGenericElement> scratch = Scratch(*m_pElement);
    // A quiet apply is a trial. Only the scratch copy is written, and the result tells whether the
    // controls hold acceptable values.
    if (quiet)
        return StoreToElement(*scratch);
    m_added.clear();
    // The name is checked before anything is stored, so that a clash adds no object.
    const std::string name = FromQt(m_pNameEdit->text());
    // An unchanged name is not looked up, since the element itself uses it and would clash with
    // itself. An empty name is left to StoreToElement, which has its own message for it.
    bool clash = !name.empty() && name != m_pElement->GetName() && m_pDoc != nullptr && m_pDoc->IsObjectNameUsed(name);
    bool ok = !clash && StoreToElement(*scratch);
    if (ok) {
        CGenericDict* dict = m_pElement->GetOwnerDict();
        clash = dict == nullptr || dict->ModifyAt(m_pElement->GetSlot(), *scratch) == 0;
        ok = !clash;
    }
    if (clash)
        Ui().MessageBox(GetString(IDS_OBJECT_NAME_USED), MB_OK | MB_ICONEXCLAMATION);
    if (ok) {
        if (m_pOwner != nullptr)
            m_pOwner->RefreshObjects();
        if (m_pDoc != nullptr)
            m_pDoc->OnObjectPropertiesApplied(m_pElement);
        SetStatusText(IDS_OBJECT_MODIFIED);
    } else {
        // Fields stored before the refused one may have added objects. They go, as the scratch
        // copy that refers to them is dropped.
        RemoveAddedObjects();
        SetStatusText(IDS_OBJECT_NOT_MODIFIED);
        Ui().Beep(MB_ICONEXCLAMATION);
    }
    m_added.clear();
    return ok ? TRUE : FALSE;
}

void CGenericDlg::RemoveAddedObjects() {
    // As the project window's Delete removes one, newest first.
    for (auto it = m_added.rbegin(); it != m_added.rend(); ++it) {
        CGenericElement* element = *it;
        // Owner and slot are read while the element still exists, and the document is told before
        // RemoveAt deletes it.
        CGenericDict* dict = element->GetOwnerDict();
        const WORD slot = element->GetSlot();
        if (m_pDoc != nullptr)
            m_pDoc->RemoveObject(element);
        if (dict != nullptr)
            dict->RemoveAt(slot); // deletes it
    }
    m_added.clear();
}

BOOL CGenericDlg::IsModified() {
    if (m_pElement == nullptr)
        return FALSE;
    g_quiet = true;
    std::unique_ptr<CGenericElement> scratch = Scratch(*m_pElement);
    // A refused store counts as a change: with the name cleared StoreToElement returns FALSE, so
    // QuerySave asks instead of dropping the edit unnoticed.
    return !StoreToElement(*scratch) || !m_pElement->IsSame(*scratch) ? TRUE : FALSE;
}

BOOL CGenericDlg::QuerySave() {
    if (!IsModified())
        return TRUE;
    // Yes passes on the result of Apply, so a refused value keeps the user on the page. No puts
    // the stored fields back into the controls first.
    switch (Ui().MessageBox(GetString(IDS_OBJECT_SAVE_QUESTION), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return Apply(FALSE);
    case IDNO:
        RevertPage();
        return TRUE;
    default:
        return FALSE;
    }
}

// --- shared operations ---

static void AddDictObjects(QComboBox* pCombo, const CGenericDict* pDict) {
    if (pDict == nullptr)
        return;
    // The item data is the element's address as an integer, which SelectedObject and
    // GetComboObjectRef cast back. It holds only while the element lives, so a combo must be
    // refilled after objects are deleted.
    for (WORD i = 0; i < pDict->GetCount(); ++i)
        if (CGenericElement* element = pDict->GetElementSorted(i))
            pCombo->addItem(ToQt(element->GetName()), QVariant::fromValue(quintptr(element)));
}

static void AddDict(QComboBox* pCombo, const CPrjDoc* pDoc, WORD typeId) {
    AddDictObjects(pCombo, pDoc != nullptr ? pDoc->GetTypes().GetDict(typeId) : nullptr);
}

void CGenericDlg::FillComboWithVfsmAndUnitObjects(QComboBox* pCombo) const {
    pCombo->clear();
    if (m_pDoc == nullptr)
        return;
    for (CFsmTypesDict* types : {static_cast<CFsmTypesDict*>(m_pDoc->GetFsmTypesDict()),
                                 static_cast<CFsmTypesDict*>(m_pDoc->GetUnitTypesDict())})
        for (WORD i = 0; i < types->GetDictCount(); ++i)
            AddDictObjects(pCombo, types->GetAt(i));
}

void CGenericDlg::FillComboWithDict(QComboBox* pCombo, WORD typeId) const {
    pCombo->clear();
    AddDict(pCombo, m_pDoc, typeId);
}

// Appends without clearing, so that several dictionaries can share one combo.
void CGenericDlg::AddDictToCombo(QComboBox* pCombo, WORD typeId) const {
    AddDict(pCombo, m_pDoc, typeId);
}

void CGenericDlg::FillObjectCombo(QComboBox* pCombo) const {
    pCombo->clear();
    for (WORD typeId = 3; typeId <= 19; ++typeId)
        AddDict(pCombo, m_pDoc, typeId);
}

static CGenericElement* SelectedObject(const QComboBox* pCombo) {
    const int index = pCombo->currentIndex();
    return index >= 0 ? reinterpret_cast<CGenericElement*>(pCombo->itemData(index).value<quintptr>()) : nullptr;
}

void CGenericDlg::ShowValueControls(QComboBox* pObject, QComboBox* pValueNames, QLineEdit* pNumber, WORD value) {
    const CGenericElement* input = SelectedObject(pObject);
    const CGenericDict* dict = input != nullptr ? input->GetOwnerDict() : nullptr;
    pValueNames->clear();
    pNumber->clear();
    // Named values get the combo, plain values the number edit, and an object with neither, or no
    // object, a disabled empty combo. StoreObjectAndValue later tells the cases apart by whether
    // the number edit is hidden.
    if (dict != nullptr && dict->GetValueNames() != nullptr) {
        const CVfsmEnum& names = *dict->GetValueNames();
        // Empty names are skipped, so the row differs from the value and the value is kept as item
        // data. Of "Off", "" and "On", the last sits in row 1 with data 2. The value 0xFFFF
        // matches no data and selects nothing.
        for (int i = 0; i < names.GetSize(); ++i)
            if (!names.GetAt(i).empty())
                pValueNames->addItem(ToQt(names.GetAt(i)), i);
        pValueNames->setCurrentIndex(pValueNames->findData(int(value)));
        pValueNames->setEnabled(true);
        pValueNames->show();
        pNumber->hide();
    } else if (input != nullptr && input->HasPlainValues()) {
        if (value != 0xFFFF)
            pNumber->setText(QString::number(value));
        pNumber->show();
        pValueNames->hide();
    } else {
        pValueNames->setEnabled(false);
        pValueNames->show();
        pNumber->hide();
    }
}

void CGenericDlg::LoadObjectAndValue(QComboBox* pObject, QComboBox* pValueNames, QLineEdit* pNumber,
                                     const CObjRef& ref, WORD value) const {
    // The order matters: the list must be filled before an entry can be selected, and
    // ShowValueControls reads the selected object.
    FillObjectCombo(pObject);
    SelectComboRef(pObject, ref);
    ShowValueControls(pObject, pValueNames, pNumber, value);
}

void CGenericDlg::OnObjectChanged(QComboBox* pObject, QComboBox* pValueNames, QLineEdit* pNumber) {
    ShowValueControls(pObject, pValueNames, pNumber, 0xFFFF);
}

BOOL CGenericDlg::StoreObjectAndValue(QComboBox* pObject, QComboBox* pValueNames, QLineEdit* pNumber, CObjRef* pRef,
                                      WORD* pValue) {
    *pValue = 0xFFFF;
    // 0xFFFF stands for no value. It is the result, with TRUE, when no object is selected, the
    // number is empty or no value name is chosen.
    if (!GetComboObjectRef(pRef, pObject))
        return TRUE;
    // isHidden reports the hide call on the edit itself, so the choice also holds while the whole
    // page is not on screen.
    if (!pNumber->isHidden()) {
        long long number = 0;
        if (pNumber->text().isEmpty())
            return TRUE;
        // The upper limit keeps a typed number from ever equalling the 0xFFFF marker.
        if (!ReadInt(pNumber, 0, 32767, &number))
            return FALSE;
        *pValue = WORD(number);
    } else if (pValueNames->currentIndex() >= 0) {
        *pValue = WORD(pValueNames->currentData().toInt());
    }
    return TRUE;
}

std::string CGenericDlg::RefToName(const CObjRef& ref) {
    return GetObjectName(ref);
}

BOOL CGenericDlg::GetComboObjectRef(CObjRef* pRef, const QComboBox* pCombo) {
    const int index = pCombo->currentIndex();
    auto* element = index >= 0 ? reinterpret_cast<CGenericElement*>(pCombo->itemData(index).value<quintptr>())
                               : nullptr;
    *pRef = element != nullptr ? element->GetRef() : CObjRef();
    return element != nullptr ? TRUE : FALSE;
}

void CGenericDlg::SelectComboRef(QComboBox* pCombo, const CObjRef& ref) {
    const std::string name = RefToName(ref);
    // MatchFixedString alone ignores case, so the second flag is needed to tell names that differ
    // only in case. A name that is not in the list gives -1, which selects nothing.
    pCombo->setCurrentIndex(name.empty() ? -1 : pCombo->findText(ToQt(name), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

int CGenericDlg::AskAddObject(const std::string& objectName, const std::string& propertyName,
                              const std::string& dictName) const {
    const std::string text = FormatArgs(GetString(IDS_ADD_OBJECT_QUESTION), {objectName, propertyName, dictName});
    if (Question())
        return Question()(text);
    return AskWithDialog(const_cast<CGenericDlg*>(this), text);
}

WORD CGenericDlg::AddAskedObject(CGenericDict* pDict, const std::string& name, const std::string& propertyName) {
    // Quiet stores run for a mere comparison in IsModified, so they must not add objects; the name
    // then stays unresolved.
    if (g_quiet || pDict == nullptr || m_pDoc == nullptr)
        return kNoSlot;
    // After one Yes to All the question is skipped for the rest of this apply; Apply clears the
    // flag when it starts.
    const int answer = m_bYesToAll ? ADD_ANSWER_YES_TO_ALL : AskAddObject(name, propertyName, pDict->GetTypeName());
    if (answer == ADD_ANSWER_NO)
        return kNoSlot;
    m_bYesToAll = answer == ADD_ANSWER_YES_TO_ALL;
    return AddTrackedObject(pDict, name);
}

WORD CGenericDlg::AddTrackedObject(CGenericDict* pDict, const std::string& name) {
    if (pDict == nullptr || m_pDoc == nullptr)
        return kNoSlot;
    CGenericElement* element = nullptr;
    const WORD slot = m_pDoc->AddObject(pDict, name, &element);
    if (slot != kNoSlot && element != nullptr)
        m_added.push_back(element);
    return slot;
}

BOOL CGenericDlg::ResolveParObject(QComboBox* pCombo, const std::string& propertyName, WORD* pSlot) {
    const std::string name = FromQt(pCombo->currentText());
    CGenericDict* dict = m_pDoc != nullptr ? m_pDoc->GetTypes().GetDict(11) : nullptr;
    *pSlot = kNoSlot;
    // An empty name is valid and means no object: TRUE with kNoSlot. FALSE comes only for a name
    // that is unknown and was not added, so callers must test the result and not the slot alone.
    if (name.empty() || dict == nullptr)
        return TRUE;
    if (const WORD slot = dict->Find(name); slot != kNoSlot) {
        *pSlot = slot;
        return TRUE;
    }
    *pSlot = AddAskedObject(dict, name, propertyName);
    if (*pSlot != kNoSlot)
        return TRUE;
    if (!g_quiet)
        pCombo->setFocus();
    return FALSE;
}

// --- number exchange ---

BOOL CGenericDlg::ReadInt(QLineEdit* pEdit, long long minValue, long long maxValue, long long* pValue) {
    bool ok = false;
    // Parsing into 64 bits lets a number too large for the field reach the range check: 70000
    // against 0 to 65535 gets the range message, while "12a" or an empty edit gets the integer
    // message. On refusal *pValue is left as it was.
    const long long value = pEdit->text().trimmed().toLongLong(&ok);
    if (!ok)
        return Refuse(pEdit, GetString(IDS_ENTER_INTEGER));
    if (value < minValue || value > maxValue)
        return Refuse(pEdit, Replace(Replace(GetString(IDS_ENTER_INTEGER_BETWEEN), "%1", std::to_string(minValue)), "%2",
                                     std::to_string(maxValue)));
    *pValue = value;
    return TRUE;
}

BOOL CGenericDlg::ReadFloat(QLineEdit* pEdit, float* pValue) {
    bool ok = false;
    const float value = pEdit->text().trimmed().toFloat(&ok);
    // toFloat accepts "inf" and "nan" as numbers, so they are refused separately.
    if (!ok || !std::isfinite(value))
        return Refuse(pEdit, GetString(IDS_ENTER_NUMBER));
    *pValue = value;
    return TRUE;
}

BOOL CGenericDlg::ReadText(QLineEdit* pEdit, int maxChars, std::string* pText) {
    // The length is counted in the UTF-16 units of the QString, before FromQt converts the text. A
    // limit of 0 or less means none.
    if (maxChars > 0 && pEdit->text().size() > maxChars)
        return Refuse(pEdit, Replace(GetString(IDS_ENTER_AT_MOST_CHARS), "%1", std::to_string(maxChars)));
    *pText = FromQt(pEdit->text());
    return TRUE;
}

QString CGenericDlg::FloatText(float value) {
    // Six significant digits hide the float's rounding: 0.1f shows as 0.1. Longer values are
    // shortened, so 1234567 becomes 1.23457e+06.
    return QString::number(double(value), 'g', 6);
}
