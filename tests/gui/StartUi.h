#pragma once
// A headless UI that keeps where each file or folder dialog was asked to start, and answers it from
// its queue (cancelled when nothing is queued).

#include "platform/core/UiServices.h"

#include <string>
#include <vector>

// Keeps where each file or folder dialog was asked to start, and cancels it.
class CStartUi : public CHeadlessUi {
public:
    using CHeadlessUi::AskFileName;
    bool AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) override {
        starts.push_back(request.initialPath);
        return CHeadlessUi::AskFileName(request, path, chosenFilter);
    }
    bool AskFolder(const std::string& title, std::string& path) override {
        starts.push_back(path);
        return CHeadlessUi::AskFolder(title, path);
    }
    std::vector<std::string> starts;
};

