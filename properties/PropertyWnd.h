#pragma once
// The floating properties window: with "OldObjectProperties" set, the selected object's
// properties are edited here, on one page per object kind, instead of in the docked panel. It is
// a tool window above its owner that never takes the activation back from other windows.

#include "documents/PropertyPanel.h"
#include "platform/core/Types.h"

#include <QWidget>

#include <array>

class CGenericDlg;
class CGenericElement;
class CPrjDoc;
class IPropertyWndOwner;
class QStackedLayout;

class CPropertyWnd : public QWidget, public IObjectPropertyPanel {
    Q_OBJECT
public:
    static constexpr int kPageCount = 18;
    static constexpr int kNoPage = 18;

    // owner: the project window that refreshes its objects after an apply (may be null).
    CPropertyWnd(QWidget* parent, IPropertyWndOwner* owner);
    ~CPropertyWnd() override;

    // Shows the element's page; FALSE when the save question of the page shown before was cancelled.
    BOOL ShowObject(CGenericElement* pElement, BOOL noQuery, int controlId);
    // Deselects when the shown page holds the element (with the save question).
    void ReleaseObject(CGenericElement* pElement);
    BOOL Deselect(BOOL noQuery);
    BOOL QuerySave();
    BOOL IsModifiedPage();
    // Drops from the lists of the shown page every object that was deleted (empty name).
    void PurgeDeleted();

    // IObjectPropertyPanel, through which the project shows, commits and forgets objects: showing
    // the shown object again (the project's commit) asks whether to save its changes.
    BOOL ShowObject(CGenericElement* pElement) override;
    CGenericElement* GetShownObject() const override;
    void ClearObject() override;
    BOOL IsModified() const override;

    // The project window that refreshes its objects after an apply (null: none).
    void SetOwner(IPropertyWndOwner* owner);
    IPropertyWndOwner* GetOwner() const { return m_pOwner; }
    // The project the pages add objects to; the current project when none is set.
    void SetProject(CPrjDoc* pDoc) { m_pDoc = pDoc; }
    int ShownPageIndex() const { return m_nShownPage; }
    CGenericDlg* Page(int index) const { return m_pages[std::size_t(index)]; }
    CGenericDlg* ShownPage() const { return m_nShownPage < kPageCount ? Page(m_nShownPage) : nullptr; }
    // The help topic of F1: the shown page's topic + 0x20000; 0 without a page.
    UINT HelpId() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<CGenericDlg*, kPageCount> m_pages{};
    QStackedLayout* m_pStack;
    IPropertyWndOwner* m_pOwner;
    CPrjDoc* m_pDoc = nullptr;
    int m_nShownPage = kNoPage;
};
