#pragma once
// The output names of a machine: each one output value of one output-capable object. A name on a
// CMD-IN object clears that command; the values of a CMD-OUT object with a template are the
// template's commands.

#include "dictionaries/NameDictDlg.h"
#include "model/dict/IODict.h"

#include <memory>
#include <string>

class CFsmDoc;
class CIdDict;
class CIdName;
class COutName;
class CValueFields;
class CValueName;
class QComboBox;
class QLineEdit;

class COutNameDlg : public CNameDictDlg {
    Q_OBJECT
public:
    COutNameDlg(CFsmDoc* doc, QWidget* parent);
    ~COutNameDlg() override;

    void SetInitialRow(WORD position) { m_initialPos = position; }

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnCreateNames();
    void OnDeleteUnused();

    CDictListBox* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* ObjectCombo() const { return m_object; }
    CValueFields* Values() const { return m_values; }
    bool ChooseObject(const std::string& name);

    bool Open() override;

protected:
    void RestoreBackup() override;
    bool CommitOk() override;
    void LoadRow(int row) override;

private:
    CFsmDoc* m_doc;
    CIODict* m_dict = nullptr;
    CIdDict* m_ids = nullptr;
    std::unique_ptr<CIODict> m_backup;

    QLineEdit* m_name = nullptr;
    QComboBox* m_object = nullptr;
    CValueFields* m_values = nullptr;
    CDictListBox* m_list = nullptr;

    void Refresh();
    WORD ChosenSlot() const;
    // The values of an object: the command-clear list for a CMD-IN object, else its type's.
    static CValueName* ValuesOf(const CIdName& object);
    static bool IsPlain(const CIdName& object);
    void ShowValues(WORD value);
    std::unique_ptr<COutName> BuildName(WORD exceptSlot);
    void ProposeName();
    bool IsUsed(WORD slot) const;
};
