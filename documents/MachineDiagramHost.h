#pragma once
// What the machine diagram's items ask of the project that owns them: the names and references of
// the VFSM and UNIT objects behind the boxes, the type names, the archive form of references and the
// objects a connection carries. The project document implements it and installs itself while it is
// open; without a host the items know no names and store references as they hold them.

#include "model/messages/ObjRef.h"

#include <string>
#include <vector>

class CGenericDict;
class CGenericElement;
class CVfsmConn;

class IMachineDiagramHost {
public:
    virtual ~IMachineDiagramHost() = default;
    // The element's reference; null when the element no longer exists.
    virtual CObjRef GetElementRef(const CGenericElement* pElement) const = 0;
    virtual std::string GetElementName(const CGenericElement* pElement) const = 0;
    virtual std::string GetTypeName(const CGenericDict* pDict) const = 0;
    // The archive form of a reference: its type id and the position of its object in the name order
    // of its dictionary, as every reference in the project file is stored (the dictionaries are
    // numbered in name order when they load, so a stored form is read back as it is).
    virtual DWORD GetSortedRef(CObjRef ref) const = 0;
    // The names of the objects the connection carries, in the order its label lists them.
    virtual std::vector<std::string> GetConnectionObjectNames(const CVfsmConn& conn) const = 0;
};

// The installed host, or null. Main thread only.
IMachineDiagramHost* GetMachineDiagramHost();
void SetMachineDiagramHost(IMachineDiagramHost* pHost);

// Installs a host for a scope and puts the previous one back.
class CMachineDiagramHostScope {
public:
    explicit CMachineDiagramHostScope(IMachineDiagramHost* pHost) : m_pPrevious(GetMachineDiagramHost()) {
        SetMachineDiagramHost(pHost);
    }
    ~CMachineDiagramHostScope() { SetMachineDiagramHost(m_pPrevious); }
    CMachineDiagramHostScope(const CMachineDiagramHostScope&) = delete;
    CMachineDiagramHostScope& operator=(const CMachineDiagramHostScope&) = delete;

private:
    IMachineDiagramHost* m_pPrevious;
};
