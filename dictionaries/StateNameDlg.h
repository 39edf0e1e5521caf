#pragma once
// The state names of a machine in their own order: the fixed states first (from the template and
// the initial state), the others placed by the user. The state diagram reads the name left in the
// edit after OK. CSListDlg picks states of a machine for printing and keeps its choice.

#include "dictionaries/NameDictDlg.h"
#include "model/dict/StateDict.h"

#include <memory>
#include <string>
#include <vector>

class CFsmDoc;
class CSelectedEdit;
class CTable;
class QPushButton;

class CStateNameDlg : public CNameDictDlg {
    Q_OBJECT
public:
    CStateNameDlg(CFsmDoc* doc, QWidget* parent);
    ~CStateNameDlg() override;

    void SetInitialRow(WORD position) { m_initialPos = position; }

    void OnInsert() { PlaceAt(true); }
    void OnAppend() { PlaceAt(false); }
    void OnModify();
    void OnDelete();
    void OnMoveUp() { Move(-1); }
    void OnMoveDown() { Move(+1); }

    // The edit's text after OK.
    std::string m_strName;

    CDictListBox* List() const { return m_list; }
    CSelectedEdit* NameEdit() const { return m_name; }
    bool IsActed() const { return m_acted; }

    bool Open() override;

protected:
    void RestoreBackup() override;
    bool CommitOk() override;
    void LoadRow(int row) override;
    void OnClose() override;
    void showEvent(QShowEvent* event) override;

private:
    CFsmDoc* m_doc;
    CStateDict* m_dict = nullptr;
    std::unique_ptr<CStateDict> m_backup;
    bool m_acted = false;
    CSelectedEdit* m_name = nullptr;
    CDictListBox* m_list = nullptr;

    void Refresh();
    void PlaceAt(bool insert);
    void Move(int step);
    void FocusName();
};

class CSListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSListDlg(QWidget* parent);

    // The tables to choose from, the "Always" table first; set before DoModal.
    void SetTables(std::vector<const CTable*> tables) { m_tables = std::move(tables); }
    int DoModal();
    void OnOk();

    int m_nSelected = 0;
    WORD m_aSelected[255] = {};

    CDictListBox* List() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<const CTable*> m_tables;
    std::vector<std::string> m_texts;
    CDictListBox* m_list = nullptr;
};
