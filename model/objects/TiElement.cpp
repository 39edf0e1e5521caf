/*
 * Extends the counter with one text, the clock, and otherwise leans on CCntElement for storing,
 * copying, comparing and editing. Most methods run the counter's version first and then handle
 * m_strClock, so the clock follows the counter's data. The two XML methods instead put the
 * counter's parts together themselves.
 */
#include "model/objects/TiElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectOptions.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CTiElement, CCntElement, 0)
IMPLEMENT_STORABLE_CLASS(CTiDict, CGenericDict, 0)

CTiDict::CTiDict() : CTypedDict("Ti", &g_CntStates) {}

void CTiElement::Serialize(CArchive& ar) {
    // The counter's record comes first in both directions; the clock is read from right behind it.
    CCntElement::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strClock;
    else
        ar >> m_strClock;
}

void CTiElement::WriteXml(CXMLWriter& writer) {
    // The clock has to stand between the object's head and end, so the counter's constant is
    // written through its own helper here.
    WriteXmlObjectHead(writer);
    WriteXmlConst(writer);
    WriteXmlTextProperty(writer, "Clock", m_strClock);
    WriteXmlObjectEnd(writer);
}

int CTiElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    ReadXmlConst();
    GetXmlTextProperty("Clock", m_strClock);
    return 1;
}

void CTiElement::CopyProperties(const CGenericElement& source) {
    CCntElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CTiElement>(&source))
        m_strClock = pSource->m_strClock;
}

BOOL CTiElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CTiElement>(&other);
    return pOther != nullptr && CCntElement::IsSame(other) && m_strClock == pOther->m_strClock ? TRUE : FALSE;
}

void CTiElement::WriteConfig(CTextOutput& out) {
    CCntElement::WriteConfig(out);
    WriteConfigText(out, "Clock", PROPID_TI_CLOCK, m_strClock, *this, 0);
}

void CTiElement::FillPropertyGrid(CPropCtrl& grid) {
    CCntElement::FillPropertyGrid(grid);
    // Set after the base class has filled the grid, so that the timer's help id is the one that
    // stays.
    grid.SetHelpId(129);
    AddOptionRow(grid, PROPID_TI_CLOCK, "Clock", m_strClock, PROP_CHOICE, ClockOptions());
}

BOOL CTiElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CCntElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    TakeRowText(grid, PROPID_TI_CLOCK, m_strClock);
    return TRUE;
}
