#pragma once
// A unit object: a VFSM object of a unit type, with its physical address and its port.

#include "model/objects/FsmElement.h"

enum : UINT {
    PROPID_PHYS_ADDR = 212,
    PROPID_COMM_PORT = 242,
};

class CUnitElement : public CFsmElement {
    DECLARE_STORABLE_CLASS(CUnitElement)
public:
    CUnitElement();
    explicit CUnitElement(std::string name);
    CUnitElement(const CUnitElement& other) = default;

    // After the VFSM object's record: PhysAddr, then CommPort (from project files of 0.05 on).
    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    DWORD GetTypeCode() const override { return ELEMENT_UNIT; }
    void WriteConfig(CTextOutput& out) override;
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    WORD m_nPhysAddr = 0;
    std::string m_strCommPort;
};
