#pragma once
// One attribute of a VFSM or unit type, made from one object id of the member file: which objects
// it may be bound to, where the id sits, and what the id's description asks for.

#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <string>

// Attribute type ids beyond the table's slots.
enum : WORD {
    ATTRIB_MACHINE_UNRESOLVED = 1,  // a machine whose type is not resolved yet
    ATTRIB_UNIT_UNRESOLVED = 16,    // a unit whose type is not resolved yet
    ATTRIB_BASED_ON_TEMPLATE = 999, // objects of every VFSM type based on the described template
};

class CFsmAttrib : public CObject {
    DECLARE_STORABLE_CLASS(CFsmAttrib)
public:
    CFsmAttrib() = default;
    CFsmAttrib(std::string name, WORD typeId, WORD slot, std::string description, WORD kind);
    CFsmAttrib(const CFsmAttrib& other) = default;
    CFsmAttrib& operator=(const CFsmAttrib&) = default;
    ~CFsmAttrib() override = default;

    // Name, type id, slot, description, kind (read from project files of 0.11 on).
    void Serialize(CArchive& ar) override;

    // The attribute type and kind of an object id's type code: every command is type 2; a CMD id
    // gives the kind CMD-OUT (21).
    static WORD AttribTypeOf(WORD objectType);
    static WORD AttribKindOf(WORD objectType);

    std::string m_strName;
    WORD m_nTypeId = 0;
    WORD m_nSlot = 0;
    std::string m_strDescription;
    WORD m_nKind = 0;
};
