#pragma once
// Command handling without windows: a target maps command ids to handlers and to update handlers
// (enabled, checked, text), and the GUI routes each command along a chain of targets until one
// handles it. A command that no target of the chain handles is disabled.

#include "platform/core/Types.h"

#include <functional>
#include <string>
#include <vector>

// What an update handler sets for one command before its menu entry or button is shown.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(BOOL on = TRUE) { m_enabled = on != FALSE; }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) { m_check = check; }
    void SetText(const std::string& text) {
        m_text = text;
        m_textSet = true;
    }

    UINT m_nID;
    bool m_enabled = true;
    int m_check = 0;
    bool m_textSet = false;
    std::string m_text;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // With pUI null the command runs; otherwise its state is updated into pUI. TRUE when this target
    // handles the id: an update handler says how it is, a command handler alone enables it.
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* pUI);

protected:
    void OnCommand(UINT id, std::function<void()> handler);
    void OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> handler);
    void OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI&)> handler);

private:
    struct CommandEntry {
        UINT first, last;
        std::function<void(UINT)> handler;
    };
    struct UpdateEntry {
        UINT first, last;
        std::function<void(CCmdUI&)> handler;
    };
    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
};

// Runs or updates the command along the chain (nulls are skipped); TRUE when a target handled it.
// An update that no target handles leaves the command disabled.
BOOL RouteCommand(const std::vector<CCmdTarget*>& chain, UINT id, CCmdUI* pUI);
