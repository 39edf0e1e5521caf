#pragma once
// The property grid's rows and their look-up by id, without a window. The GUI's grid derives from it
// and repaints in the hooks; the object classes fill and read it through these operations.

#include "model/services/PropInfo.h"
#include "platform/core/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CPropCtrl {
public:
    CPropCtrl() = default;
    virtual ~CPropCtrl() = default;
    CPropCtrl(const CPropCtrl&) = delete;
    CPropCtrl& operator=(const CPropCtrl&) = delete;

    // Appends a row and registers it under the id (a later row with the same id takes the place of
    // the earlier one in look-ups). A multi-line row keeps its text with escaped line breaks.
    CPropInfo* AddProp(UINT id, const std::string& name, const std::string& text, int rowType);
    // "True" or "False", choices "False" (0) and "True" (1), the flag as current integer.
    CPropInfo* AddBool(UINT id, const std::string& name, BOOL flag, int rowType);
    // The float with six significant digits ("%g").
    CPropInfo* AddFloat(UINT id, const std::string& name, float value, int rowType);
    CPropInfo* AddInt(UINT id, const std::string& name, int value, int rowType);
    CPropInfo* AddUInt(UINT id, const std::string& name, unsigned value, int rowType);
    // Re-registers the row under the new id with the new type; null, and no change, when the new id
    // is taken or no row has the old one.
    CPropInfo* ChangePropId(UINT oldId, UINT newId, int newRowType);
    // Hides the editors and empties the rows and the id map.
    void Clear();
    void EnableProp(UINT id, BOOL enable);
    CPropInfo* FindProp(UINT id) const;
    // The grid's help context becomes topic + 0x20000.
    void SetHelpId(UINT topic) { m_nHelpContext = topic + 0x20000; }
    UINT GetHelpContext() const { return m_nHelpContext; }

    // FALSE when no row has the id. A multi-line row's text comes back with real line breaks.
    BOOL GetText(UINT id, std::string& text) const;
    // TRUE with the flag set when the trimmed text is "true" in any case; FALSE only without a row.
    BOOL GetBool(UINT id, BOOL& flag) const;
    // Always TRUE: the row's current integer (-1 when never set or without a row).
    BOOL GetChoice(UINT id, int& value) const;
    // The row's text parsed strictly; FALSE without a row or when the text does not parse.
    BOOL GetInt(UINT id, int& value) const;
    BOOL GetShort(UINT id, short& value) const;
    BOOL GetUShort(UINT id, unsigned short& value) const;
    BOOL GetUInt(UINT id, unsigned& value) const;
    BOOL GetFloat(UINT id, float& value) const;

    const std::vector<std::unique_ptr<CPropInfo>>& Rows() const { return m_rows; }

protected:
    // Hooks for the grid window.
    virtual void OnRowAdded(CPropInfo&) {}
    virtual void OnRowChanged(CPropInfo&) {}
    virtual void OnCleared() {}

private:
    std::vector<std::unique_ptr<CPropInfo>> m_rows;
    std::map<UINT, CPropInfo*> m_byId;
    UINT m_nHelpContext = 0;
};
