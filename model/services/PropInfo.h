#pragma once
// One row of the property grid, as the object classes fill and read it; the grid that shows it
// lives in the GUI.

#include "platform/core/Types.h"

#include <string>
#include <vector>

// Row types.
enum : int {
    PROP_CHOICE = 1,      // choice from the list only
    PROP_CHOICE_EDIT = 2, // choice or free text
    PROP_TEXT = 4,        // plain text
    PROP_LIST = 8,        // list row whose button calls the element's EditExtra
    PROP_HEADER = 16,     // bold read-only header
    PROP_MULTILINE = 32,  // multi-line text kept with escaped line breaks, edited with a button
    PROP_READONLY = 64,   // read-only, highlighted
};

// A value: its text and its integer (-1 when not set).
struct CPropValue {
    std::string text;
    int data = -1;
    CPropValue() = default;
    CPropValue(std::string t, int d) : text(std::move(t)), data(d) {}
    friend bool operator==(const CPropValue&, const CPropValue&) = default;
};

class CPropInfo {
public:
    CPropInfo(UINT id, std::string name, std::string text, int rowType)
        : m_nId(id), m_strName(std::move(name)), m_value(std::move(text), -1), m_nType(rowType) {}

    void AddChoice(const std::string& text, int data) { m_choices.emplace_back(text, data); }
    void AddRow(const std::string& text, int data) { m_rows.emplace_back(text, data); }
    void ClearChoices() { m_choices.clear(); }
    // By text, byte for byte; equal texts keep their order.
    void SortChoices();
    void SetValueData(int data) { m_value.data = data; }
    // The first choice whose text equals the value text ignoring case, -1 for none.
    void SelectChoiceByText();
    // The first choice from index `from` whose text equals the text ignoring case, or -1.
    int FindChoice(const std::string& text, int from = 0) const;

    UINT m_nId;
    std::string m_strName;
    CPropValue m_value;
    int m_nType;
    std::vector<CPropValue> m_choices;
    std::vector<CPropValue> m_rows; // list entries
    BOOL m_bNumbered = FALSE;       // list entries shown with "[ %d ] " before each
    BOOL m_bNumeric = FALSE;        // the in-place editor takes digits only
    int m_nChoiceIndex = 0;         // the current value's choice, -1 for none
    int m_nTextLimit = 0;           // characters of the in-place editor; 0: its default
    BOOL m_bDisabled = FALSE;
    BOOL m_bIndent = FALSE;
    DWORD m_dwEditorFlags = 0; // copied into the in-place editor when it opens
};
