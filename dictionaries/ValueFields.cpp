/*
 * A number edit and a list of names share one place; ShowNumber and ShowNames each hide and
 * disable one control, then fill and show the other. IsNumberShown and IsNameListUsable read that
 * state back from the widgets, so there is no separate mode to keep in step. ReadNumber and
 * ReadTypedName check what the user typed and put the focus back on the field when they refuse it.
 */
#include "dictionaries/ValueFields.h"

#include "dictionaries/DictStrings.h"
#include "dictionaries/NameDictDlg.h"
#include "model/support/TextHelpers.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedLayout>

#include <algorithm>

CValueEdit::CValueEdit(QWidget* parent) : CSelectedEdit(SEL_DIGITS, parent) {}

void CValueEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Spin(event->key() == Qt::Key_Up);
        return;
    }
    CSelectedEdit::keyPressEvent(event);
}

CValueFields::CValueFields(QWidget* parent) : QWidget(parent) {
    auto* stack = new QStackedLayout(this);
    // StackAll stops the layout from showing only its current widget, so hide and show alone
    // decide which control is seen.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_edit = new CValueEdit(this);
    m_edit->setProperty("controlId", 126);
    m_combo = new QComboBox(this);
    m_combo->setProperty("controlId", 121);
    stack->addWidget(m_edit);
    stack->addWidget(m_combo);
    setFocusProxy(m_combo);
    m_edit->hide();
    m_edit->setEnabled(false);
    // setText and setCurrentIndex do not raise these two signals, so filling the controls from
    // code does not emit Edited through them.
    connect(m_edit, &QLineEdit::textEdited, this, &CValueFields::Edited);
    connect(m_combo, &QComboBox::activated, this, &CValueFields::Edited);
}

void CValueFields::Clear() {
    m_edit->clear();
    m_combo->clear();
}

void CValueFields::ShowNumber(const std::string& text, int minimum, int maximum) {
    m_combo->setEnabled(false);
    m_combo->hide();
    m_edit->setEnabled(true);
    m_edit->show();
    // The range is passed as unsigned words, where -1 would become 65535; a range of -5 to 40000
    // is therefore set as 0 to 32767.
    m_edit->SetRange(WORD(std::max(minimum, 0)), WORD(std::clamp(maximum, 0, 32767)));
    m_edit->setText(ToQt(text));
    setFocusProxy(m_edit);
}

void CValueFields::ShowNames(const std::vector<std::string>& names, int selected, bool enabled) {
    m_edit->hide();
    m_edit->setEnabled(false);
    m_combo->clear();
    for (const std::string& name : names)
        m_combo->addItem(ToQt(name));
    // Adding the first item to an empty combo box makes it current, so the selection is set after
    // the loop. An index outside the list, such as 3 with three names, leaves none selected.
    m_combo->setCurrentIndex(selected >= 0 && selected < m_combo->count() ? selected : -1);
    m_combo->setEnabled(enabled);
    m_combo->show();
    setFocusProxy(m_combo);
}

bool CValueFields::IsNumberShown() const {
    // isHidden tells only whether the control itself was hidden; isVisible would also be false
    // while the dialog is not yet on screen.
    return !m_edit->isHidden() && m_edit->isEnabled();
}

bool CValueFields::IsNameListUsable() const {
    return !m_combo->isHidden() && m_combo->isEnabled();
}

long CValueFields::ReadNumber(long maximum) {
    const QString text = m_edit->text().trimmed();
    if (text.isEmpty()) {
        Ui().Beep(MB_ICONEXCLAMATION);
        m_edit->setFocus();
        return -1;
    }
    bool ok = false;
    // The unsigned conversion refuses a minus sign, so an accepted value is never negative and
    // cannot be mistaken for the -1 of a refusal. With a maximum of 10, "10" is returned, while
    // "11" and "-1" bring the message.
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value > qulonglong(std::max(maximum, 0L))) {
        Ui().MessageBox(GetString(IDS_VALUE_OUT_OF_RANGE), MB_OK);
        m_edit->setFocus();
        return -1;
    }
    return long(value);
}

void ProposeName(QLineEdit* name, const QComboBox* object, const CValueFields* values, const std::string& prefix) {
    if (!name->text().isEmpty() || !values->IsNameListUsable() || object->currentText().isEmpty() ||
        values->Combo()->currentText().isEmpty())
        return;
    name->setText(ToQt(prefix + ComposeCommandName(FromQt(object->currentText()),
                                                   FromQt(values->Combo()->currentText()))));
    name->selectAll();
}

bool ReadTypedName(QLineEdit* name, std::string& text) {
    // The caller's text is overwritten even when the name is refused; the message below is given
    // the same text.
    text = FromQt(name->text());
    if (!text.empty() && IsValidName(text.c_str()))
        return true;
    name->setFocus();
    ShowInvalidNameMessage(text);
    return false;
}
