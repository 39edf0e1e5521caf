/*
 * Adds a physical address and a port text to the VFSM object and carries both through the binary
 * record, XML, the config text and the property grid. Record, copy, comparison and read-back run
 * the CFsmElement version and add the two members. The XML and config writers build the whole
 * object themselves, so that the two members stand between the head and the attributes.
 */
#include "model/objects/UnitElement.h"

#include "model/objects/ConfigText.h"
#include "model/services/PropCtrl.h"
#include "model/support/PrjFileVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CUnitElement, CFsmElement, 0)

CUnitElement::CUnitElement() = default;

CUnitElement::CUnitElement(std::string name) : CFsmElement(std::move(name)) {}

void CUnitElement::Serialize(CArchive& ar) {
    CFsmElement::Serialize(ar);
    // CommPort came with project files of 0.05.
    const bool withPort = !IsPrjFileOlderThan(0, 5);
    // Both branches use the same version test, so what is written for a file version is also what
    // is read for it.
    if (ar.IsStoring()) {
        ar << m_nPhysAddr;
        if (withPort)
            ar << m_strCommPort;
    } else {
        ar >> m_nPhysAddr;
        // Cleared before the test, so that a file older than 0.05 leaves an empty port and not the
        // one held before.
        m_strCommPort.clear();
        if (withPort)
            ar >> m_strCommPort;
    }
}

void CUnitElement::CopyProperties(const CGenericElement& source) {
    CFsmElement::CopyProperties(source);
    if (const auto* unit = DynamicDowncast<CUnitElement>(&source); unit != nullptr && unit != this) {
        m_nPhysAddr = unit->m_nPhysAddr;
        m_strCommPort = unit->m_strCommPort;
    }
}

BOOL CUnitElement::IsSame(const CGenericElement& other) const {
    const auto* unit = DynamicDowncast<CUnitElement>(&other);
    return CFsmElement::IsSame(other) && unit != nullptr && unit->m_nPhysAddr == m_nPhysAddr &&
                   unit->m_strCommPort == m_strCommPort
               ? TRUE
               : FALSE;
}

void CUnitElement::WriteConfig(CTextOutput& out) {
    WriteConfigHead(out, "UNIT");
    WriteConfigText(out, "CommPort", PROPID_COMM_PORT, m_strCommPort, *this, 0);
    WriteConfigNumber(out, "PhysAddr", PROPID_PHYS_ADDR, m_nPhysAddr, *this);
    WriteConfigAttribs(out);
}

void CUnitElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlTextProperty(writer, "CommPort", m_strCommPort);
    WriteXmlIntProperty(writer, "PhysAddr", m_nPhysAddr);
    WriteXmlAttribProperties(writer);
    WriteXmlObjectEnd(writer);
}

int CUnitElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    GetXmlTextProperty("CommPort", m_strCommPort);
    // Reset first, so a missing PhysAddr gives 0 and not the earlier address; a missing CommPort,
    // in contrast, keeps its text.
    m_nPhysAddr = 0;
    // A value that does not fit 16 bits keeps 0 and is reported.
    GetXmlWordProperty("PhysAddr", &m_nPhysAddr, PROPID_PHYS_ADDR);
    ReadXmlAttribProperties();
    return 1;
}

BOOL CUnitElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    // The base class may refuse the text or change it, so the address check sees its result.
    if (!CFsmElement::ValidateEdit(grid, rowId, text))
        return FALSE;
    if (rowId == PROPID_PHYS_ADDR)
        return ValidateValue(text, "ushort");
    return TRUE;
}

void CUnitElement::FillPropertyGrid(CPropCtrl& grid) {
    // Calls CGenericElement directly and passes over CFsmElement, so the attribute rows are added
    // here, after the address and the port.
    CGenericElement::FillPropertyGrid(grid);
    grid.AddInt(PROPID_PHYS_ADDR, "Phys Address", m_nPhysAddr, PROP_TEXT);
    grid.AddProp(PROPID_COMM_PORT, "Comm Port", m_strCommPort, PROP_TEXT);
    AddAttribRows(grid, true);
}

BOOL CUnitElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CFsmElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    // Checked in the width it is stored: 70000 is refused, not kept as 4464.
    if (!ReadUShortRow(grid, PROPID_PHYS_ADDR, &m_nPhysAddr, pFailedId))
        return FALSE;
    grid.GetText(PROPID_COMM_PORT, m_strCommPort);
    return TRUE;
}
