#pragma once
// The "Edit prefix" dialog: a new three-character prefix for a member file, refused while another file
// of the open project uses it.

#include <QDialog>

#include <string>

class QLineEdit;

class CPrefixDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrefixDlg(QWidget* parent = nullptr);

    // The file whose prefix is edited (the other members are compared with it) and the proposal.
    void SetFilePath(std::string path) { m_filePath = std::move(path); }
    void SetPrefix(const std::string& prefix);
    std::string GetPrefix() const;
    QLineEdit* PrefixEdit() const { return m_edit; }

    void accept() override;

private:
    QLineEdit* m_edit;
    std::string m_filePath;
};
