#pragma once
// The folder chooser of the dialogs that ask for a directory, through the UI services so that tests
// and scripts answer it.

#include "platform/core/Types.h"

#include <string>

class CFolderPicker {
public:
    CFolderPicker(std::string title, std::string initialFolder);
    // TRUE with the chosen folder in m_strPath; FALSE, the path unchanged, when the user cancels.
    BOOL Browse();

    std::string m_strPath;

private:
    std::string m_strTitle;
    std::string m_strInitialFolder;
};
