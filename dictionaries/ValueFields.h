#pragma once
// The value controls that the input, output and command name dialogs share: a number edit with
// arrow keys for plain-number types, in the same place a list of value names; and the reading of
// both by the number rule.

#include "platform/core/Types.h"
#include "platform/qt/SelectedEdit.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLineEdit;

// A number edit whose Up and Down keys step the value within its range.
class CValueEdit : public CSelectedEdit {
    Q_OBJECT
public:
    explicit CValueEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CValueFields : public QWidget {
    Q_OBJECT
public:
    explicit CValueFields(QWidget* parent = nullptr);

    CValueEdit* Edit() const { return m_edit; }
    QComboBox* Combo() const { return m_combo; }

    // Neither control shows anything.
    void Clear();
    // The number edit with its text and range; the list hidden.
    void ShowNumber(const std::string& text, int minimum, int maximum);
    // The list of value names with one selected (-1: none); disabled when enabled is false.
    void ShowNames(const std::vector<std::string>& names, int selected, bool enabled = true);
    bool IsNumberShown() const;
    bool IsNameListUsable() const;

    // The number rule: an empty edit beeps, a text that is no number or a number above the maximum
    // gives message 210; the edit has the focus after a refusal. -1 when refused.
    long ReadNumber(long maximum);

signals:
    void Edited();

private:
    CValueEdit* m_edit;
    QComboBox* m_combo;
};

// On entering the empty name: the object's and the value's texts composed, after the prefix, and
// selected; nothing unless both show a text and the value list is usable.
void ProposeName(QLineEdit* name, const QComboBox* object, const CValueFields* values,
                 const std::string& prefix = {});
// The name as typed, by the name rule: false (the field focused, a beep or message 8007) when it
// is empty or has a refused character.
bool ReadTypedName(QLineEdit* name, std::string& text);
