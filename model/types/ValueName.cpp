/*
 * Converts values to text and back, as numbers in the base class and through name tables in
 * CValueString. Reading reports failure by a result just outside the range, so callers compare it
 * with the limits. Negated inputs come back as negative numbers. Writing takes a WORD and checks
 * the upper limit only.
 */
#include "model/types/ValueName.h"

#include "model/support/ParseNumber.h"

IMPLEMENT_RUNTIME_CLASS(CValueName, CObject)
IMPLEMENT_RUNTIME_CLASS(CValueString, CValueName)

namespace {

// A leading "~" marks a negated input name.
bool StripNegation(std::string& text) {
    if (!text.empty() && text[0] == '~') {
        text.erase(0, 1);
        return true;
    }
    return false;
}

// The leading number as a 16-bit unsigned value, as the stored value fields hold it.
int LeadingWord(const std::string& text) {
    // Wraps modulo 65536, so the result is never negative: a leading 65537 becomes 1 and -1
    // becomes 65535.
    return static_cast<WORD>(static_cast<unsigned>(ReadLeadingInt(text)));
}

} // namespace

CValueName::CValueName(std::string typeName, int minIn, int maxIn, int minOut, int maxOut, BYTE kind)
    : m_bPlainNumbers(1), m_nMaxIn(maxIn), m_nMaxOut(maxOut), m_strTypeName(std::move(typeName)),
      m_nKind(kind), m_nMinIn(minIn), m_nMinOut(minOut) {}

// The minimums start at 1 because entry 0 is the "none" placeholder; a subclass that uses 0 as a
// value lowers them in its constructor.
CValueName::CValueName(std::string typeName, int maxIn, int maxOut, BYTE kind)
    : m_bPlainNumbers(0), m_nMaxIn(maxIn), m_nMaxOut(maxOut), m_strTypeName(std::move(typeName)),
      m_nKind(kind), m_nMinIn(1), m_nMinOut(1) {}

int CValueName::InputValueFromText(const std::string& text) {
    std::string rest = text;
    bool negated = StripNegation(rest);
    int v = LeadingWord(rest);
    if (v > m_nMaxIn)
        return m_nMaxIn + 1;
    if (v < m_nMinIn)
        return m_nMinIn - 1;
    // The extra 1 keeps a negated zero apart from zero: "~0" gives -1 and "~5" gives -6. The range
    // is checked before this, so a negated number out of range gives the same result as a plain
    // one.
    return negated ? -(v + 1) : v;
}

std::string CValueName::InputValueToText(WORD value) {
    return value > m_nMaxIn ? std::string(kValueErrorText) : std::to_string(value);
}

int CValueName::OutputValueFromText(const std::string& text) {
    int v = LeadingWord(text);
    if (v > m_nMaxOut)
        return m_nMaxOut + 1;
    if (v < m_nMinOut)
        return m_nMinOut - 1;
    return v;
}

std::string CValueName::OutputValueToText(WORD value) {
    return value > m_nMaxOut ? std::string(kValueErrorText) : std::to_string(value);
}

// One entry more than the maximum, so that the maximum itself is a valid index. Neither maximum
// may be negative, as entry 0 is written below.
CValueString::CValueString(std::string typeName, int maxIn, int maxOut, BYTE kind)
    : CValueName(std::move(typeName), maxIn, maxOut, kind), m_inputNames(static_cast<std::size_t>(maxIn) + 1),
      m_outputNames(static_cast<std::size_t>(maxOut) + 1) {
    m_inputNames[0] = "none";
    m_outputNames[0] = "none";
}

void CValueString::SetInputNames(std::initializer_list<const char*> names, int first) {
    std::size_t i = static_cast<std::size_t>(first);
    for (const char* name : names) {
        // Names past the end of the table are dropped, so the maximum given to the constructor
        // must cover the list.
        if (i < m_inputNames.size())
            m_inputNames[i] = name;
        ++i;
    }
}

void CValueString::SetOutputNames(std::initializer_list<const char*> names, int first) {
    std::size_t i = static_cast<std::size_t>(first);
    for (const char* name : names) {
        if (i < m_outputNames.size())
            m_outputNames[i] = name;
        ++i;
    }
}

int CValueString::InputValueFromText(const std::string& text) {
    std::string rest = text;
    bool negated = StripNegation(rest);
    // Starting at the minimum keeps "none" from being read as a value when the minimum is 1. For
    // TI, "RUN" gives 3, "~RUN" gives -4 and "run" gives 6.
    for (int i = m_nMinIn; i <= m_nMaxIn; ++i) {
        if (i >= 0 && m_inputNames[static_cast<std::size_t>(i)] == rest)
            return negated ? -(i + 1) : i;
    }
    return m_nMaxIn + 1;
}

std::string CValueString::InputValueToText(WORD value) {
    // The limit guards the index, so a subclass may lower m_nMaxIn but not raise it above the
    // table's size. An unnamed entry gives an empty string.
    return value <= m_nMaxIn ? m_inputNames[value] : std::string(kValueEmptyText);
}

// No "~" is stripped here, so a negated output name matches only if it is stored that way.
int CValueString::OutputValueFromText(const std::string& text) {
    for (int i = m_nMinOut; i <= m_nMaxOut; ++i) {
        if (i >= 0 && m_outputNames[static_cast<std::size_t>(i)] == text)
            return i;
    }
    return m_nMaxOut + 1;
}

std::string CValueString::OutputValueToText(WORD value) {
    return value <= m_nMaxOut ? m_outputNames[value] : std::string(kValueEmptyText);
}
