#pragma once
// The "Selection settings" dialog of the machine diagram: which connections of a selected box are
// highlighted, as the project's selection flags.

#include <QDialog>

class QCheckBox;

class CSelectionSettings : public QDialog {
    Q_OBJECT
public:
    explicit CSelectionSettings(QWidget* parent = nullptr);

    // Bits 1 Cmd-In, 2 Cmd-Out, 4 VFSM inputs, 8 VFSM outputs into the check boxes.
    void SetFlags(int flags);
    // The check boxes as flags; Cmd-In brings the external commands (16) with it.
    int GetFlags() const;

    QCheckBox* m_cmdIn;
    QCheckBox* m_cmdOut;
    QCheckBox* m_inputs;
    QCheckBox* m_outputs;
};
