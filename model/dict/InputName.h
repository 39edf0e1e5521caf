#pragma once
// An input name (a virtual input): one value of one I/O object, possibly negated, possibly one of the
// inputs present at start.

#include "model/dict/OutName.h"

class CInputName : public COutName {
    DECLARE_STORABLE_CLASS(CInputName)
public:
    CInputName() = default;
    CInputName(std::string name, WORD idSlot, WORD value, BOOL init, BOOL negated);
    CInputName(const CInputName& other) = default;

    void Serialize(CArchive& ar) override;
    void Assign(const CDictItem& source) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;

    // The object and the value of the index-th assignment; a plain name has one (index ignored).
    virtual WORD GetIdSlotAt(WORD index) const;
    virtual WORD GetValueAt(WORD index) const;

    BOOL GetInit() const { return m_bInit; }
    void SetInit(BOOL init) { m_bInit = init ? TRUE : FALSE; }
    BOOL GetNegated() const { return m_bNegated; }
    void SetNegated(BOOL negated) { m_bNegated = negated ? TRUE : FALSE; }

protected:
    BOOL m_bInit = FALSE;
    BOOL m_bNegated = FALSE;
    void SerializeFlags(CArchive& ar);
};
