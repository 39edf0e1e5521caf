/*
 * Carries one 16-bit size through archive, XML, configuration text, copy, comparison and property
 * grid. Outside the XML pair, the methods hand the common part to CGenericElement and add only the
 * size. ValidateEdit checks a typed size, and ReadBackEdits stores it in the member.
 */
#include "model/objects/XdaElement.h"

#include "model/objects/ConfigText.h"
#include "model/services/PropCtrl.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CXdaElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CXdaDict, CGenericDict, 0)

CXdaDict::CXdaDict() : CTypedDict("Xda", nullptr) {}

// Loading must read in the order storing wrote: the base part, then the size. A change on one side
// only would shift what follows in the archive.
void CXdaElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nSize;
    else
        ar >> m_nSize;
}

void CXdaElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlIntProperty(writer, "Size", m_nSize);
    WriteXmlObjectEnd(writer);
}

int CXdaElement::ReadXml(CXmlNode& node) {
    // GetXmlWordProperty is given no node, so the properties have to be collected from it first.
    CollectXmlProperties(node);
    GetXmlWordProperty("Size", &m_nSize, PROPID_XDA_SIZE);
    return 1;
}

void CXdaElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    // A source of another type gives null here: the common part is still copied and the size stays
    // as it was.
    if (const auto* pSource = DynamicDowncast<CXdaElement>(&source))
        m_nSize = pSource->m_nSize;
}

BOOL CXdaElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CXdaElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_nSize == pOther->m_nSize ? TRUE : FALSE;
}

void CXdaElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    WriteConfigNumber(out, "Size", PROPID_XDA_SIZE, m_nSize, *this);
}

BOOL CXdaElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    if (!CGenericElement::ValidateEdit(grid, rowId, text))
        return FALSE;
    // The size is stored unsigned in 16 bits: the check is that of its field.
    return rowId == PROPID_XDA_SIZE ? ValidateValue(text, "ushort") : TRUE;
}

void CXdaElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(138);
    grid.AddInt(PROPID_XDA_SIZE, "Size", m_nSize, PROP_TEXT);
}

BOOL CXdaElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    // A local takes the value, so a refused one leaves m_nSize unchanged.
    unsigned short size = 0;
    if (!grid.GetUShort(PROPID_XDA_SIZE, size)) {
        if (pFailedId != nullptr)
            *pFailedId = static_cast<int>(PROPID_XDA_SIZE);
        return FALSE;
    }
    m_nSize = size;
    return TRUE;
}
