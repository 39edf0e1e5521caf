#pragma once
// The docked "Object properties" panel: the dialog with the grid, under a caption with a close
// button that applies the pending edits before the panel hides. The project reaches it through
// IObjectPropertyPanel.

#include "documents/PropertyPanel.h"

#include <QWidget>

class CObjProp;
class QDockWidget;
class QLabel;
class QToolButton;

class CObjectPropPanel : public QWidget, public IObjectPropertyPanel {
    Q_OBJECT
public:
    explicit CObjectPropPanel(QWidget* parent = nullptr);
    // Uninstalls itself when it is the project's panel.
    ~CObjectPropPanel() override;
    // Puts the panel into the docking bar, its caption and close button as the bar's title while
    // the bar is docked.
    void Create(QDockWidget* bar);

    BOOL ShowObject(CGenericElement* pElement) override;
    CGenericElement* GetShownObject() const override;
    void ClearObject() override;
    BOOL IsModified() const override;
    // Selects the grid row of the id.
    void SelectProp(UINT id);

    CObjProp& Dialog() const { return *m_pDialog; }
    QToolButton* CloseButton() const { return m_pClose; }
    QWidget* TitleBar() const { return m_pTitle; }
    // The close button: ignored while floating; the panel hides once the edits are applied.
    void OnClose();

private:
    CObjProp* m_pDialog;
    QWidget* m_pTitle;
    QLabel* m_pCaption;
    QToolButton* m_pClose;
    QDockWidget* m_pBar = nullptr;
};

// Shows and raises the dock bar that holds the installed properties panel (none: nothing happens).
void ShowObjectPropertyBar();
