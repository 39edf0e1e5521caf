// The element base in the property grid: its rows, the name check and change, the read-back of
// edited rows and the format checks of typed values.
#include "model/ModelStrings.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/services/CurrentProject.h"
#include "model/services/PropCtrl.h"
#include "model/support/ParseNumber.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/UiServices.h"

namespace {
// Registers the model strings before the lookup, since GetString is called right after it. Returns
// FALSE in every case, so a check can show its message and fail in one return statement.
BOOL Refuse(UINT stringId, UINT style = MB_OK | MB_ICONSTOP) {
    RegisterModelStrings();
    Ui().MessageBox(GetString(stringId), style);
    return FALSE;
}

// A row reader's failure: the message, the row id handed back.
BOOL FailRow(UINT stringId, UINT rowId, int* pFailedId) {
    // The id is optional: ReadValueRow passes null here and leaves it to its caller to name the
    // row.
    if (pFailedId != nullptr)
        *pFailedId = static_cast<int>(rowId);
    return Refuse(stringId);
}

} // namespace

// Clears the grid first, so a derived type calls this before it adds rows of its own; rows added
// earlier would be lost.
void CGenericElement::FillPropertyGrid(CPropCtrl& grid) {
    grid.Clear();
    grid.AddProp(PROPID_GROUP, "Type", GetTypeRowText(), PROP_READONLY);
    grid.AddProp(PROPID_NAME, "Name", GetName(), PROP_TEXT);
    grid.AddProp(PROPID_GROUP, "Description", "", PROP_HEADER);
    grid.AddProp(PROPID_DESCRIPTION, "Text", m_strDescription, PROP_MULTILINE)->m_bIndent = TRUE;
    grid.AddProp(PROPID_LINK, "Link", m_strLink, PROP_MULTILINE)->m_bIndent = TRUE;
}

// Checks only the name row; every other row id passes, so derived types test their own rows first
// and hand the rest down. The text is taken by reference because the trimmed name goes back to the
// caller.
BOOL CGenericElement::ValidateEdit(CPropCtrl&, UINT rowId, std::string& text) {
    if (rowId != PROPID_NAME)
        return TRUE;
    // Trimming comes before both tests: a name of three blanks counts as empty, and the current
    // name with a blank after it counts as unchanged.
    text = TrimBlanks(text);
    if (text.empty())
        return Refuse(IDS_OBJECT_NAME_EMPTY);
    // The object's own name is not taken: typing it again changes nothing.
    if (text == GetName())
        return TRUE;
    // Without a current project there are no other names to compare with, so the name is accepted.
    ICurrentProject* project = GetCurrentPrjDoc();
    if (project != nullptr && project->IsObjectNameUsed(text))
        return Refuse(IDS_OBJECT_NAME_USED, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

// Takes the name from the grid row and not from the text argument, and returns FALSE when the row
// yields none. Other rows are left for ReadBackEdits.
BOOL CGenericElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string&) {
    if (rowId != PROPID_NAME)
        return TRUE;
    std::string name;
    if (!grid.GetText(PROPID_NAME, name))
        return FALSE;
    // The views are told only when the name really differs, and after SetName, so they redraw with
    // the new name.
    if (name != GetName()) {
        SetName(name);
        if (ICurrentProject* project = GetCurrentPrjDoc())
            project->UpdateAllViews(HINT_PRJ_OBJECT_CHANGED, this);
    }
    return TRUE;
}

// Handles the two text rows and cannot fail here; the name is not read because ApplyEdit has
// already stored it. Overrides that read further rows report a bad one through the id.
BOOL CGenericElement::ReadBackEdits(CPropCtrl& grid, int*) {
    grid.GetText(PROPID_DESCRIPTION, m_strDescription);
    grid.GetText(PROPID_LINK, m_strLink);
    return TRUE;
}

BOOL CGenericElement::EditExtra(CPropCtrl&, UINT) {
    return TRUE;
}

// Checks typed text against a format name without keeping the parsed value; the row readers parse
// again when edits are read back. A failed check has already shown its message, so callers only
// pass the FALSE on.
BOOL CGenericElement::ValidateValue(const std::string& text, const std::string& formatName) {
    // The format name is compared in lower case, so "Float" and "float" get the same check.
    const std::string format = ToLowerAscii(formatName);
    if (format == "char" || format == "uchar") {
        // Empty text passes as a character; only two or more are refused.
        if (text.size() > 1)
            return Refuse(IDS_ONE_CHARACTER_ONLY, MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
    }
    if (format == "float" || format == "pfloat") {
        float value = 0;
        if (!ParseFloat(text, &value))
            return Refuse(IDS_INVALID_FLOAT);
        // Written as a negated comparison so that zero, negative numbers and a NaN are all
        // refused.
        if (format == "pfloat" && !(value > 0))
            return Refuse(IDS_MUST_BE_POSITIVE_FLOAT);
        return TRUE;
    }
    if (format == "int" || format == "long") {
        int value = 0;
        return ParseInt(text, &value) ? TRUE : Refuse(IDS_INVALID_INT);
    }
    if (format == "uint" || format == "ulong") {
        unsigned value = 0;
        return ParseUInt(text, &value) ? TRUE : Refuse(IDS_INVALID_UINT);
    }
    if (format == "ushort") {
        unsigned short value = 0;
        return ParseUShort(text, &value) ? TRUE : Refuse(IDS_INVALID_USHORT);
    }
    if (format == "short") {
        short value = 0;
        return ParseShort(text, &value) ? TRUE : Refuse(IDS_INVALID_SHORT);
    }
    return TRUE; // "string" and every name the checks do not know
}

// Unlike the "ushort" format above, empty text passes before the parser is asked, so a number can
// be left blank.
BOOL CGenericElement::ValidateUShortText(const std::string& text) {
    unsigned short value = 0;
    if (text.empty() || ParseUShort(text, &value))
        return TRUE;
    return Refuse(IDS_INVALID_USHORT);
}

// --- row readers ---

BOOL CGenericElement::ReadRefRow(CPropCtrl& grid, UINT rowId, CObjRef* pRef, int* pFailedId) {
    // If the row holds -1, the cast below turns it into 0xFFFFFFFF, the same bits
    // CInputValue::ApplyInput stores for an input without a choice.
    int value = -1;
    if (!grid.GetChoice(rowId, value))
        return FailRow(IDS_INVALID_ELEMENT, rowId, pFailedId);
    pRef->SetValue(static_cast<DWORD>(value));
    return TRUE;
}

BOOL CGenericElement::ReadTextRow(CPropCtrl& grid, UINT rowId, std::string* pText, int*) {
    return grid.GetText(rowId, *pText);
}

BOOL CGenericElement::ReadFloatRow(CPropCtrl& grid, UINT rowId, float* pValue, int* pFailedId) {
    return grid.GetFloat(rowId, *pValue) ? TRUE : FailRow(IDS_INVALID_FLOAT, rowId, pFailedId);
}

BOOL CGenericElement::ReadUIntRow(CPropCtrl& grid, UINT rowId, unsigned* pValue, int* pFailedId) {
    return grid.GetUInt(rowId, *pValue) ? TRUE : FailRow(IDS_INVALID_UINT, rowId, pFailedId);
}

BOOL CGenericElement::ReadIntRow(CPropCtrl& grid, UINT rowId, int* pValue, int* pFailedId) {
    return grid.GetInt(rowId, *pValue) ? TRUE : FailRow(IDS_INVALID_INT, rowId, pFailedId);
}

BOOL CGenericElement::ReadUShortRow(CPropCtrl& grid, UINT rowId, WORD* pValue, int* pFailedId) {
    // Read into a local first, so the caller's value stays as it was when the row is refused.
    unsigned short value = 0;
    if (!grid.GetUShort(rowId, value))
        return FailRow(IDS_INVALID_USHORT, rowId, pFailedId);
    *pValue = value;
    return TRUE;
}

BOOL CGenericElement::ReadShortRow(CPropCtrl& grid, UINT rowId, short* pValue, int* pFailedId) {
    return grid.GetShort(rowId, *pValue) ? TRUE : FailRow(IDS_INVALID_SHORT, rowId, pFailedId);
}

BOOL CGenericElement::ReadBoolRow(CPropCtrl& grid, UINT rowId, DWORD* pFlag, int* pFailedId) {
    BOOL flag = FALSE;
    if (!grid.GetBool(rowId, flag))
        return FailRow(IDS_INVALID_BOOL, rowId, pFailedId);
    *pFlag = flag ? 1 : 0;
    return TRUE;
}

// Stores the text only after the one-character check, so a refused row leaves the caller's string
// unchanged.
BOOL CGenericElement::ReadCharRow(CPropCtrl& grid, UINT rowId, std::string* pText, int* pFailedId) {
    std::string text;
    grid.GetText(rowId, text);
    if (!ValidateValue(text, "char")) {
        // The id is set by hand because ValidateValue has already shown the message; FailRow would
        // show a second one.
        if (pFailedId != nullptr)
            *pFailedId = static_cast<int>(rowId);
        return FALSE;
    }
    *pText = text;
    return TRUE;
}
