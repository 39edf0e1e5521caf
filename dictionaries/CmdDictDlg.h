#pragma once
// The commands of a machine: the input names on its own command object. A machine based on a
// template takes commands over from it (listed first, greyed) and adds its own with values 0 to 256;
// no two commands may share a value. The dialog edits a working copy that reaches the document
// only at OK.

#include "dictionaries/NameDictDlg.h"
#include "model/dict/InputDict.h"

#include <memory>

class CFsmDoc;
class CInputName;
class CSelectedEdit;
class ITemplate;
class QLabel;

class CMyCmdDlg : public CNameDictDlg {
    Q_OBJECT
public:
    CMyCmdDlg(CFsmDoc* doc, QWidget* parent);
    ~CMyCmdDlg() override;

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnAddFromTemplate();
    void OnDeleteTemplateCommand();
    void OnConnect();
    // false (after its message, with the rows selected) when two commands share a value.
    bool OnCheck();

    CDictListBox* TemplateList() const { return m_templateList; }
    CDictListBox* CommandList() const { return m_list; }
    CSelectedEdit* NameEdit() const { return m_name; }
    CSelectedEdit* ValueEdit() const { return m_value; }
    QLabel* TemplateLabel() const { return m_templateName; }
    WORD TemplateCommandCount() const { return m_templateCount; }
    const CInputDict& WorkingCopy() const { return m_copy; }

    bool Open() override;

protected:
    void RestoreBackup() override {}
    bool CommitOk() override;
    void LoadRow(int row) override;
    bool SwallowsEscape() const override { return false; }
    void showEvent(QShowEvent* event) override;

private:
    CFsmDoc* m_doc;
    CInputDict m_copy;
    const ITemplate* m_template = nullptr;
    WORD m_templateCount = 0;
    WORD m_count = 0;

    QLabel* m_templateName = nullptr;
    CDictListBox* m_templateList = nullptr;
    CSelectedEdit* m_name = nullptr;
    CSelectedEdit* m_value = nullptr;
    CDictListBox* m_list = nullptr;

    DictRowLook CommandLook(int row) const;
    DictRowLook TemplateLook(int row) const;
    void FillCommands(int select);
    void UpdateButtons();
    std::unique_ptr<CInputName> BuildCommand(WORD exceptSlot);
    WORD RowSlot(int row) const;
    // The row of a slot in the command list, or -1.
    int SlotRow(WORD slot) const;
    void CountCommands();
    void RemoveCommandRow(int row);
};
