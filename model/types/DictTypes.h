#pragma once
// The object type table: one value-name descriptor per type code 0 to 21, the descriptor of the
// values of a machine's own command object, and the two display orders of the types. There is one
// table, g_DictTypes, built before anything else runs and never changed afterwards.

#include "model/types/ValueName.h"
#include "platform/core/Types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// Object type codes.
enum : WORD {
    TYPE_NOTYPE = 0,
    TYPE_VFSM = 1,
    TYPE_CMD = 2,
    TYPE_TI = 3,
    TYPE_AL = 4,
    TYPE_DI = 5,
    TYPE_DO = 6,
    TYPE_NO = 7,
    TYPE_NI = 8,
    TYPE_SWIP = 9,
    TYPE_XDA = 10,
    TYPE_PAR = 11,
    TYPE_OFUN = 12,
    TYPE_STR = 13,
    TYPE_CNT = 14,
    TYPE_DAT = 15,
    TYPE_FUT = 16,
    TYPE_ECNT = 17,
    TYPE_UDC = 18,
    TYPE_TAB = 19,
    TYPE_CMD_IN = 20,
    TYPE_CMD_OUT = 21,
};

class CDictTypes {
public:
    static constexpr WORD kMaxType = 21;
    static constexpr WORD kIdTypeOrderLast = 19;
    static constexpr WORD kUnitTypeOrderLast = 17;

    CDictTypes();
    ~CDictTypes();
    CDictTypes(const CDictTypes&) = delete;
    CDictTypes& operator=(const CDictTypes&) = delete;

    // The descriptor of the code; codes above 21 give the descriptor of code 0.
    CValueName* GetType(WORD typeCode) const;
    std::string GetTypeName(WORD typeCode) const;
    // The code whose name equals the text ignoring case, or -1.
    int FindType(const std::string& text) const;
    // Position in the object-type order (0 to 19), or 0 when the code is not in it.
    WORD GetIdTypeListPos(WORD typeCode) const;
    // Position in the unit-type order (0 to 17), or 0 when the code is not in it.
    WORD GetUnitTypeListPos(WORD typeCode) const;
    CValueName* GetCmdClearValues() const { return m_cmdClear.get(); }

    WORD GetMaxType() const { return kMaxType; }
    const std::array<WORD, 20>& GetIdTypeOrder() const { return m_idTypeOrder; }
    const std::array<WORD, 18>& GetUnitTypeOrder() const { return m_unitTypeOrder; }

private:
    std::vector<std::unique_ptr<CValueName>> m_types; // indexed by type code
    std::array<WORD, 20> m_idTypeOrder;
    std::array<WORD, 18> m_unitTypeOrder;
    std::unique_ptr<CValueName> m_cmdClear;
};

// Inline so that it is built before any other static object that includes this header.
inline CDictTypes g_DictTypes;

// The code is at most 21 and has a descriptor.
bool IsKnownObjectType(WORD typeCode);
// Codes above 21 use descriptor 0, so they count as both.
bool IsInputObjectType(WORD typeCode);
bool IsOutputObjectType(WORD typeCode);
