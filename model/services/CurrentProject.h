#pragma once
// What the model and the builds ask of the project the application has open. The project document
// implements it; CHeadlessProject stands in for it in tests and the driver.

#include "model/messages/ArrayForPrjMessages.h"

#include <string>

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
    // A message list of its own until another one (or none) is set.
    CArrayForPrjMessages* GetMessages() override { return m_pMessages; }
    std::string GetProjectPath() const override { return m_strPath; }

    // The list is not owned; null: the project keeps no list.
    void SetMessages(CArrayForPrjMessages* pMessages) { m_pMessages = pMessages; }
    void SetProjectPath(std::string path) { m_strPath = std::move(path); }
    CArrayForPrjMessages& OwnMessages() { return m_ownMessages; }

private:
    CArrayForPrjMessages m_ownMessages;
    CArrayForPrjMessages* m_pMessages = &m_ownMessages;
    std::string m_strPath;
};
