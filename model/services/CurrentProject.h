#pragma once
// What the model and the builds ask of the project the application has open, and of the project
// document that is current while a project is made, opened or imported. The project document
// implements it; CHeadlessProject stands in for it in tests and the driver.

#include "model/messages/ArrayForPrjMessages.h"
#include "model/messages/ObjRef.h"
#include "platform/core/CommandIds.h"
#include "platform/core/Types.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CGenericDict;
class CGenericElement;
class CObject;
class CPrjTypesDict;
class CXMLWriter;

// The member document behind a VFSM or unit type, as the type's XML needs it. Dropping it closes a
// document that was opened only for the XML.
class IMemberXml {
public:
    virtual ~IMemberXml() = default;
    // The member's "Description" element.
    virtual void WriteXmlDescription(CXMLWriter& writer) = 0;
    virtual std::string GetPrefix() const = 0;
    // The member's own XML, nested into the open element.
    virtual void WriteNestedXml(CXMLWriter& writer) = 0;
};

class ICurrentProject {
public:
    virtual ~ICurrentProject() = default;
    // The project's check-message list; null when the project keeps none.
    virtual CArrayForPrjMessages* GetMessages() = 0;
    // The project file's full path; empty while untitled.
    virtual std::string GetProjectPath() const = 0;

    // The project's table of object dictionaries; null while it has none.
    virtual CPrjTypesDict* GetPrjTypesDict() = 0;
    virtual void SetModifiedFlag(BOOL modified = TRUE) = 0;
    // Every view of the project is told (hint 2: an object was renamed).
    virtual void UpdateAllViews(int hint, CObject* pHint) = 0;
    // TRUE when any object of the project has exactly this name.
    virtual BOOL IsObjectNameUsed(const std::string& name) = 0;
    // A new object of the dictionary's type, added; its slot or 0xFFFF (the object is then deleted).
    virtual WORD AddObject(CGenericDict* pDict, const std::string& name, CGenericElement** ppElement) = 0;
    // Called before an object is deleted: the project forgets it and drops every reference to it.
    virtual void RemoveObject(CGenericElement* pElement) = 0;
    // The object the XML import recorded under the name; null when none.
    virtual CObjRef LookupObjectRef(const std::string& name) const = 0;
    // TRUE with the position of the object's machine box when the machine diagram has one.
    virtual BOOL FindNode(CObjRef ref, CPoint* pPosition) const = 0;
    // The member document behind a VFSM or unit type (open or loaded for the call); null when the
    // type has no member or its file cannot be read.
    virtual std::unique_ptr<IMemberXml> OpenMemberXml(const CGenericDict& typeDict) = 0;
    // The two name sets of the configuration build, upper-cased: the names of the value objects
    // (Dat, Par, Ni, No, Udc) and the identifiers of the string resources.
    virtual BOOL IsValueObjectName(const std::string& upperCasedName) const = 0;
    virtual BOOL IsStringResourceId(const std::string& upperCasedId) const = 0;
};

// The project document that is current while a project is made, opened or imported, and as long
// as it is open; null when none. Touched only on the user-interface thread.
ICurrentProject* GetCurrentPrjDoc();
// The current project's table of object dictionaries, or null.
CPrjTypesDict* GetPrjTypesDict();
void SetCurrentPrjDoc(ICurrentProject* pProject);
// A project's destructor: clears the pointer when that project is still current, and no open scope
// puts it back.
void ReleaseCurrentPrjDoc(ICurrentProject* pProject);

// Makes a project current for a step (new, open, import); unless the step keeps it, the previous
// project becomes current again when the scope ends (none when it was destroyed meanwhile).
class CCurrentPrjDocScope {
public:
    explicit CCurrentPrjDocScope(ICurrentProject* pProject);
    ~CCurrentPrjDocScope();
    CCurrentPrjDocScope(const CCurrentPrjDocScope&) = delete;
    CCurrentPrjDocScope& operator=(const CCurrentPrjDocScope&) = delete;
    // The step succeeded: the project stays current.
    void Keep() { m_bKeep = true; }
    // A project being destroyed: it is never put back.
    void Forget(const ICurrentProject* pProject) {
        if (m_previous == pProject)
            m_previous = nullptr;
    }

private:
    ICurrentProject* m_previous;
    bool m_bKeep = false;
};

// The body of AddObject shared by the project and its stand-in: created by the dictionary, added,
// deleted again when refused.
WORD AddNewObject(CGenericDict* pDict, const std::string& name, CGenericElement** ppElement);
// TRUE when a dictionary of the unit types, the VFSM types or the table holds the name (exact).
BOOL IsObjectNameUsedIn(const CPrjTypesDict& table, const std::string& name);

class CHeadlessProject : public ICurrentProject {
public:
    CHeadlessProject() = default;
    // Clears the current project document when it is this one.
    ~CHeadlessProject() override;
    CHeadlessProject(const CHeadlessProject&) = delete;
    CHeadlessProject& operator=(const CHeadlessProject&) = delete;

    // A message list of its own until another one (or none) is set.
    CArrayForPrjMessages* GetMessages() override { return m_pMessages; }
    std::string GetProjectPath() const override { return m_strPath; }
    CPrjTypesDict* GetPrjTypesDict() override { return m_pTypes; }
    void SetModifiedFlag(BOOL modified = TRUE) override { m_bModified = modified; }
    // Recorded in ViewUpdates().
    void UpdateAllViews(int hint, CObject* pHint) override { m_updates.push_back({hint, pHint}); }
    // Searches the table (false without one).
    BOOL IsObjectNameUsed(const std::string& name) override;
    WORD AddObject(CGenericDict* pDict, const std::string& name, CGenericElement** ppElement) override;
    // Recorded in RemovedObjects(); drops the references to it through the table.
    void RemoveObject(CGenericElement* pElement) override;
    CObjRef LookupObjectRef(const std::string& name) const override;
    BOOL FindNode(CObjRef ref, CPoint* pPosition) const override;
    // What the test queued for the type name (given away once), else null.
    std::unique_ptr<IMemberXml> OpenMemberXml(const CGenericDict& typeDict) override;
    BOOL IsValueObjectName(const std::string& upperCasedName) const override;
    BOOL IsStringResourceId(const std::string& upperCasedId) const override;

    // Set-up. The list and the table are not owned; null: the project keeps none.
    void SetMessages(CArrayForPrjMessages* pMessages) { m_pMessages = pMessages; }
    void SetProjectPath(std::string path) { m_strPath = std::move(path); }
    void SetPrjTypesDict(CPrjTypesDict* pTypes) { m_pTypes = pTypes; }
    void RecordImportName(const std::string& name, CObjRef ref) { m_importNames[name] = ref; }
    void SetNode(CObjRef ref, CPoint position) { m_nodes[ref.GetValue()] = position; }
    void QueueMemberXml(const std::string& typeName, std::unique_ptr<IMemberXml> member);
    void AddValueObjectName(const std::string& upperCasedName) { m_valueNames.insert(upperCasedName); }
    void AddStringResourceId(const std::string& upperCasedId) { m_resourceIds.insert(upperCasedId); }

    CArrayForPrjMessages& OwnMessages() { return m_ownMessages; }
    BOOL IsModified() const { return m_bModified; }
    struct ViewUpdate {
        int hint;
        CObject* pHint;
    };
    const std::vector<ViewUpdate>& ViewUpdates() const { return m_updates; }
    const std::vector<CGenericElement*>& RemovedObjects() const { return m_removed; }

private:
    CArrayForPrjMessages m_ownMessages;
    CArrayForPrjMessages* m_pMessages = &m_ownMessages;
    std::string m_strPath;
    CPrjTypesDict* m_pTypes = nullptr;
    BOOL m_bModified = FALSE;
    std::vector<ViewUpdate> m_updates;
    std::vector<CGenericElement*> m_removed;
    std::map<std::string, CObjRef> m_importNames;
    std::map<DWORD, CPoint> m_nodes;
    std::map<std::string, std::unique_ptr<IMemberXml>> m_memberXml;
    std::set<std::string> m_valueNames;
    std::set<std::string> m_resourceIds;
};
