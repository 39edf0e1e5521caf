#pragma once
// What the machine views need of the windows above them: the main frame switches its toolbars to
// the active view's kind and refuses input while a name-dictionary dialog is open; the application
// chooses fonts and refreshes the name lists. The frame and the application implement these and
// the application installs itself; without one (views in a bare test) none of it happens.

#include "platform/core/Types.h"

class CView;
class QFont;
class QObject;
class QWidget;

class IMachineFrameHost {
public:
    virtual ~IMachineFrameHost() = default;
    // The toolbar, the panels and the menu bar of the window kind.
    virtual void UpdateToolbars(int kind) = 0;
    // A click or key on the window beeps and goes nowhere while a name-dictionary dialog is open.
    virtual void RefuseInputWhileDictDialogOpen(QWidget* window) = 0;
    // Keeps a text field to the model's code page.
    virtual void KeepToCodePage(QObject* field) = 0;
};

class IMachineViewHost {
public:
    virtual ~IMachineViewHost() = default;
    // The main frame, or null before it is made.
    virtual IMachineFrameHost* MachineFrameHost() const = 0;
    // The font chooser (a script answers it); FALSE when cancelled.
    virtual bool AskFont(QFont& font, QWidget* parent) = 0;
    // Views say when they are activated; a machine view refreshes the name lists.
    virtual void ShowNameDialogsForView(BOOL activate, int kind, CView* pView) = 0;
    // A machine view goes.
    virtual void CloseNameDialogs() = 0;
    // Shows the "Name lists" panel at once on the page (0 input, 1 output, 2 state).
    virtual void ShowNameListPanel(WORD tab) = 0;
};

// The installed host, or null. Not owned.
IMachineViewHost* MachineViewHost();
void SetMachineViewHost(IMachineViewHost* host);
