#pragma once
// The forms of an object reference outside memory that the object types share: the project
// archive's (type id, name-order position), the XML's object name, and the look-ups behind them.

#include "model/messages/ObjRef.h"

#include <string>

class CArchive;
class CGenericElement;

// One u32: (type id, position in the name order of the type's dictionary); null stays null, and a
// reference whose type or slot names nothing keeps its type id with position 0xFFFF.
void SerializeRefValue(CArchive& ar, CObjRef& ref);
// The same, but made from the existing object only: a reference to nothing is stored as null.
void SerializeExistingRef(CArchive& ar, CObjRef& ref);
// The position in the name order of the type's dictionary; 0xFFFF without a current table.
WORD GetRefSortedPos(WORD typeId, WORD slot);

// The object the reference names in the current project; null when none.
CGenericElement* ResolveObject(const CObjRef& ref);
inline bool NamesObject(const CObjRef& ref) {
    return ResolveObject(ref) != nullptr;
}
// The object an XML name stands for, through the current project document; null for an empty name,
// a name of no object, or no project.
CObjRef LookupXmlRef(const std::string& name);
