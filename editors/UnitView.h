#pragma once
// The form view of a unit: the unit's objects (its object-id dictionary) in a three-column list, the
// fields that make an entry (name, type, description) and the commands on the entries; the unit's
// command dictionary, its build and its window's fixed size.

#include "editors/FormView.h"

class CIdDict;
class CIdName;
class CSelectedEdit;
class CUnitDoc;
class QComboBox;
class QPrinter;
class QPushButton;

class CUnitView : public CFormView {
    Q_OBJECT
public:
    explicit CUnitView(QWidget* parent = nullptr);

    CUnitDoc* GetUnitDoc() const;
    int GetViewKind() const override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) override;

    // The commands (buttons, keys and menu).
    void OnInsert(bool append);
    void OnModify();
    void OnDelete();
    void OnMove(bool up);
    void OnCommands();
    void OnBuild();
    // "&Print...": the table print options, then the unit's objects as ruled pages (UnitPrint.cpp).
    void OnFilePrint();
    // The pages of the objects on the printer; their number, -1 when the job did not start.
    int PrintDictionary(QPrinter& printer);

    // Whether the unit holds an object of type CMD (from its dictionary).
    bool HasCmdObject() const;
    bool HasChanged() const { return m_bChanged; }

    // The controls, for the window's tests.
    CSelectedEdit* NameEdit() const { return m_nameEdit; }
    CSelectedEdit* DescriptionEdit() const { return m_descEdit; }
    QComboBox* TypeCombo() const { return m_typeCombo; }
    COwnerDrawList* List() const { return m_list; }

private:
    // A new entry from the fields; null (after a beep and with the focus on the field) when the
    // name is empty or no type is chosen.
    std::unique_ptr<CIdName> NewEntryFromFields();
    void FillList();
    void OnSelectionChanged();
    void DrawItem(CDC* pDC, const CRect& rect, int index, UINT state);
    void MarkModified();
    void FocusName();
    // The slot of the first CMD object, or kNoSlot.
    WORD CmdSlot() const;
    // Whether any command is on the object of the slot.
    bool HasCommandsOn(WORD slot) const;

    CIdDict* m_pIdDict = nullptr;
    bool m_bChanged = false;
    CSelectedEdit* m_nameEdit = nullptr;
    CSelectedEdit* m_descEdit = nullptr;
    QComboBox* m_typeCombo = nullptr;
    COwnerDrawList* m_list = nullptr;
};
