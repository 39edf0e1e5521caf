/*
 * Builds the table that maps an object type code to the descriptor of its values, and answers
 * lookups by code, by name and by display position. The constructor creates the descriptors, which
 * the table owns; callers get plain pointers that last as long as the table. The free functions at
 * the end ask the global table for a type's kind bits.
 */
#include "model/types/DictTypes.h"

#include "model/support/TextHelpers.h"
#include "model/types/ValueStrings.h"

namespace {
constexpr BYTE kIn = VALUE_KIND_INPUT;
constexpr BYTE kOut = VALUE_KIND_OUTPUT;
constexpr BYTE kInOut = VALUE_KIND_INPUT | VALUE_KIND_OUTPUT;

std::unique_ptr<CValueName> Plain(const char* name, int minIn, int maxIn, int minOut, int maxOut, BYTE kind) {
    return std::make_unique<CValueName>(name, minIn, maxIn, minOut, maxOut, kind);
}
} // namespace

// A descriptor's position in m_types is its type code, so the push_back calls must follow the
// TYPE_ constants: the fourteenth, CStr, lands at index 13, TYPE_STR. The display orders are
// separate lists of codes; both put 13 last and leave out 2 and 16.
CDictTypes::CDictTypes()
    : m_idTypeOrder{0, 1, 20, 21, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 13},
      m_unitTypeOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 13},
      m_cmdClear(std::make_unique<CCmdClear>()) {
    m_types.reserve(kMaxType + 1);
    m_types.push_back(Plain("NOTYPE", 0, 0, 0, 0, kInOut));
    m_types.push_back(Plain("VFSM", 0, 256, 0, 0, kIn));
    // A minimum of 1 with a maximum of 0 makes the input range empty.
    m_types.push_back(Plain("CMD", 1, 0, 1, 256, kOut));
    m_types.push_back(std::make_unique<CTimer>());
    m_types.push_back(std::make_unique<CAlarm>());
    m_types.push_back(std::make_unique<CDigitalIn>());
    m_types.push_back(std::make_unique<CDigitalOut>());
    m_types.push_back(std::make_unique<CNo>());
    m_types.push_back(std::make_unique<CNi>());
    m_types.push_back(std::make_unique<CSwip>());
    m_types.push_back(Plain("XDA", 0, 65535, 0, 65535, kInOut));
    m_types.push_back(std::make_unique<CPar>());
    m_types.push_back(Plain("OFUN", 0, 32767, 0, 32767, kInOut));
    m_types.push_back(std::make_unique<CStr>());
    m_types.push_back(std::make_unique<CCnt>());
    m_types.push_back(std::make_unique<CDat>());
    m_types.push_back(Plain("FUT", 0, 100, 0, 32767, kInOut));
    m_types.push_back(std::make_unique<CEcnt>());
    m_types.push_back(std::make_unique<CUdc>());
    m_types.push_back(std::make_unique<CTab>());
    m_types.push_back(Plain("CMD-IN", 1, 256, 1, 0, kInOut));
    m_types.push_back(Plain("CMD-OUT", 1, 0, 1, 256, kOut));
}

CDictTypes::~CDictTypes() = default;

CValueName* CDictTypes::GetType(WORD typeCode) const {
    // Code 30, for example, yields the NOTYPE descriptor, so the result is not null for any code.
    return m_types[typeCode <= kMaxType ? typeCode : 0].get();
}

std::string CDictTypes::GetTypeName(WORD typeCode) const {
    return GetType(typeCode)->GetTypeName();
}

int CDictTypes::FindType(const std::string& text) const {
    // Test for -1 before narrowing the result to WORD: it would become 65535, which GetType turns
    // into NOTYPE.
    for (std::size_t code = 0; code < m_types.size(); ++code) {
        if (EqualsNoCase(m_types[code]->GetTypeName(), text))
            return static_cast<int>(code);
    }
    return -1;
}

WORD CDictTypes::GetIdTypeListPos(WORD typeCode) const {
    for (WORD i = 0; i < m_idTypeOrder.size(); ++i) {
        if (m_idTypeOrder[i] == typeCode)
            return i;
    }
    // The same result as for code 0, the first entry, so 0 alone does not show that the code is
    // listed.
    return 0;
}

WORD CDictTypes::GetUnitTypeListPos(WORD typeCode) const {
    for (WORD i = 0; i < m_unitTypeOrder.size(); ++i) {
        if (m_unitTypeOrder[i] == typeCode)
            return i;
    }
    // Also the position of code 1; codes 0, 16, 20 and 21 are not in this order and end here.
    return 0;
}

bool IsKnownObjectType(WORD typeCode) {
    return typeCode <= CDictTypes::kMaxType;
}

bool IsInputObjectType(WORD typeCode) {
    return g_DictTypes.GetType(typeCode)->IsInput();
}

bool IsOutputObjectType(WORD typeCode) {
    return g_DictTypes.GetType(typeCode)->IsOutput();
}
