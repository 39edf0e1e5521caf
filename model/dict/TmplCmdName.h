/*
 * Ties a 16-bit number to a dictionary item's name, so that both are archived and assigned
 * together.
 */
#pragma once
// A command of a template, with its number.

#include "model/dict/DictItem.h"

class CTmplCmdName : public CDictItem {
    DECLARE_STORABLE_CLASS(CTmplCmdName)
public:
    CTmplCmdName() = default;
    CTmplCmdName(std::string name, WORD value);
    CTmplCmdName(const CTmplCmdName& other) = default;

    void Serialize(CArchive& ar) override;
    void Assign(const CDictItem& source) override;

    WORD GetValue() const { return m_nValue; }
    void SetValue(WORD value) { m_nValue = value; }

private:
    // Stays 0xFFFF until a number is given, assigned or loaded.
    WORD m_nValue = 0xFFFF;
};
