#pragma once
// The object-id dictionary of a machine: its I/O objects with their types and descriptions (for
// machine and command-output objects the template they stand for). It proposes names, makes a
// standard set of objects at once and removes the objects no name uses.

#include "dictionaries/NameDictDlg.h"
#include "model/dict/IdDict.h"

#include <memory>
#include <string>
#include <vector>

class CFsmDoc;
class CIdName;
class CSelectedEdit;
class QComboBox;
class QPushButton;

class CIdDictDlg : public CNameDictDlg {
    Q_OBJECT
public:
    CIdDictDlg(CFsmDoc* doc, QWidget* parent);
    ~CIdDictDlg() override;

    void SetPrefix(std::string prefix) { m_prefix = std::move(prefix); }
    // The templates a machine or command object may stand for: the registered ones of another prefix.
    const std::vector<std::string>& TemplateList() const { return m_templates; }

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnCreateNames();
    void OnDeleteUnused();

    CDictListBox* List() const { return m_list; }
    CSelectedEdit* IdEdit() const { return m_id; }
    QComboBox* TypeCombo() const { return m_type; }
    CSelectedEdit* DescriptionEdit() const { return m_description; }
    QComboBox* TemplateCombo() const { return m_template; }
    // Selects the entry of an object type code.
    void SelectType(WORD typeCode);
    bool IsTemplateChanged() const { return m_templateChanged; }

    bool Open() override;

protected:
    void RestoreBackup() override;
    bool CommitOk() override;
    void LoadRow(int row) override;
    bool SwallowsEscape() const override { return false; }

private:
    CFsmDoc* m_doc;
    CIdDict* m_dict = nullptr;
    std::unique_ptr<CIdDict> m_backup;
    std::string m_prefix;
    std::vector<std::string> m_templates;
    bool m_templateChanged = false;

    CSelectedEdit* m_id = nullptr;
    QComboBox* m_type = nullptr;
    CSelectedEdit* m_description = nullptr;
    QComboBox* m_template = nullptr;
    CDictListBox* m_list = nullptr;

    DictRowLook Look(int row) const;
    void OnTypeChanged();
    WORD SelectedTypeCode() const;
    // The object of the fields; null when none (a proposal may have been put into the ID edit).
    std::unique_ptr<CIdName> BuildObject();
    // The first name of the printf pattern with n = 0, 1, ... that the dictionary does not hold.
    std::string FirstFree(const char* pattern, const std::string& text) const;
    bool IsUsedByNames(WORD slot) const;
    // Adds the object under its row; false (and the object deleted) when the dictionary refuses it.
    bool AddObject(std::unique_ptr<CIdName> object);
    void FocusId();
    void RemapTemplates();
};
