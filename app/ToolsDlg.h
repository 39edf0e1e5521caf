#pragma once
// The "Customize tools" dialog: the tools in menu order with a last row for a new one, their
// command, arguments and initial directory, with the macros offered beside the fields.

#include "app/Tools.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

class CToolsDlg : public QDialog {
    Q_OBJECT
public:
    CToolsDlg(std::vector<CToolDescr> tools, QWidget* parent = nullptr);

    // The tools of every row but the new-tool row, in row order.
    const std::vector<CToolDescr>& Tools() const { return m_tools; }

    QListWidget* List() const { return m_list; }
    QLineEdit* CommandEdit() const { return m_command; }
    QLineEdit* ArgumentsEdit() const { return m_arguments; }
    QLineEdit* DirectoryEdit() const { return m_directory; }
    QPushButton* Button(const char* name) const;
    QMenu* ArgumentsMenu() const { return m_argumentsMenu; }
    QMenu* DirectoryMenu() const { return m_directoryMenu; }

    // A new tool of the text, as the new-tool row's label edit ends.
    void AddTool(const QString& text);

    void accept() override;

private:
    int SelectedTool() const;
    void ShowSelected();
    void StoreEdits();
    void MoveSelected(int by);
    void DeleteSelected();
    void RowRenamed(QListWidgetItem* item);
    void Fill(int select);

    std::vector<CToolDescr> m_tools;
    QListWidget* m_list;
    QLineEdit* m_command;
    QLineEdit* m_arguments;
    QLineEdit* m_directory;
    QMenu* m_argumentsMenu;
    QMenu* m_directoryMenu;
    bool m_filling = false;
    int m_shown = -1; // the tool whose fields the edits show
};
