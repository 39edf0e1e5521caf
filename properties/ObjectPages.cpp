/*
 * Holds the editing pages for the object types, each built on CGenericDlg. A page creates its
 * controls once in the constructor, LoadFromElement copies the shown object's values into them,
 * and StoreToElement writes them to the target it is given. Both run the base class's part before
 * the page's own fields. A store returns FALSE at the first refused control, and fields handled
 * before that one may already be in the target. Object lists are refilled on each load, before the
 * stored reference is selected.
 */
#include "properties/ObjectPages.h"

#include "model/ModelStrings.h"
#include "model/objects/AlElement.h"
#include "model/objects/CmdElement.h"
#include "model/objects/DatElement.h"
#include "model/objects/DiElement.h"
#include "model/objects/DoElement.h"
#include "model/objects/EcntElement.h"
#include "model/objects/NiElement.h"
#include "model/objects/NoElement.h"
#include "model/objects/OfunElement.h"
#include "model/objects/ParElement.h"
#include "model/objects/SwipElement.h"
#include "model/objects/StrElement.h"
#include "model/objects/TabElement.h"
#include "model/objects/TiElement.h"
#include "model/objects/UdcElement.h"
#include "model/objects/XdaElement.h"
#include "model/support/StringTable.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"
#include "properties/ObjectListDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <tuple>
#include <utility>

namespace {

// Built on the first call and shared afterwards: "%e1" to "%e8", then the same for "%f" and "%g",
// 24 entries in all.
const QStringList& NumberFormats() {
    static const QStringList formats = [] {
        QStringList list;
        for (const char* kind : {"%e", "%f", "%g"})
            for (int digits = 1; digits <= 8; ++digits)
                list << QString::fromLatin1(kind) + QString::number(digits);
        return list;
    }();
    return formats;
}

// The format lists: with the pointer formats (NO, NI, DAT) and with "string" (PAR, DAT).
QStringList Formats(bool pointers, bool string) {
    // The number formats come last. With both options the list has 7 + 1 + 2 + 24 = 34 entries.
    QStringList list = {QStringLiteral("bool"),   QStringLiteral("char"), QStringLiteral("uchar"),
                        QStringLiteral("short"),  QStringLiteral("ushort"), QStringLiteral("long"),
                        QStringLiteral("float")};
    if (string)
        list << QStringLiteral("string");
    if (pointers)
        list << QStringLiteral("ptr") << QStringLiteral("pitem");
    return list + NumberFormats();
}

const QStringList kUnits = {QStringLiteral("<none>"), QStringLiteral("V"),    QStringLiteral("mV"),
                            QStringLiteral("A"),      QStringLiteral("mA"),   QStringLiteral("mBar"),
                            QStringLiteral("h"),      QStringLiteral("min"),  QStringLiteral("sec")};

// The property records how many entries are fixed, and ShowListText cuts the list back to that
// count. Lists filled later from dictionaries have 0 there and must not be passed to ShowListText.
QComboBox* ListCombo(QWidget* parent, const QStringList& entries = {}) {
    auto* combo = new QComboBox(parent);
    combo->addItems(entries);
    combo->setProperty("entries", combo->count());
    return combo;
}

// NoInsert keeps a typed text out of the list when Enter is pressed; the text is still what
// currentText returns.
QComboBox* TextCombo(QWidget* parent, const QStringList& entries) {
    QComboBox* combo = ListCombo(parent, entries);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// A drop-down list shows the stored text. A text the list lacks (a format such as "%5.0f" of an
// older project) is shown as an entry of its own while the object is, so that OK keeps it.
void ShowListText(QComboBox* pCombo, const std::string& text) {
    // Drops the extra entry left by the object shown before. With 34 fixed entries, a leftover at
    // index 34 goes and the fixed ones stay.
    const int entries = pCombo->property("entries").toInt();
    while (pCombo->count() > entries)
        pCombo->removeItem(pCombo->count() - 1);
    const QString shown = ToQt(text);
    // MatchFixedString alone ignores case, so the second flag is needed to tell texts apart that
    // differ only in case. An empty text that is not in the list gets no entry: the index stays -1
    // and the list shows nothing.
    int index = pCombo->findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0 && !shown.isEmpty()) {
        pCombo->addItem(shown);
        index = pCombo->count() - 1;
    }
    pCombo->setCurrentIndex(index);
}

// Clearing the index also clears the edit field, so the text has to be set second. Afterwards no
// list entry is current, even if the text equals one.
void ShowEditText(QComboBox* pCombo, const std::string& text) {
    pCombo->setCurrentIndex(-1);
    pCombo->setEditText(ToQt(text));
}

// The formats whose initial value is kept as text on the PAR page and for which the NO and NI
// pages switch scaling off.
bool IsTextFormat(const QString& format) {
    return format == QLatin1String("string") || format == QLatin1String("char") || format == QLatin1String("uchar");
}

QLineEdit* NumberEdit(QWidget* parent) {
    return new QLineEdit(parent);
}

} // namespace

// --- DI, DO ---

CDiDoDlg::CDiDoDlg(QWidget* parent) : CGenericDlg(parent, 1542), m_pInvert(new QCheckBox(QStringLiteral("&Invert"), this)) {
    AddRow(QString(), m_pInvert, 288);
}

void CDiDoDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    // One page serves both types, so the help topic depends on the object and is set on each load.
    SetHelpTopic(GetElement()->GetTypeCode() == ELEMENT_DI ? 6015 : 6016);
    // An element of neither class leaves the check box as it was.
    if (auto* di = dynamic_cast<CDiElement*>(GetElement()))
        m_pInvert->setChecked(di->GetInvert() != FALSE);
    else if (auto* out = dynamic_cast<CDoElement*>(GetElement()))
        m_pInvert->setChecked(out->GetInvert() != FALSE);
}

BOOL CDiDoDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    if (auto* di = dynamic_cast<CDiElement*>(&target))
        di->SetInvert(m_pInvert->isChecked() ? TRUE : FALSE);
    else if (auto* out = dynamic_cast<CDoElement*>(&target))
        out->SetInvert(m_pInvert->isChecked() ? TRUE : FALSE);
    return TRUE;
}

// --- AL ---

CAlDlg::CAlDlg(QWidget* parent)
    : CGenericDlg(parent, 130), m_pCategory(NumberEdit(this)), m_pText(new QPlainTextEdit(this)) {
    AddRow(QStringLiteral("&Category"), m_pCategory, 107);
    AddRow(QStringLiteral("&Text"), m_pText, 108);
}

void CAlDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& alarm = dynamic_cast<const CAlElement&>(*GetElement());
    m_pCategory->setText(QString::number(alarm.m_nCategory));
    // The model's line ends are CR LF while the edit works with a single line feed. StoreToElement
    // converts back, so a text with CR LF ends survives loading and storing unchanged.
    m_pText->setPlainText(ToQt(alarm.m_strText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

BOOL CAlDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    long long category = 0;
    // The limits are the range of a WORD, so the narrowing below loses nothing. The number is
    // checked before either field is written.
    if (!ReadInt(m_pCategory, 0, 65535, &category))
        return FALSE;
    auto& alarm = dynamic_cast<CAlElement&>(target);
    alarm.m_nCategory = WORD(category);
    alarm.m_strText = FromQt(m_pText->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    return TRUE;
}

// --- XDA ---

CXdaDlg::CXdaDlg(QWidget* parent) : CGenericDlg(parent, 138), m_pSize(NumberEdit(this)) {
    AddRow(QStringLiteral("&Size"), m_pSize, 198);
}

void CXdaDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    m_pSize->setText(QString::number(dynamic_cast<const CXdaElement&>(*GetElement()).m_nSize));
}

BOOL CXdaDlg::StoreToElement(CGenericElement& target) {
    long long size = 0;
    // The size is read only after the base part succeeded, and the target's size changes only when
    // both did.
    if (!CGenericDlg::StoreToElement(target) || !ReadInt(m_pSize, 0, 65535, &size))
        return FALSE;
    dynamic_cast<CXdaElement&>(target).m_nSize = WORD(size);
    return TRUE;
}

// --- CMD ---

CCmdDlg::CCmdDlg(QWidget* parent) : CGenericDlg(parent, 139), m_pType(new QLineEdit(this)) {
    AddRow(QStringLiteral("&Type"), m_pType, 199);
}

void CCmdDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    m_pType->setText(ToQt(dynamic_cast<const CCmdElement&>(*GetElement()).GetCmdType()));
}

BOOL CCmdDlg::StoreToElement(CGenericElement& target) {
    std::string type;
    // Reading into a local keeps a refused text out of the target.
    if (!CGenericDlg::StoreToElement(target) || !ReadText(m_pType, 32, &type))
        return FALSE;
    dynamic_cast<CCmdElement&>(target).SetCmdType(type);
    return TRUE;
}

// --- DAT ---

CDatDlg::CDatDlg(QWidget* parent)
    : CGenericDlg(parent, 137), m_pFormat(ListCombo(this, Formats(true, true))), m_pUnit(TextCombo(this, kUnits)) {
    AddRow(QStringLiteral("&Format"), m_pFormat, 197);
    AddRow(QStringLiteral("&Unit"), m_pUnit, 196);
}

void CDatDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& data = dynamic_cast<const CDatElement&>(*GetElement());
    // The format is restricted to the list plus the stored text, while the unit below is free text
    // with the list as suggestions.
    ShowListText(m_pFormat, data.m_strFormat);
    ShowEditText(m_pUnit, data.m_strUnit);
}

BOOL CDatDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    auto& data = dynamic_cast<CDatElement&>(target);
    // No check is needed here: a format missing from the fixed entries was added by ShowListText
    // and comes back as it was.
    data.m_strFormat = FromQt(m_pFormat->currentText());
    data.m_strUnit = FromQt(m_pUnit->currentText());
    return TRUE;
}

// --- CNT, TI, ECNT ---

CTiDlg::CTiDlg(QWidget* parent)
    : CGenericDlg(parent, 129), m_pByValue(new QCheckBox(QStringLiteral("By &Value"), this)), m_pObject(ListCombo(this)),
      m_pValue(NumberEdit(this)),
      m_pClock(ListCombo(this, {QStringLiteral("min"), QStringLiteral("sec"), QStringLiteral("100ms")})),
      m_pInput(ListCombo(this)), m_pUpNames(ListCombo(this)), m_pUpNumber(new CSelectedEdit(SEL_DIGITS, this)),
      m_pUpValue(new QWidget(this)) {
    auto* group = new QGroupBox(QStringLiteral("&Const"), this);
    auto* rows = new QFormLayout(group);
    m_pByValue->setObjectName(QStringLiteral("173"));
    m_pObject->setObjectName(QStringLiteral("174"));
    m_pValue->setObjectName(QStringLiteral("175"));
    rows->addRow(m_pByValue);
    rows->addRow(QStringLiteral("Object"), m_pObject);
    rows->addRow(QStringLiteral("Value"), m_pValue);
    Form()->addRow(group);
    AddRow(QStringLiteral("Cl&ock"), m_pClock, 107);
    AddRow(QStringLiteral("&Input"), m_pInput, 214);
    // Five digits are enough for every 16-bit value, the largest being 65535.
    m_pUpNumber->setMaxLength(5);
    auto* upValue = new QHBoxLayout(m_pUpValue);
    upValue->setContentsMargins(0, 0, 0, 0);
    m_pUpNames->setObjectName(QStringLiteral("213"));
    m_pUpNumber->setObjectName(QStringLiteral("222"));
    upValue->addWidget(m_pUpNames);
    upValue->addWidget(m_pUpNumber);
    Form()->addRow(QStringLiteral("&Up Value"), m_pUpValue);
    // The signal comes only when the state really changes, which is why LoadFromElement calls
    // EnableConst itself at the end.
    connect(m_pByValue, &QCheckBox::toggled, this, [this] { EnableConst(); });
    // This signal reports a choice made by the user, not one made by code, so loading an object
    // does not run OnObjectChanged over the stored value.
    connect(m_pInput, &QComboBox::activated, this, [this] { OnObjectChanged(m_pInput, m_pUpNames, m_pUpNumber); });
}

// Exactly one of the two is enabled, and StoreToElement reads that same one.
void CTiDlg::EnableConst() {
    m_pValue->setEnabled(m_pByValue->isChecked());
    m_pObject->setEnabled(!m_pByValue->isChecked());
}

void CTiDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    // All three types sharing this page must be a CCntElement; for another element the cast
    // throws. The two pointer casts that follow decide which of the extra rows apply.
    const auto& counter = dynamic_cast<const CCntElement&>(*GetElement());
    const auto* timer = dynamic_cast<const CTiElement*>(&counter);
    const bool eventCounter = dynamic_cast<const CEcntElement*>(&counter) != nullptr;
    SetHelpTopic(timer != nullptr ? 129 : eventCounter ? 152 : 151);
    // Parameters, data and numeric inputs go into one list. It is sorted before the selection is
    // made, so the reference is looked up in the final order.
    FillComboWithDict(m_pObject, TYPE_PAR);
    AddDictToCombo(m_pObject, TYPE_DAT);
    AddDictToCombo(m_pObject, TYPE_NI);
    m_pObject->model()->sort(0);
    m_pByValue->setChecked(counter.m_bByValue != FALSE);
    // m_dwConst is a plain number or the value of an object reference, depending on m_bByValue.
    // The control not in use gets "0" or no selection, so a reference never appears as a number.
    if (counter.m_bByValue) {
        m_pValue->setText(QString::number(counter.m_dwConst));
        m_pObject->setCurrentIndex(-1);
    } else {
        m_pValue->setText(QStringLiteral("0"));
        SelectComboRef(m_pObject, counter.GetConstRef());
    }
    // A plain counter shows none of these three rows, a timer shows the clock, and an event
    // counter shows the input with its up value.
    Form()->setRowVisible(m_pClock, timer != nullptr);
    Form()->setRowVisible(m_pInput, eventCounter);
    Form()->setRowVisible(m_pUpValue, eventCounter);
    if (const auto* ecnt = dynamic_cast<const CEcntElement*>(&counter))
        LoadObjectAndValue(m_pInput, m_pUpNames, m_pUpNumber, ecnt->m_up.m_input, ecnt->m_up.m_nValue);
    // Clears the clock of a timer shown earlier, as the page may now hold another kind of counter.
    m_pClock->setCurrentIndex(-1);
    if (timer != nullptr)
        ShowListText(m_pClock, timer->m_strClock);
    // Needed although the check box has a handler: an object with the same setting as the previous
    // one raises no signal.
    EnableConst();
}

BOOL CTiDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    auto& counter = dynamic_cast<CCntElement&>(target);
    counter.m_bByValue = m_pByValue->isChecked() ? TRUE : FALSE;
    if (counter.m_bByValue) {
        long long value = 0;
        // The upper limit is the largest DWORD, 4294967295. It does not fit a signed 32-bit
        // integer, hence the wider local.
        if (!ReadInt(m_pValue, 0, 0xFFFFFFFFLL, &value))
            return FALSE;
        counter.m_dwConst = DWORD(value);
    } else {
        CObjRef ref;
        GetComboObjectRef(&ref, m_pObject); // none selected: the null reference
        // The reference goes into the same field as the number; the flag stored above tells a
        // reader which of them it is.
        counter.m_dwConst = ref.GetValue();
    }
    if (auto* timer = dynamic_cast<CTiElement*>(&target))
        timer->m_strClock = FromQt(m_pClock->currentText());
    // The input and its up value are stored last, so their result is the answer for the whole
    // page.
    if (auto* ecnt = dynamic_cast<CEcntElement*>(&target))
        return StoreObjectAndValue(m_pInput, m_pUpNames, m_pUpNumber, &ecnt->m_up.m_input, &ecnt->m_up.m_nValue);
    return TRUE;
}

// --- PAR ---

CParDlg::CParDlg(QWidget* parent)
    : CGenericDlg(parent, 102),
      m_pCategory(TextCombo(this, {QStringLiteral("EP"), QStringLiteral("PP"), QStringLiteral("EP_LM_ADMIN"),
                                   QStringLiteral("EP_LM_USER"), QStringLiteral("PP_Coded")})),
      m_pFormat(ListCombo(this, Formats(false, true))), m_pUnit(TextCombo(this, kUnits)), m_pLow(NumberEdit(this)),
      m_pHigh(NumberEdit(this)), m_pInit(NumberEdit(this)) {
    AddRow(QStringLiteral("&Category"), m_pCategory, 107);
    AddRow(QStringLiteral("&Format"), m_pFormat, 112);
    AddRow(QStringLiteral("&Unit"), m_pUnit, 108);
    AddRow(QStringLiteral("&Low limit value"), m_pLow, 109);
    AddRow(QStringLiteral("&High limit value"), m_pHigh, 110);
    AddRow(QStringLiteral("&Initial value"), m_pInit, 111);
    // This signal also follows changes made by code, so the limits track the format while an
    // object is being loaded.
    connect(m_pFormat, &QComboBox::currentIndexChanged, this, [this] { EnableLimits(); });
}

// Only "string" does without limits; "char" and "uchar" keep them although their initial value is
// text.
void CParDlg::EnableLimits() {
    const bool limits = m_pFormat->currentText() != QLatin1String("string");
    m_pLow->setEnabled(limits);
    m_pHigh->setEnabled(limits);
}

void CParDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& par = dynamic_cast<const CParElement&>(*GetElement());
    ShowEditText(m_pCategory, par.m_strCategory);
    ShowListText(m_pFormat, par.m_strFormat);
    ShowEditText(m_pUnit, par.m_strUnit);
    m_pLow->setText(FloatText(par.m_fLimitLow));
    m_pHigh->setText(FloatText(par.m_fLimitHigh));
    // The initial value has two fields and the stored format picks one: "char" shows
    // m_strInitText, "short" shows m_fInitValue.
    m_pInit->setText(IsTextFormat(ToQt(par.m_strFormat)) ? ToQt(par.m_strInitText) : FloatText(par.m_fInitValue));
    // The format's handler stays silent when the index does not change, so the state is set once
    // more here.
    EnableLimits();
}

BOOL CParDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    auto& par = dynamic_cast<CParElement&>(target);
    const QString format = m_pFormat->currentText();
    // A string has no limits to read, so the target's limits keep their values. For the other
    // formats both limits must be readable before the initial value is looked at.
    if (format == QLatin1String("string")) {
        if (!ReadText(m_pInit, 0, &par.m_strInitText))
            return FALSE;
    } else {
        if (!ReadFloat(m_pLow, &par.m_fLimitLow) || !ReadFloat(m_pHigh, &par.m_fLimitHigh))
            return FALSE;
        if (IsTextFormat(format)) {
            // For "char" and "uchar" an empty text and "A" pass, while "AB" is refused.
            if (m_pInit->text().size() > 1) {
                // A quiet store refuses just the same, but shows no box and leaves the focus
                // alone.
                if (!IsQuiet()) {
                    Ui().MessageBox(GetString(IDS_ONE_CHARACTER_ONLY), MB_OK | MB_ICONEXCLAMATION);
                    m_pInit->setFocus();
                }
                return FALSE;
            }
            par.m_strInitText = FromQt(m_pInit->text());
        } else if (!ReadFloat(m_pInit, &par.m_fInitValue)) {
            return FALSE;
        }
    }
    // Written last, once all values fit the chosen format, so a refused value leaves the target's
    // format as it was.
    par.m_strCategory = FromQt(m_pCategory->currentText());
    par.m_strFormat = FromQt(format);
    par.m_strUnit = FromQt(m_pUnit->currentText());
    return TRUE;
}

// --- SWIP ---

CSwipDlg::CSwipDlg(QWidget* parent) : CGenericDlg(parent, 136), m_pInput(ListCombo(this)) {
    AddRow(QStringLiteral("&Input"), m_pInput, 192);
    m_low = AddLimit(QStringLiteral("Limit &Low"), 195, 193, 194);
    m_high = AddLimit(QStringLiteral("Limit &High"), 176, 177, 178);
}

// Builds one limit group and returns its three controls, which LoadFromElement and StoreToElement
// then use for both limits alike.
CSwipDlg::Limit CSwipDlg::AddLimit(const QString& title, int checkId, int comboId, int editId) {
    auto* group = new QGroupBox(title, this);
    auto* rows = new QFormLayout(group);
    Limit limit{new QCheckBox(QStringLiteral("By &Value"), group), TextCombo(group, {}), NumberEdit(group)};
    limit.byValue->setObjectName(QString::number(checkId));
    limit.par->setObjectName(QString::number(comboId));
    limit.value->setObjectName(QString::number(editId));
    rows->addRow(limit.byValue);
    rows->addRow(QStringLiteral("Object"), limit.par);
    rows->addRow(QStringLiteral("Value"), limit.value);
    Form()->addRow(group);
    // The lambda copies the struct of pointers, because the local is gone by the time the signal
    // comes.
    connect(limit.byValue, &QCheckBox::toggled, this, [limit] { EnableLimit(limit); });
    return limit;
}

void CSwipDlg::EnableLimit(const Limit& limit) {
    limit.value->setEnabled(limit.byValue->isChecked());
    limit.par->setEnabled(!limit.byValue->isChecked());
}

void CSwipDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& swip = dynamic_cast<const CSwipElement&>(*GetElement());
    FillComboWithDict(m_pInput, TYPE_NI);
    AddDictToCombo(m_pInput, TYPE_PAR);
    AddDictToCombo(m_pInput, TYPE_DAT);
    AddDictToCombo(m_pInput, TYPE_UDC);
    SelectComboRef(m_pInput, swip.m_input);
    // Each pass joins one set of controls with its stored limit, so low and high cannot be treated
    // differently.
    for (auto [limit, stored] : {std::pair{&m_low, &swip.m_low}, std::pair{&m_high, &swip.m_high}}) {
        FillComboWithDict(limit->par, TYPE_PAR);
        limit->par->model()->sort(0);
        limit->byValue->setChecked(stored->m_bByValue != FALSE);
        // Only the half in use shows stored data: a limit by value has an empty name, and a limit
        // by object shows the number 0.
        limit->value->setText(FloatText(stored->m_bByValue ? stored->m_fValue : 0.0f));
        ShowEditText(limit->par, stored->m_bByValue ? std::string() : stored->ParName());
        // Called directly, since the check box raises no signal when its state stays the same.
        EnableLimit(*limit);
    }
}

BOOL CSwipDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    auto& swip = dynamic_cast<CSwipElement&>(target);
    GetComboObjectRef(&swip.m_input, m_pInput);
    // The third member is the limit's name, passed to ResolveParObject together with the text to
    // resolve.
    for (auto [limit, stored, property] :
         {std::tuple{&m_low, &swip.m_low, "Limit low"}, std::tuple{&m_high, &swip.m_high, "Limit high"}}) {
        stored->m_bByValue = limit->byValue->isChecked() ? TRUE : FALSE;
        if (stored->m_bByValue) {
            // The half not in use is given a fixed content, here the slot and below the number, so
            // nothing of the earlier choice remains in the target.
            stored->m_nParSlot = 0xFFFF;
            if (!ReadFloat(limit->value, &stored->m_fValue))
                return FALSE;
        } else {
            stored->m_fValue = 0.0f;
            // The combo is editable, so the parameter can be a typed name. It has to be resolved
            // to a slot, and a failure refuses the whole page.
            if (!ResolveParObject(limit->par, property, &stored->m_nParSlot))
                return FALSE;
        }
    }
    return TRUE;
}

// --- OFUN ---

COfunDlg::COfunDlg(QWidget* parent) : CGenericDlg(parent, 140), m_pFunction(new QLineEdit(this)), m_pUnit(ListCombo(this)) {
    AddRow(QStringLiteral("&Function name"), m_pFunction, 200);
    AddRow(QStringLiteral("&Unit name"), m_pUnit, 201);
}

void COfunDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& function = dynamic_cast<const COfunElement&>(*GetElement());
    m_pFunction->setText(ToQt(function.m_strFunctionName));
    // The list is sorted before the stored reference is selected in it.
    FillComboWithVfsmAndUnitObjects(m_pUnit);
    m_pUnit->model()->sort(0);
    SelectComboRef(m_pUnit, function.m_unitName);
}

BOOL COfunDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    auto& function = dynamic_cast<COfunElement&>(target);
    // The function name is taken as typed; this page puts no condition on it.
    function.m_strFunctionName = FromQt(m_pFunction->text());
    GetComboObjectRef(&function.m_unitName, m_pUnit);
    return TRUE;
}

// --- NO, NI ---

CScaledDlg::CScaledDlg(QWidget* parent, UINT templateId, const int (&ids)[5], const QStringList& scaleModes)
    : CGenericDlg(parent, templateId), m_pFormat(ListCombo(this, Formats(true, false))), m_pUnit(TextCombo(this, kUnits)),
      m_pScaleMode(ListCombo(this, scaleModes)), m_pFactor(NumberEdit(this)), m_pOffset(NumberEdit(this)) {
    // The ids are used by position: format, unit, scale mode, factor, offset. For the NO page that
    // is 181 to 185, for the NI page 187 to 191.
    AddRow(QStringLiteral("&Format"), m_pFormat, ids[0]);
    AddRow(QStringLiteral("&Unit"), m_pUnit, ids[1]);
    AddRow(QStringLiteral("Scale &Mode"), m_pScaleMode, ids[2]);
    AddRow(QStringLiteral("Scale &Factor"), m_pFactor, ids[3]);
    AddRow(QStringLiteral("&Offset"), m_pOffset, ids[4]);
    connect(m_pFormat, &QComboBox::currentIndexChanged, this, [this] { EnableScaling(); });
}

// m_pAlsoScaled lets a derived page have one more control follow the format; CNiDlg puts its
// threshold there. The null test covers a page without one.
void CScaledDlg::EnableScaling() {
    const bool scaled = !IsTextFormat(m_pFormat->currentText());
    for (QWidget* control : {static_cast<QWidget*>(m_pScaleMode), static_cast<QWidget*>(m_pFactor),
                             static_cast<QWidget*>(m_pOffset), m_pAlsoScaled})
        if (control != nullptr)
            control->setEnabled(scaled);
}

void CScaledDlg::LoadScaling(const CNumericScaling& scaling) {
    ShowListText(m_pFormat, scaling.m_strFormat);
    ShowEditText(m_pUnit, scaling.m_strUnit);
    ShowListText(m_pScaleMode, scaling.m_strScaleMode);
    m_pFactor->setText(FloatText(scaling.m_fScaleFactor));
    m_pOffset->setText(FloatText(scaling.m_fOffset));
    // A format equal to the previous object's raises no signal, so the enabled state is set here
    // in any case.
    EnableScaling();
}

BOOL CScaledDlg::StoreScaling(CNumericScaling& scaling) {
    // Factor and offset are read whatever the format, even while their edits are disabled. The
    // three texts are written only after both numbers were accepted.
    if (!ReadFloat(m_pFactor, &scaling.m_fScaleFactor) || !ReadFloat(m_pOffset, &scaling.m_fOffset))
        return FALSE;
    scaling.m_strFormat = FromQt(m_pFormat->currentText());
    scaling.m_strUnit = FromQt(m_pUnit->currentText());
    scaling.m_strScaleMode = FromQt(m_pScaleMode->currentText());
    return TRUE;
}

namespace {
constexpr int kNoIds[5] = {181, 182, 183, 184, 185};
constexpr int kNiIds[5] = {187, 188, 189, 190, 191};
} // namespace

CNoDlg::CNoDlg(QWidget* parent)
    : CScaledDlg(parent, 134, kNoIds, {QStringLiteral("<none>"), QStringLiteral("Lin"), QStringLiteral("Exp")}),
      m_pOutData(ListCombo(this)) {
    AddRow(QStringLiteral("Out &Data"), m_pOutData, 186);
}

void CNoDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& output = dynamic_cast<const CNoElement&>(*GetElement());
    LoadScaling(output.Scaling());
    // Tables come first, then the other types in the order of the loop. Unlike on the counter
    // page, no sort follows.
    FillComboWithDict(m_pOutData, TYPE_TAB);
    for (WORD type : {TYPE_DAT, TYPE_PAR, TYPE_NI, TYPE_UDC})
        AddDictToCombo(m_pOutData, type);
    SelectComboRef(m_pOutData, output.GetOutData());
}

BOOL CNoDlg::StoreToElement(CGenericElement& target) {
    auto& output = dynamic_cast<CNoElement&>(target);
    // The order matters: the base part is stored first, then the scaling, and the out data only if
    // both succeeded.
    if (!CGenericDlg::StoreToElement(target) || !StoreScaling(output.Scaling()))
        return FALSE;
    CObjRef ref;
    GetComboObjectRef(&ref, m_pOutData);
    output.SetOutData(ref);
    return TRUE;
}

CNiDlg::CNiDlg(QWidget* parent)
    : CScaledDlg(parent, 135, kNiIds, {QStringLiteral("Lin"), QStringLiteral("Exp")}), m_pThreshold(NumberEdit(this)) {
    AddRow(QStringLiteral("&Threshold"), m_pThreshold, 192);
    // From here on EnableScaling switches the threshold together with factor and offset.
    m_pAlsoScaled = m_pThreshold;
}

void CNiDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& input = dynamic_cast<const CNiElement&>(*GetElement());
    LoadScaling(input.Scaling());
    m_pThreshold->setText(FloatText(input.GetThreshold()));
}

BOOL CNiDlg::StoreToElement(CGenericElement& target) {
    auto& input = dynamic_cast<CNiElement&>(target);
    float threshold = 0.0f;
    // The threshold is read last and into a local. If it is refused, the scaling is already in the
    // target but the threshold is unchanged.
    if (!CGenericDlg::StoreToElement(target) || !StoreScaling(input.Scaling()) || !ReadFloat(m_pThreshold, &threshold))
        return FALSE;
    input.SetThreshold(threshold);
    return TRUE;
}

// --- UDC ---

namespace {

// One object-and-value pair in the same place: the value names or the number edit.
QWidget* PairValue(QWidget* parent, QComboBox* names, QLineEdit* number) {
    auto* place = new QWidget(parent);
    auto* layout = new QHBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the two controls to this layout makes the place their parent, so they move and
    // disappear with it.
    layout->addWidget(names);
    layout->addWidget(number);
    return place;
}

} // namespace

CUdcDlg::CUdcDlg(QWidget* parent) : CGenericDlg(parent, 141), m_pUnit(TextCombo(this, kUnits.mid(1))) {
    AddRow(QStringLiteral("&Unit"), m_pUnit, 271);
    const char* inputs[3] = {"U&p Input", "&Down Input", "&Clear Input"};
    const char* values[3] = {"Up &Value", "D&own Value", "C&lear Value"};
    // The index joins labels, controls and stored pair: 0 is up, 1 down, 2 clear. For 1 the object
    // names are 203 for the input, 206 for the value names and 224 for the number.
    for (int i = 0; i < 3; ++i) {
        auto* number = new CSelectedEdit(SEL_DIGITS, this);
        number->setMaxLength(5);
        Pair pair{ListCombo(this), ListCombo(this), number};
        AddRow(QString::fromLatin1(inputs[i]), pair.input, 202 + i);
        pair.names->setObjectName(QString::number(205 + i));
        pair.number->setObjectName(QString::number(223 + i));
        Form()->addRow(QString::fromLatin1(values[i]), PairValue(this, pair.names, pair.number));
        // The pair is copied into the lambda, as the loop variable does not outlive the pass. Only
        // a choice by the user triggers it, so loading leaves the stored values alone.
        connect(pair.input, &QComboBox::activated, this, [pair] { OnObjectChanged(pair.input, pair.names, pair.number); });
        m_pairs[std::size_t(i)] = pair;
    }
}

void CUdcDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& counter = dynamic_cast<const CUdcElement&>(*GetElement());
    ShowEditText(m_pUnit, counter.m_strUnit);
    for (std::size_t i = 0; i < m_pairs.size(); ++i)
        LoadObjectAndValue(m_pairs[i].input, m_pairs[i].names, m_pairs[i].number, counter.m_pairs[i].m_input,
                           counter.m_pairs[i].m_nValue);
}

BOOL CUdcDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    auto& counter = dynamic_cast<CUdcElement&>(target);
    counter.m_strUnit = FromQt(m_pUnit->currentText());
    // The first refused pair ends the store. If that is the down pair, the unit and the up pair
    // are already written.
    for (std::size_t i = 0; i < m_pairs.size(); ++i)
        if (!StoreObjectAndValue(m_pairs[i].input, m_pairs[i].names, m_pairs[i].number, &counter.m_pairs[i].m_input,
                                 &counter.m_pairs[i].m_nValue))
            return FALSE;
    return TRUE;
}

// --- TAB, STR ---

CRefListDlg::CRefListDlg(QWidget* parent, UINT templateId) : CGenericDlg(parent, templateId), m_pListPlace(new QVBoxLayout) {
    // The place stays empty until LoadList puts an editor in it, and it keeps the editor's
    // position in the form meanwhile.
    m_pListPlace->setContentsMargins(0, 0, 0, 0);
    Form()->addRow(m_pListPlace);
}

void CRefListDlg::LoadList(const std::vector<CObjRef>& refs, const std::vector<WORD>& choiceTypes, bool nullEntries) {
    // Entries and choices of an editor can only be added to, so each load starts with a new one.
    // Deleting the old widget also takes it out of the layout.
    delete m_pList;
    m_pList = nullEntries ? static_cast<CObjectListDlg*>(new CTableRows(this)) : new CSubStrings(this);
    // A dialog is a window of its own by default; this flag turns it into an ordinary child that
    // can sit in the page.
    m_pList->setWindowFlags(Qt::Widget);
    // The page's own OK and Cancel stand for the editor's.
    if (auto* buttons = m_pList->findChild<QDialogButtonBox*>())
        buttons->hide();
    // A reference without a name stays as a NULL row in a table, so the rows after it keep their
    // numbers, but is dropped from substrings. From A, nameless, B come three table rows or two
    // substrings.
    for (const CObjRef& ref : refs) {
        const std::string name = RefToName(ref);
        if (!name.empty())
            m_pList->AddEntry(name, int(ref.GetValue()));
        else if (nullEntries)
            m_pList->AddEntry("NULL", -1);
    }
    // Offered ahead of the objects, with the same -1 that marks an empty row, so a row can be
    // emptied with Modify.
    if (nullEntries)
        m_pList->AddChoice("NULL", -1);
    // This combo is never shown. It serves to walk a dictionary, and the loop counts on each fill
    // replacing the entries of the type before.
    QComboBox names;
    for (WORD type : choiceTypes) {
        FillComboWithDict(&names, type);
        // The item data carries the element's address as an integer; entries without one are
        // skipped.
        for (int i = 0; i < names.count(); ++i)
            if (const auto* element = reinterpret_cast<const CGenericElement*>(names.itemData(i).value<quintptr>()))
                m_pList->AddChoice(element->GetName(), int(element->GetRef().GetValue()));
    }
    // The embedded editor is not run with exec, so its lists are filled by hand, after all entries
    // and choices were added.
    m_pList->Prepare();
    m_pListPlace->addWidget(m_pList);
    // A child added to a page that is already visible stays hidden until it is shown explicitly.
    m_pList->show();
}

// Reads the editor's current lines, not m_result, because the embedded editor's own OK is hidden.
// Order and duplicates are kept, and a NULL row's -1 becomes the reference value 0xFFFFFFFF.
// Before the first load the result is empty.
std::vector<CObjRef> CRefListDlg::StoredList() const {
    std::vector<CObjRef> refs;
    if (m_pList != nullptr)
        for (const CPropValue& line : m_pList->Lines())
            refs.emplace_back(static_cast<DWORD>(line.data));
    return refs;
}

CTabDlg::CTabDlg(QWidget* parent) : CRefListDlg(parent, 142) {}

void CTabDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    LoadList(dynamic_cast<const CTabElement&>(*GetElement()).m_rows, {TYPE_PAR, TYPE_DAT}, true);
}

BOOL CTabDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    // The rows are replaced as a whole, so removed and reordered rows need no special handling.
    dynamic_cast<CTabElement&>(target).m_rows = StoredList();
    return TRUE;
}

CStrDlg::CStrDlg(QWidget* parent)
    : CRefListDlg(parent, 6012), m_pInput(ListCombo(this)), m_pByValue(new QCheckBox(QStringLiteral("By &Value"), this)),
      m_pExpressionObject(ListCombo(this)), m_pExpression(new QLineEdit(this)) {
    m_pInput->setObjectName(QStringLiteral("7028"));
    // The base constructor has already added the list place, so this row is inserted at a fixed
    // index; appending would put it below the list.
    Form()->insertRow(1, QStringLiteral("&Input"), m_pInput);
    auto* group = new QGroupBox(QStringLiteral("&Regular expression"), this);
    auto* rows = new QFormLayout(group);
    m_pByValue->setObjectName(QStringLiteral("7027"));
    m_pExpressionObject->setObjectName(QStringLiteral("7025"));
    m_pExpression->setObjectName(QStringLiteral("7026"));
    rows->addRow(m_pByValue);
    rows->addRow(QStringLiteral("Object"), m_pExpressionObject);
    rows->addRow(QStringLiteral("Text"), m_pExpression);
    // Between the input and the substrings list.
    Form()->insertRow(2, group);
    connect(m_pByValue, &QCheckBox::toggled, this, [this] { EnableExpression(); });
}

// The typed expression and the expression object exclude each other, as the two halves of a limit
// do on the SWIP page.
void CStrDlg::EnableExpression() {
    m_pExpression->setEnabled(m_pByValue->isChecked());
    m_pExpressionObject->setEnabled(!m_pByValue->isChecked());
}

void CStrDlg::LoadFromElement() {
    CGenericDlg::LoadFromElement();
    const auto& text = dynamic_cast<const CStrElement&>(*GetElement());
    // Input and expression object are chosen from the same three types, but each combo keeps its
    // own list and selection.
    for (QComboBox* combo : {m_pInput, m_pExpressionObject}) {
        FillComboWithDict(combo, TYPE_NI);
        AddDictToCombo(combo, TYPE_PAR);
        AddDictToCombo(combo, TYPE_DAT);
    }
    SelectComboRef(m_pInput, text.m_input);
    m_pByValue->setChecked(text.m_bByValue != FALSE);
    // Both the text and the object are loaded whatever the By Value setting, and both are stored
    // again. The half not in use therefore survives, and switching the box back brings it up
    // again.
    m_pExpression->setText(ToQt(text.m_strRegularExpression));
    SelectComboRef(m_pExpressionObject, text.m_expression);
    EnableExpression();
    // Substrings may also be NO objects, which the two combos above do not offer. NULL entries are
    // not allowed here.
    LoadList(text.m_substrings, {TYPE_NI, TYPE_NO, TYPE_PAR, TYPE_DAT}, false);
}

BOOL CStrDlg::StoreToElement(CGenericElement& target) {
    if (!CGenericDlg::StoreToElement(target))
        return FALSE;
    auto& text = dynamic_cast<CStrElement&>(target);
    GetComboObjectRef(&text.m_input, m_pInput);
    text.m_bByValue = m_pByValue->isChecked() ? TRUE : FALSE;
    text.m_strRegularExpression = FromQt(m_pExpression->text());
    GetComboObjectRef(&text.m_expression, m_pExpressionObject);
    text.m_substrings = StoredList();
    return TRUE;
}
