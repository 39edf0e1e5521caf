/*
 * Holds an alarm's text and category and carries them through archive, XML, configuration output
 * and property grid. Most overrides run the CGenericElement part first and then add these two
 * fields. Writing the configuration also checks the names used in the text, and its findings go to
 * the project's message list without stopping the output.
 */
#include "model/objects/AlElement.h"

#include "model/ModelStrings.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/objects/ConfigText.h"
#include "model/objects/ObjectRows.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/services/PropCtrl.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CAlElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CAlDict, CGenericDict, 0)

CAlDict::CAlDict() : CTypedDict("Al", &g_AlaStates) {}

// The text comes before the category in the archive, and both directions must keep that order.
void CAlElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strText << m_nCategory;
    else
        ar >> m_strText >> m_nCategory;
}

void CAlElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlIntProperty(writer, "Category", m_nCategory);
    WriteXmlTextProperty(writer, "Text", m_strText);
    WriteXmlObjectEnd(writer);
}

// The properties are collected from the node first, then picked by name; the names must match
// those WriteXml uses.
int CAlElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    GetXmlWordProperty("Category", &m_nCategory, PROPID_AL_CATEGORY);
    GetXmlTextProperty("Text", m_strText);
    return 1;
}

void CAlElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    // A source of another element type passes on only the base properties.
    if (const auto* pSource = DynamicDowncast<CAlElement>(&source)) {
        m_strText = pSource->m_strText;
        m_nCategory = pSource->m_nCategory;
    }
}

BOOL CAlElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CAlElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_strText == pOther->m_strText &&
                   m_nCategory == pOther->m_nCategory
               ? TRUE
               : FALSE;
}

// Splits the text at blanks, semicolons and line breaks and looks up two kinds of token: "%"
// followed by an object name, and string ids starting with "IDS_". Other words pass unchecked.
// Without a project or its message list nothing is checked.
void CAlElement::CheckText() const {
    ICurrentProject* pProject = GetCurrentProject();
    CArrayForPrjMessages* pMessages = pProject != nullptr ? pProject->GetMessages() : nullptr;
    if (pMessages == nullptr)
        return;
    static const char kSeparators[] = " ;\n\r\t";
    std::size_t end = 0;
    while (true) {
        const std::size_t start = m_strText.find_first_not_of(kSeparators, end);
        if (start == std::string::npos)
            break;
        end = m_strText.find_first_of(kSeparators, start);
        // When no separator follows, the length is npos and the token runs to the end. In "%pump;
        // IDS_X" the first token is characters 0 to 4, and the next starts at 7.
        const std::string token = m_strText.substr(start, end == std::string::npos ? end : end - start);
        // Stays 0 when there is nothing to report. A chosen format is filled twice, here with the
        // token and in AddObjectError with the element's name. Unescaped, the "%s" of a token such
        // as "%speed" would be replaced by that name in the second pass.
        UINT formatId = 0;
        if (token[0] == '%') {
            // The lookup gets the name without its "%" and in capitals, so "%pump" is searched as
            // "PUMP".
            if (!pProject->IsValueObjectName(ToUpperAscii(token.substr(1))))
                formatId = IDS_MSG_ALARM_UNKNOWN_OBJECT;
        } else if (EqualsNoCase(token.substr(0, 4), "IDS_")) {
            if (!pProject->IsStringResourceId(ToUpperAscii(token)))
                formatId = IDS_MSG_ALARM_UNKNOWN_STRING;
        }
        // The token is text of the user's: it fills the format as it stands, "%" and all.
        if (formatId != 0)
            pMessages->AddObjectError(*this, FormatTextArgs(GetString(formatId), {EscapePercent(token)}),
                                      PROPID_AL_TEXT);
        if (end == std::string::npos)
            break;
    }
}

void CAlElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    WriteConfigNumber(out, "Cat", PROPID_AL_CATEGORY, m_nCategory, *this);
    // Unknown names are reported, yet the text is still written as it stands.
    CheckText();
    WriteConfigQuotedLine(out, "Text", PROPID_AL_TEXT, m_strText, *this, TRUE);
}

BOOL CAlElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    // The category is stored in 16 bits: the check is that of the field.
    if (rowId == PROPID_AL_CATEGORY)
        return ValidateValue(text, "ushort");
    return CGenericElement::ValidateEdit(grid, rowId, text);
}

void CAlElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(130);
    grid.AddUInt(PROPID_AL_CATEGORY, "Category", m_nCategory, PROP_TEXT);
    grid.AddProp(PROPID_AL_TEXT, "Text", m_strText, PROP_MULTILINE);
}

BOOL CAlElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    // The checks run in order and stop at the first failure, so the text is taken over only when
    // the base rows and the category were accepted.
    if (!CGenericElement::ReadBackEdits(grid, pFailedId) ||
        !ReadUShortRow(grid, PROPID_AL_CATEGORY, &m_nCategory, pFailedId))
        return FALSE;
    TakeRowText(grid, PROPID_AL_TEXT, m_strText);
    return TRUE;
}
