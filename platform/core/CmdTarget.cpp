/*
 * Holds each target's handlers as inclusive id ranges, a single id being a range of one, and
 * searches them in order of registration, so the earliest match wins.
 */
#include "platform/core/CmdTarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT id, CCmdUI* pUI) {
    if (pUI != nullptr) {
        // Update handlers are asked first, because a command handler found below would just enable
        // the entry and leave its check mark and text unset.
        for (const UpdateEntry& entry : m_updates) {
            if (id >= entry.first && id <= entry.last) {
                entry.handler(*pUI);
                return TRUE;
            }
        }
    }
    for (const CommandEntry& entry : m_commands) {
        if (id >= entry.first && id <= entry.last) {
            if (pUI != nullptr)
                pUI->Enable(TRUE);
            else
                std::function<void(UINT)>(entry.handler)(id); // a copy: the handler may delete this
            // Returning at once matters: the handler may have destroyed this target or its list.
            return TRUE;
        }
    }
    return FALSE;
}

void CCmdTarget::OnCommand(UINT id, std::function<void()> handler) {
    m_commands.push_back({id, id, [h = std::move(handler)](UINT) { h(); }});
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler) {
    m_commands.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> handler) {
    m_updates.push_back({id, id, std::move(handler)});
}

void CCmdTarget::OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI&)> handler) {
    m_updates.push_back({first, last, std::move(handler)});
}

BOOL RouteCommand(const std::vector<CCmdTarget*>& chain, UINT id, CCmdUI* pUI) {
    for (CCmdTarget* target : chain)
        if (target != nullptr && target->OnCmdMsg(id, pUI))
            return TRUE;
    // CCmdUI starts out enabled, so an unclaimed command would look usable without this.
    if (pUI != nullptr)
        pUI->Enable(FALSE);
    return FALSE;
}
