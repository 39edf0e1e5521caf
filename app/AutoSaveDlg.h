#pragma once
// The "Auto save" dialog: the period in minutes and whether backups are written.

#include <QDialog>

class QCheckBox;
class QLineEdit;

class CAutoSaveDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAutoSaveDlg(QWidget* parent = nullptr);

    void SetValues(int minutes, bool use);
    int GetMinutes() const;
    bool GetUse() const;
    QLineEdit* MinutesEdit() const { return m_minutes; }
    QCheckBox* UseCheck() const { return m_use; }

    // A period outside 1 to 1440 minutes is refused with a message; the dialog stays.
    void accept() override;

private:
    QLineEdit* m_minutes;
    QCheckBox* m_use;
};
