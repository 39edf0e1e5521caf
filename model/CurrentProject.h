#pragma once
// What the model and the builds ask of the project the application has open. The project document
// implements it; CHeadlessProject stands in for it in tests and the driver.

#include <string>

class CArrayForPrjMessages;

class ICurrentProject {
public:
    virtual ~ICurrentProject() = default;
    // The project's check-message list; null when the project keeps none.
    virtual CArrayForPrjMessages* GetMessages() = 0;
    // The project file's full path; empty while untitled.
    virtual std::string GetProjectPath() const = 0;
};

class CHeadlessProject : public ICurrentProject {
public:
    CArrayForPrjMessages* GetMessages() override { return m_pMessages; }
    std::string GetProjectPath() const override { return m_strPath; }

    // The list is not owned.
    void SetMessages(CArrayForPrjMessages* pMessages) { m_pMessages = pMessages; }
    void SetProjectPath(std::string path) { m_strPath = std::move(path); }

private:
    CArrayForPrjMessages* m_pMessages = nullptr;
    std::string m_strPath;
};
