#pragma once
// An output name (a virtual output): one value of one I/O object of the machine's object-id
// dictionary.

#include "model/dict/DictItem.h"

class COutName : public CDictItem {
    DECLARE_STORABLE_CLASS(COutName)
public:
    COutName() = default;
    COutName(std::string name, WORD idSlot, WORD value);
    COutName(const COutName& other) = default;

    void Serialize(CArchive& ar) override;
    void Assign(const CDictItem& source) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;

    // The name refers to that object.
    virtual bool RefersToId(WORD idSlot) const;

    WORD GetIdSlot() const { return m_nIdSlot; }
    void SetIdSlot(WORD idSlot) { m_nIdSlot = idSlot; }
    WORD GetValue() const { return m_nValue; }
    void SetValue(WORD value) { m_nValue = value; }
    // Marks a name on a command-input object that clears the command; copied with the name, never
    // stored.
    void SetClearFlag(DWORD flag = 1) { m_clearFlag = flag; }
    DWORD GetClearFlag() const { return m_clearFlag; }

protected:
    WORD m_nIdSlot = 0;
    WORD m_nValue = 0;
    DWORD m_clearFlag = 0;
};
