#pragma once
// The program's life: the Qt application, start-up, the event loop and shut-down. The scripted
// driver runs the same, with its script started once start-up is done.

#include <functional>
#include <string>
#include <vector>

class CFsmApp;

struct CStartupOptions {
    bool scripted = false;                    // boxes and choosers never block
    std::function<void()> beforeStart;        // runs once the Qt application exists
    std::function<void(CFsmApp&)> afterStart; // runs in the event loop after start-up
    bool ownArguments = false;                // use arguments instead of the command line's
    std::vector<std::string> arguments;
};

// The process's exit status (255 when another instance runs).
int RunPendral(int argc, char* argv[], const CStartupOptions& options);
