/*
 * Asks for a folder through the UI service and stores it only when a non-empty path was chosen.
 */
#include "properties/FolderPicker.h"

#include "platform/core/UiServices.h"

CFolderPicker::CFolderPicker(std::string title, std::string initialFolder)
    : m_strTitle(std::move(title)), m_strInitialFolder(std::move(initialFolder)) {}

BOOL CFolderPicker::Browse() {
    std::string path = m_strInitialFolder;
    if (!Ui().AskFolder(m_strTitle, path) || path.empty())
        return FALSE;
    m_strPath = path;
    return TRUE;
}
