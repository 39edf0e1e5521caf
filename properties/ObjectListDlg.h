#pragma once
// The list editors of the grid's list rows: the rows of a table object (CTableRows, a row may hold
// no object) and the substrings of a string object (CSubStrings). Both edit an ordered list of
// objects taken from a list of choosable ones; OK leaves the final entries in m_result.

#include "model/services/PropInfo.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

class CObjectListDlg : public QDialog {
    Q_OBJECT
public:
    // The entries (text and integer), the choosable objects, and the object's name for the caption.
    void AddEntry(const std::string& text, int data) { m_lines.emplace_back(text, data); }
    void AddChoice(const std::string& text, int data) { m_choices.emplace_back(text, data); }
    std::string m_strObjectName;
    std::vector<CPropValue> m_result;

    QListWidget* EntryList() const { return m_pEntries; }
    QListWidget* ObjectList() const { return m_pObjects; }
    const std::vector<CPropValue>& Lines() const { return m_lines; }
    // What opening does: the lists filled in the given order, the caption with the object's name.
    void Prepare();
    int exec() override;
    void accept() override;

    void OnInsert();
    void OnAppend();
    void OnModify();
    void OnDelete();

protected:
    CObjectListDlg(QWidget* parent, UINT titleId, UINT entriesLabelId, const char* entriesId,
                   const char* objectsId, const char* buttonIds[4]);
    // Where Insert and Append put the selected object (-1: nowhere), from the selected line.
    virtual int InsertAt(int selected) const = 0;
    virtual int AppendAt(int selected) const = 0;
    // The line selected after a deletion of the line, or -1.
    virtual int SelectedAfterDelete(int deleted) const = 0;
    virtual QString LineText(int index) const;
    int LineCount() const { return static_cast<int>(m_lines.size()); }

private:
    UINT m_nTitleId;
    std::vector<CPropValue> m_lines;
    std::vector<CPropValue> m_choices;
    QListWidget* m_pEntries;
    QListWidget* m_pObjects;
    void Refill(int selected);
    void InsertSelectedObject(int at);
};

// "Table rows for: ": numbered rows; a row without object shows "NULL".
class CTableRows : public CObjectListDlg {
    Q_OBJECT
public:
    explicit CTableRows(QWidget* parent = nullptr);
    void AddRow(const std::string& text, int data) { AddEntry(text, data); }

protected:
    int InsertAt(int selected) const override;
    int AppendAt(int selected) const override;
    int SelectedAfterDelete(int) const override { return -1; }
    QString LineText(int index) const override;
};

// "List of substrings for: ": the substrings in their order.
class CSubStrings : public CObjectListDlg {
    Q_OBJECT
public:
    explicit CSubStrings(QWidget* parent = nullptr);
    void AddSubstring(const std::string& text, int data) { AddEntry(text, data); }

protected:
    int InsertAt(int selected) const override { return selected < 0 ? 0 : selected; }
    int AppendAt(int) const override { return LineCount(); }
    int SelectedAfterDelete(int deleted) const override { return deleted < LineCount() ? deleted : -1; }
};
