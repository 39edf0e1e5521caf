#pragma once
// The windows of the open project that the project document drives: the message window and the
// project window that shows a message's source. The GUI implements it and installs it; without one
// (the driver, the builds' tests) nothing is shown.

#include "platform/core/Types.h"

class CPrjDoc;
struct CPrjMessage;

// The project window's view, as the project finds it among its views.
class IPrjView {
public:
    virtual ~IPrjView() = default;
};

class IProjectWindows {
public:
    virtual ~IProjectWindows() = default;
    // Makes the message window (or brings it forward) and fills it with the project's messages at
    // its warning level.
    virtual void ShowMessages(CPrjDoc& project) = 0;
    // Selects the line of the message index in the message window, when it is there.
    virtual void SelectMessage(int index) = 0;
    // The project window shows the object and property of the message; FALSE when it could not.
    virtual BOOL ShowMessageSource(CPrjDoc& project, const CPrjMessage& message) = 0;
    // The message window goes with its project.
    virtual void CloseMessageWindow() = 0;
    // Refills the message window, when it is open, at the project's warning level.
    virtual void RefillMessages(CPrjDoc& project) = 0;
    // The project options dialog; TRUE when its values were stored.
    virtual BOOL EditProjectOptions(CPrjDoc& project) = 0;
    // The project files dialog; TRUE when the project took the edited member list.
    virtual BOOL EditProjectFiles(CPrjDoc& project) = 0;
};

// The installed windows, or null. Not owned; user-interface thread only.
IProjectWindows* ProjectWindows();
void SetProjectWindows(IProjectWindows* windows);
