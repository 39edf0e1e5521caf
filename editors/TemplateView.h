#pragma once
// The form view of a template: its state names and its commands with their numbers, side by side
// in two owner-drawn lists, with the fields and buttons that add, modify and delete them; the
// template's Build and Change prefix.

#include "editors/FormView.h"

#include <memory>

class CDict;
class CDictItem;
class CStateDict;
class CStateName;
class CTemplateDoc;
class CTmplCmdDict;
class CTmplCmdName;
class QPushButton;

class CTemplateView : public CFormView {
    Q_OBJECT
public:
    static constexpr WORD kMaxValue = 256;

    explicit CTemplateView(QWidget* parent = nullptr);

    CTemplateDoc* GetTemplateDoc() const;
    int GetViewKind() const override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) override;

    void OnStateAdd();
    void OnStateModify();
    void OnStateDelete();
    void OnCommandAdd();
    void OnCommandModify();
    void OnCommandDelete();

    // The controls, for the window's tests.
    CSelectedEdit* StateEdit() const { return m_stateEdit; }
    CSelectedEdit* CommandEdit() const { return m_commandEdit; }
    CSelectedEdit* ValueEdit() const { return m_valueEdit; }
    CUpDown* ValueUpDown() const { return m_upDown; }
    COwnerDrawList* StateList() const { return m_stateList; }
    COwnerDrawList* CommandList() const { return m_commandList; }
    // The command Enter runs: the Add of the side whose field last had the focus.
    UINT DefaultCommand() const { return m_defaultCommand; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<CStateName> NewStateFromField();
    std::unique_ptr<CTmplCmdName> NewCommandFromFields();
    void FillLists();
    void OnStateSelected();
    void OnCommandSelected();
    void DrawState(CDC* pDC, const CRect& rect, int index, UINT state);
    void DrawCommand(CDC* pDC, const CRect& rect, int index, UINT state);
    void MarkModified();
    void AddEntry(CDict& dict, COwnerDrawList* list, std::unique_ptr<CDictItem> entry, CSelectedEdit* field);
    void ModifyEntry(CDict& dict, COwnerDrawList* list, int selected, const CDictItem& source);
    void DeleteEntry(CDict& dict, COwnerDrawList* list, int selected);
    // The first state line is the predefined "Init" state: told so and TRUE.
    bool IsInitStateLine(int selected) const;
    // Another command has the value: told so, the focus on the value field, TRUE.
    bool IsValueUsed(WORD value, WORD exceptSlot);
    // Moves the line of the slot to the slot's sorted position and selects it.
    static void PlaceLine(COwnerDrawList* list, int oldIndex, WORD slot, WORD position);

    CStateDict* m_pStates = nullptr;
    CTmplCmdDict* m_pCommands = nullptr;
    CSelectedEdit* m_stateEdit = nullptr;
    CSelectedEdit* m_commandEdit = nullptr;
    CSelectedEdit* m_valueEdit = nullptr;
    CUpDown* m_upDown = nullptr;
    COwnerDrawList* m_stateList = nullptr;
    COwnerDrawList* m_commandList = nullptr;
    UINT m_defaultCommand = 0;
};
