#pragma once
// The "Text edit" dialog: one multi-line text, Enter starting a new line. The grid's text rows, the
// project options and the project description use it.

#include <QDialog>
#include <QFont>

#include <optional>
#include <string>

class QPlainTextEdit;

class CTextEd : public QDialog {
    Q_OBJECT
public:
    explicit CTextEd(QWidget* parent = nullptr);

    // Set before the dialog runs: the text (read back after OK), the caption (empty: "Text edit")
    // and the font of the edit (none: the dialog's).
    std::string m_strText;
    std::string m_strCaption;
    std::optional<QFont> m_font;

    QPlainTextEdit* Editor() const { return m_pEdit; }
    // What opening does: the text, the caption and the font go into the controls.
    void Prepare();
    void accept() override;
    int exec() override;

private:
    QPlainTextEdit* m_pEdit;
};
