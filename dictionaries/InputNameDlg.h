#pragma once
// The input names of a machine: each one value of one input-capable object, perhaps negated, perhaps
// present at start; a name on a machine object may stand for several (object, state) pairs, one
// list row each. CUnitCmdDlg is the same dialog reduced to the command names of a unit.

#include "dictionaries/NameDictDlg.h"
#include "model/dict/InputDict.h"

#include <memory>
#include <string>

class CFsmDoc;
class CIdDict;
class CInputName;
class CValueFields;
class QCheckBox;
class QComboBox;
class QLineEdit;

// Rows: (slot, pair index) of every pair of every name after "always"; 0xFFFF as the pair of a name
// with one assignment.
class CInputListBox : public CDictListBox {
    Q_OBJECT
public:
    explicit CInputListBox(QWidget* parent = nullptr);
    void SetDictionaries(CIdDict* ids, CInputDict* inputs) {
        m_ids = ids;
        m_inputs = inputs;
    }
    void SetGreyedRows(WORD count) { m_greyed = count; }
    WORD GreyedRows() const { return m_greyed; }
    // Values of command objects shown as output values.
    void SetCommandValues(bool on) { m_commandValues = on; }
    void Fill();
    DWORD RowData(int row) const;
    DictRowLook Look(int row) const;

private:
    CIdDict* m_ids = nullptr;
    CInputDict* m_inputs = nullptr;
    WORD m_greyed = 0;
    bool m_commandValues = false;
};

class CInputNameDlg : public CNameDictDlg {
    Q_OBJECT
public:
    CInputNameDlg(CFsmDoc* doc, QWidget* parent);
    ~CInputNameDlg() override;

    void SetInitialRow(WORD row) { m_initialPos = row; }

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnCreateNames();
    void OnDeleteUnused();
    void OnMyCommands();

    CInputListBox* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* ObjectCombo() const { return m_object; }
    CValueFields* Values() const { return m_values; }
    QCheckBox* InitCheck() const { return m_init; }
    QPushButton* NegationBox() const { return m_negate; }
    WORD ProtectedRows() const { return m_protected; }
    // Chooses an object by name as the user would (the value controls follow); false when not listed.
    bool ChooseObject(const std::string& name);
    void SetNegated(bool on);

    bool Open() override;

protected:
    // For the unit's command names: the dictionaries come from the opener.
    CInputNameDlg(CIdDict* ids, CInputDict* inputs, QWidget* parent);

    void RestoreBackup() override;
    bool CommitOk() override;
    void LoadRow(int row) override;
    bool SwallowsEscape() const override { return true; }

    void Refresh();
    void FillObjects();
    WORD ChosenSlot() const;
    // The value controls of the chosen object with a value, 0xFFFF for none.
    void ShowValues(WORD value);
    // The name of the fields; null (after a message or focus move) when they make none.
    // exceptSlot: the slot of the name being modified, or 0xFFFF.
    std::unique_ptr<CInputName> BuildName(WORD exceptSlot);
    void ProposeName();
    void DeleteRow(int row, BOOL used);

    CFsmDoc* m_doc = nullptr;
    CInputDict* m_dict = nullptr;
    CIdDict* m_ids = nullptr;
    std::unique_ptr<CInputDict> m_backup;
    const bool m_unit;
    WORD m_protected = 0;
    bool m_basedOnTemplate = false;
    // Cancel after a committed command editor: whether the restored state differs from the opening.
    bool m_myCmdCommitted = false;
    bool m_backupDiffers = false;
    BOOL m_wasModified = FALSE;

    QLineEdit* m_name = nullptr;
    QComboBox* m_object = nullptr;
    QPushButton* m_negate = nullptr;
    CValueFields* m_values = nullptr;
    QCheckBox* m_init = nullptr;
    CInputListBox* m_list = nullptr;

private:
    void Build();
};

// The command names of a unit: names on its CMD objects with numeric values.
class CUnitCmdDlg : public CInputNameDlg {
    Q_OBJECT
public:
    // deleting: opened to empty the commands before a CMD object goes.
    CUnitCmdDlg(CIdDict* ids, CInputDict* inputs, QWidget* parent, bool deleting = false);

    int DoModal();
    // After it closed: the unit has no command names (as kept or as restored).
    bool IsEmptyAfterClose() const;

protected:
    bool CommitOk() override;

private:
    bool m_deleting;
};
