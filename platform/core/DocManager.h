#pragma once
// The document manager: the registered templates, opening a file with the template that claims it,
// the recent-file list, and saving or closing every open document.

#include "platform/core/DocTemplate.h"
#include "platform/core/RecentFileList.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

class CDocument;

class CDocManager {
public:
    explicit CDocManager(std::size_t recentFileCount = 4) : m_recentFiles(recentFileCount) {}
    virtual ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // Registers a template; the manager owns it from now on.
    CDocTemplate* AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const { return m_templates; }

    // Opens the file with the template that fits best; an open document of that path is brought to
    // the front and returned instead. The path is made absolute first. Null on failure, after the
    // user was told why.
    virtual CDocument* OpenDocumentFile(const std::string& path, BOOL addToRecent = TRUE);
    // Opens an entry of the recent-file list; an entry that does not open leaves the list.
    CDocument* OpenRecentFile(std::size_t index);
    // Asks for a file of any registered kind and opens it; null when cancelled or failed.
    CDocument* OnFileOpen();
    // Asks for a file name with the filter of the template (all registered kinds when null).
    virtual BOOL DoPromptFileName(std::string& path, bool save, CDocTemplate* pTemplate);

    CRecentFileList& RecentFiles() { return m_recentFiles; }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    virtual void AddToRecentFileList(const std::string& path) { m_recentFiles.Add(path); }

    std::size_t GetOpenDocumentCount() const;
    // Asks about every modified document; FALSE as soon as one answer is Cancel or a save fails.
    virtual BOOL SaveAllModified();
    // Closes every document without asking.
    virtual void CloseAllDocuments(BOOL endSession);

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    CRecentFileList m_recentFiles;
};
