/*
 * Keeps a parameter's data in step across its archive, XML, configuration and property-grid forms.
 * The format text steers most of it: HasTextFormat picks whether the initial value travels as
 * m_strInitText or as m_fInitValue, so every reader sets m_strFormat before it touches the initial
 * value. In the grid, ApplyEdit takes a new format at once so that ValidateEdit checks against it,
 * and ReadBackEdits later moves the rows into the fields.
 */
#include "model/objects/ParElement.h"

#include "model/ModelStrings.h"
#include "model/objects/ConfigText.h"
#include "model/objects/ObjectOptions.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "model/support/ParseNumber.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"
#include "platform/core/UiServices.h"

// The project's table creates the dictionary of type id 11 by looking up the class name "CParDict"
// at run time. If that name is not registered, NewDict falls back to a plain CGenericDict of type
// "Par".
IMPLEMENT_STORABLE_CLASS(CParElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CParDict, CGenericDict, 0)

CParDict::CParDict() : CTypedDict("Par", &g_ParStates) {}

bool CParElement::HasTextFormat() const {
    return IsTextFormat(m_strFormat);
}

// The stream holds one initial value, either a text or a float, and no mark telling which. The
// loader has to work it out from the format read just before, so the field order and the
// HasTextFormat test must match on both sides. The limits are stored for every format, unlike in
// the XML and the configuration text.
void CParElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strCategory << m_strFormat << m_strUnit << m_fLimitLow << m_fLimitHigh;
        if (HasTextFormat())
            ar << m_strInitText;
        else
            ar << m_fInitValue;
        return;
    }
    ar >> m_strCategory >> m_strFormat >> m_strUnit >> m_fLimitLow >> m_fLimitHigh;
    // This must come before the HasTextFormat test, which is made on the replaced name and decides
    // which type is extracted next.
    m_strFormat = ReplaceLegacyFormat(m_strFormat);
    if (HasTextFormat()) {
        ar >> m_strInitText;
        // The kind of initial value that was not in the stream is reset, so an object loaded over
        // old contents keeps no stale value.
        m_fInitValue = 0.0f;
    } else {
        ar >> m_fInitValue;
        m_strInitText.clear();
    }
}

void CParElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlTextProperty(writer, "Category", m_strCategory);
    WriteXmlTextProperty(writer, "Format", m_strFormat);
    WriteXmlTextProperty(writer, "Unit", UnitOutText(m_strUnit));
    if (HasTextFormat()) {
        WriteXmlTextProperty(writer, "InitValue", m_strInitText);
    } else {
        WriteXmlFloatProperty(writer, "LimitLow", m_fLimitLow);
        WriteXmlFloatProperty(writer, "LimitHigh", m_fLimitHigh);
        WriteXmlFloatProperty(writer, "InitValue", m_fInitValue);
    }
    WriteXmlObjectEnd(writer);
}

// The format has to be fetched first, because it decides which of the remaining properties are
// looked up. For a text format the limits and the float value are left as they are, as WriteXml
// writes none of them in that case.
int CParElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    GetXmlTextProperty("Category", m_strCategory);
    GetXmlTextProperty("Format", m_strFormat);
    // The unit goes through UnitFromXml because WriteXml puts out UnitOutText(m_strUnit), not the
    // field itself.
    std::string unit;
    GetXmlTextProperty("Unit", unit);
    m_strUnit = UnitFromXml(unit);
    if (HasTextFormat()) {
        GetXmlTextProperty("InitValue", m_strInitText);
    } else {
        GetXmlFloatProperty("LimitLow", &m_fLimitLow);
        GetXmlFloatProperty("LimitHigh", &m_fLimitHigh);
        GetXmlFloatProperty("InitValue", &m_fInitValue);
    }
    return 1;
}

// Both initial values are copied whatever the format is, so the copy can switch formats and still
// show what the source would show. A source of another class passes on only the base properties.
void CParElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CParElement>(&source)) {
        m_strCategory = pSource->m_strCategory;
        m_strFormat = pSource->m_strFormat;
        m_strUnit = pSource->m_strUnit;
        m_fLimitLow = pSource->m_fLimitLow;
        m_fLimitHigh = pSource->m_fLimitHigh;
        m_fInitValue = pSource->m_fInitValue;
        m_strInitText = pSource->m_strInitText;
    }
}

// Only what the format makes relevant is compared. Two parameters with the same text format and
// text are the same even if their limits or float values differ, while for other formats the three
// floats must match exactly.
BOOL CParElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CParElement>(&other);
    if (pOther == nullptr || !CGenericElement::IsSame(other) || m_strCategory != pOther->m_strCategory ||
        m_strUnit != pOther->m_strUnit || m_strFormat != pOther->m_strFormat)
        return FALSE;
    if (HasTextFormat())
        return m_strInitText == pOther->m_strInitText ? TRUE : FALSE;
    return m_fLimitLow == pOther->m_fLimitLow && m_fLimitHigh == pOther->m_fLimitHigh &&
                   m_fInitValue == pOther->m_fInitValue
               ? TRUE
               : FALSE;
}

void CParElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    WriteConfigText(out, "Cat", PROPID_PAR_CATEGORY, m_strCategory, *this, 0);
    WriteConfigText(out, "Format", PROPID_PAR_FORMAT, ConfigFormatName(m_strFormat), *this, 0);
    WriteConfigText(out, "Unit", PROPID_PAR_UNIT, UnitOutText(m_strUnit), *this, 0);
    // Either branch writes "InitValue" under the same property id, and the limits appear only for
    // formats that are not text formats.
    if (HasTextFormat()) {
        WriteConfigOptionalText(out, "InitValue", PROPID_PAR_INIT_VALUE, m_strInitText, *this);
    } else {
        WriteConfigFloat(out, "LimitLow", PROPID_PAR_LIMIT_LOW, m_fLimitLow, *this, 0.0f);
        WriteConfigFloat(out, "LimitHigh", PROPID_PAR_LIMIT_HIGH, m_fLimitHigh, *this, 0.0f);
        WriteConfigFloat(out, "InitValue", PROPID_PAR_INIT_VALUE, m_fInitValue, *this, 0.0f);
    }
}

// Limits are checked as floats whatever the format is. The initial value is checked against
// m_strFormat, which ApplyEdit keeps at the format now chosen in the grid; with no format chosen
// the base class decides.
BOOL CParElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    if (rowId == PROPID_PAR_LIMIT_LOW || rowId == PROPID_PAR_LIMIT_HIGH)
        return ValidateValue(text, "float");
    if (rowId == PROPID_PAR_INIT_VALUE && !m_strFormat.empty())
        return ValidateValue(text, m_strFormat);
    return CGenericElement::ValidateEdit(grid, rowId, text);
}

// The initial value as the grid shows it: the float as the grid formats floats, or the text.
std::string CParElement::InitialValueText() const {
    // Without a format there is nothing to tell which value counts, so a non-empty text wins and
    // otherwise the float is shown.
    const bool showText = m_strFormat.empty() ? !m_strInitText.empty() : HasTextFormat();
    return showText ? m_strInitText : FormatGeneral(m_fInitValue);
}

void CParElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(102);
    AddOptionRow(grid, PROPID_PAR_CATEGORY, "Category", m_strCategory, PROP_CHOICE_EDIT,
                 ParameterCategories());
    AddOptionRow(grid, PROPID_PAR_FORMAT, "Format", m_strFormat, PROP_CHOICE, ParameterFormats());
    AddOptionRow(grid, PROPID_PAR_UNIT, "Unit", m_strUnit, PROP_CHOICE_EDIT, UnitOptions());
    const bool noLimits = m_strFormat == "string";
    DisableRow(grid.AddFloat(PROPID_PAR_LIMIT_LOW, "Low Limit Value", m_fLimitLow, PROP_TEXT), noLimits);
    DisableRow(grid.AddFloat(PROPID_PAR_LIMIT_HIGH, "High Limit Value", m_fLimitHigh, PROP_TEXT), noLimits);
    grid.AddProp(PROPID_PAR_INIT_VALUE, "Initial Value", InitialValueText(), PROP_TEXT);
}

BOOL CParElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) {
    if (rowId != PROPID_PAR_FORMAT)
        return CGenericElement::ApplyEdit(grid, rowId, newText);
    // The initial value is checked against the format chosen now.
    m_strFormat = newText;
    // The limit rows follow the new format right away, as FillPropertyGrid sets them up when the
    // grid is first filled.
    const BOOL limits = EqualsNoCase(newText, "string") ? FALSE : TRUE;
    grid.EnableProp(PROPID_PAR_LIMIT_LOW, limits);
    grid.EnableProp(PROPID_PAR_LIMIT_HIGH, limits);
    return TRUE;
}

// Reads the initial value row by the current m_strFormat: as plain text for "string" or no format,
// through ReadCharRow for "char" and "uchar", and as a number for the rest. Only the field that
// belongs to the format is written; the other one keeps its old value.
BOOL CParElement::ReadInitialValue(CPropCtrl& grid, int* pFailedId) {
    if (m_strFormat == "string" || m_strFormat.empty()) {
        ReadTextRow(grid, PROPID_PAR_INIT_VALUE, &m_strInitText, pFailedId);
        return TRUE;
    }
    if (m_strFormat == "char" || m_strFormat == "uchar")
        return ReadCharRow(grid, PROPID_PAR_INIT_VALUE, &m_strInitText, pFailedId);
    std::string text;
    grid.GetText(PROPID_PAR_INIT_VALUE, text);
    float value = 0.0f;
    BOOL ok = ValidateValue(text, m_strFormat);
    // A format without a rule of its own accepts any text, but the value is kept as a float.
    if (ok && !ParseFloat(text, &value)) {
        // Reached when ValidateValue has no objection but the text is no number. With "abc", for
        // example, ok turns FALSE, *pFailedId becomes 111 and m_fInitValue stays as it was.
        Ui().MessageBox(GetString(IDS_INVALID_FLOAT), MB_OK | MB_ICONSTOP);
        ok = FALSE;
    }
    if (!ok) {
        if (pFailedId != nullptr)
            *pFailedId = static_cast<int>(PROPID_PAR_INIT_VALUE);
        return FALSE;
    }
    m_fInitValue = value;
    return TRUE;
}

// The format must be taken before ReadInitialValue, which chooses its way of reading by
// m_strFormat. A FALSE result does not undo anything: category, format and unit are already
// changed when the initial value or a limit is refused.
BOOL CParElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    TakeRowText(grid, PROPID_PAR_CATEGORY, m_strCategory);
    TakeRowText(grid, PROPID_PAR_FORMAT, m_strFormat);
    TakeRowText(grid, PROPID_PAR_UNIT, m_strUnit);
    if (!ReadInitialValue(grid, pFailedId))
        return FALSE;
    return ReadFloatRow(grid, PROPID_PAR_LIMIT_LOW, &m_fLimitLow, pFailedId) &&
                   ReadFloatRow(grid, PROPID_PAR_LIMIT_HIGH, &m_fLimitHigh, pFailedId)
               ? TRUE
               : FALSE;
}
