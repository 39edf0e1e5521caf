#pragma once
// The lists of object references that string and table objects keep: their archive items, their
// XML properties, and their list row in the property grid with its list editor.

#include "model/messages/ObjRef.h"
#include "model/services/ObjectDialogs.h"
#include "platform/core/Types.h"

#include <functional>
#include <string>
#include <vector>

class CArchive;
class CPropCtrl;
class CPropInfo;
class CXmlNode;

// Storing writes every reference in the existing-object form; loading appends count references
// (the archive refuses a count its bytes cannot hold).
void SerializeRefItems(CArchive& ar, std::vector<CObjRef>& refs, std::size_t count);
// Removes every entry equal to the reference.
void RemoveRefs(std::vector<CObjRef>& refs, const CObjRef& ref);
bool ContainsRef(const std::vector<CObjRef>& refs, const CObjRef& ref);

// Every Property child of the object node in order, with the texts of its first two elements
// (several properties may share a name).
void ForEachXmlProperty(CXmlNode& objectNode,
                        const std::function<void(const std::string&, const std::string&)>& fn);

// The list entries of the references: (name, reference value) for each that names an object; the
// others give ("NULL", -1) when nullEntries is set and are left out otherwise.
void AddRefEntries(CPropInfo* pRow, const std::vector<CObjRef>& refs, bool nullEntries);
// The references of the row's entries, in their order ("NULL" entries give null).
std::vector<CObjRef> RefsFromEntries(const CPropInfo& row);
// Runs the list editor on the row's entries and choices; on OK the row takes the edited entries
// (the object only at the read-back). 1 when edited, 0 when not.
BOOL EditRefList(CPropCtrl& grid, UINT rowId, IObjectDialogs::ListKind kind, const std::string& objectName);
