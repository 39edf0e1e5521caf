#pragma once
// A user interface for the benchmarks that shows nothing and keeps nothing, as a status bar costs
// next to nothing; the headless one of the tests keeps a record of every status text the cells show
// while they parse. Every question is answered with the box's first button.

#include "platform/core/UiServices.h"

#include <string>

class CQuietUi : public IUiServices {
public:
    CQuietUi() { SetUiServices(this); }
    ~CQuietUi() override { SetUiServices(nullptr); }
    int MessageBox(const std::string&, UINT style, const std::string&) override {
        return MessageBoxButtons(style).front();
    }
    void Beep(UINT) override {}
    void SetStatusText(const std::string&) override {}
    bool AskFileName(const FileDialogRequest&, std::string&, int&) override { return false; }
    bool AskFolder(const std::string&, std::string&) override { return false; }
};
