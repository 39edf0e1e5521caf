#pragma once
// An input object with one of its values, as event counters and up/down counters hold them. The
// value is an index into the value names of the input's type (0xFFFF: none); for inputs with plain
// values the index is the number itself.

#include "model/messages/ObjRef.h"
#include "platform/core/Types.h"

#include <string>

class CGenericElement;
class CPropCtrl;

struct CInputValue {
    static constexpr WORD kNone = 0xFFFF;

    CObjRef m_input;
    WORD m_nValue = kNone;

    // The input object in the current project; null when the reference names none.
    CGenericElement* Input() const;
    // The input's value for the stored index; 0xFFFF without an input.
    WORD OutValue() const;
    // The id the value row and its messages carry: the number id for an input with plain values.
    UINT ValueRowId(UINT choiceId, UINT numberId) const;
    // The value from its number as XML holds it; none when no number was read.
    void SetValueFromNumber(BOOL present, WORD number);

    // The input row and the value row after it.
    void AddRows(CGenericElement& element, CPropCtrl& grid, UINT inputId, const std::string& inputName,
                 UINT choiceId, UINT numberId, const std::string& valueName) const;
    // Another input was chosen: the value is cleared and its row follows the new input's type.
    void ApplyInput(CGenericElement& element, CPropCtrl& grid, UINT inputId, UINT choiceId, UINT numberId);
    // The input, then its value; FALSE with the failed row id (the number id for a bad value).
    BOOL ReadRows(CGenericElement& element, CPropCtrl& grid, UINT inputId, UINT choiceId, UINT numberId,
                  int* pFailedId);
    void DropInput(const CObjRef& ref) {
        if (m_input == ref)
            m_input.SetNull();
    }
    friend bool operator==(const CInputValue&, const CInputValue&) = default;
};
