#pragma once
// The project: its object dictionaries, its VFSM and unit types, its member files, the check
// messages, the output settings and the machine diagram of its machines and units. Exactly one is
// open at a time; constructing one makes it the current project document.
//
// The project file keeps object references by their position in the name order of their
// dictionary; the dictionaries are numbered in name order when they load, so every stored
// reference, the diagram's included, is read back as it stands.

#include "documents/ConnKeyTable.h"
#include "documents/MachineDiagramHost.h"
#include "documents/MachineDiagramItems.h"
#include "documents/ProjectFiles.h"
#include "documents/VfsmFile.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/objects/FsmTypesDict.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/CurrentProject.h"
#include "model/xml/XmlNode.h"
#include "platform/core/CommandIds.h"
#include "platform/core/Document.h"
#include "platform/core/Lock.h"
#include "platform/core/Types.h"

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CDC;
class CFsmDict;
class CFsmElement;
class CFrameWnd;
class CIdDoc;
class IOpenMemberDocs;
class CResString;
class CTemplateDoc;
class CTextOutput;
class CView;
class CXMLWriter;
class IListBox;

// The template data of a template file, or of a machine file turned into template data, as the
// project registers its members; null when the file cannot be read.
std::unique_ptr<CTemplateDoc> LoadTemplateFile(const std::string& path, BOOL templateFile);

// The string-resource compiler lives with the builds, a layer above; they register it at start-up.
// Same contract as CompileStringResources: 0 on success.
using StringResCompileFunction = int (*)(const std::string& input, const std::string& table,
                                         const std::string& header, CArrayForPrjMessages* messages,
                                         std::vector<CResString>* entries);
bool RegisterStringResCompiler(StringResCompileFunction compile);

class CPrjDoc : public CDocument, public ICurrentProject, public IProjectFiles, public IMachineDiagramHost {
    DECLARE_STORABLE_CLASS(CPrjDoc)
public:
    CPrjDoc();
    ~CPrjDoc() override;
    CPrjDoc(const CPrjDoc&) = delete;
    CPrjDoc& operator=(const CPrjDoc&) = delete;

    // --- document and file ---
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const std::string& path) override;
    BOOL OnSaveDocument(const std::string& path) override;
    void OnCloseDocument() override;
    void SetModifiedFlag(BOOL modified = TRUE) override { CDocument::SetModifiedFlag(modified); }
    void SetProjectPath(const std::string& path);
    // Saves without asking when modified; an untitled project asks for its name first. FALSE when
    // an edit is invalid, the name was refused or the save failed.
    BOOL SaveIfModified();
    // Save project and Save project as: the saving flag set, the remembered directory around it.
    BOOL SaveProject();
    BOOL OnSaveProjectAs();
    void OnFileSave() override { SaveProject(); }
    void OnFileSaveAs() override { OnSaveProjectAs(); }
    // Close: the property edits are committed first; a modified project asks whether to save.
    void OnFileClose() override;
    // Applies the pending edits of the "Object properties" panel; FALSE when they are refused (the
    // panel then selects the faulty row), so that a save, close or scan does not go on without them.
    // TRUE without a panel.
    BOOL CommitPropertyEdits();
    // Hands the element to the "Object properties" panel; FALSE without a panel or when the edits
    // of the object shown before are refused.
    BOOL ShowObjectProperties(CGenericElement* pElement);
    // After the panel applied edits to the element: views, diagram connections, modified.
    void OnObjectPropertiesApplied(CGenericElement* pElement);
    // The description in the text editor; modified only when the text changed.
    void EditDescription();
    // TRUE for the project file and for every member's full path.
    BOOL ContainsFile(const std::string& path) const;

    // --- objects ---
    WORD AddObject(CGenericDict* pDict, const std::string& name, CGenericElement** ppElement) override;
    CGenericElement* CreateNamedObject(WORD typeId, const std::string& name);
    void RemoveObject(CGenericElement* pElement) override;
    BOOL IsObjectNameUsed(const std::string& name) override;

    // --- members ---
    CVfsmFile* FindMember(const std::string& path) const;
    // The member that would share its generated files with a file at the path, or null.
    const CVfsmFile* FindOutputClash(const CVfsmFile& member) const {
        return m_members.FindOutputClash(member);
    }
    // Adds the file as a member, with its kind, prefix and time from disk, and scans it. FALSE, with
    // a message, when it is no file the documents open, already a member, or clashes with one.
    BOOL AddMemberFile(const std::string& path);
    // Removes the member (its type dictionary and the objects of that type with it); FALSE when the
    // path is no member's.
    BOOL RemoveMemberFile(const std::string& path);
    BOOL ScanMember(CVfsmFile& member, BOOL refresh);
    void OnScanForChanges();
    BOOL ReloadTemplates();
    void ReloadVfsmTypeDicts();
    BOOL CheckPrefixDuplicates();
    BOOL IsPrefixUnique(const std::string& path, const std::string& prefix) const;
    virtual void OnMemberDocChanged(CDocument* pDoc, WORD flag);
    // The project element and everything in it, into an open writer.
    virtual void WriteXml(CXMLWriter& writer);
    // The configuration build's project XML file (with vfsmml.dtd and vfsmml.xsl beside it); FALSE,
    // with an error message, when it could not be written.
    BOOL ExportXml();
    BOOL IsXmlExported() const { return m_bXmlExported; }
    // The member documents the XML takes instead of reading their files (null: none); not owned.
    void SetOpenMemberDocs(IOpenMemberDocs* docs) { m_pOpenMemberDocs = docs; }
    // The import: a project made from the root of a "vfsmml" file, its objects created and its
    // machines and units made as documents without a file; FALSE, with a message, for a project
    // name that would lead out of the folder. What cannot be read is left out with a message.
    virtual BOOL ReadXml(CXmlNode& root);
    // Where AddImportedMembers will write the imported documents.
    std::vector<std::string> GetImportedMemberPaths(const std::string& directory) const;
    // Saves the imported documents in the directory (ending with '/') and enters them as members;
    // FALSE when a save failed.
    BOOL AddImportedMembers(const std::string& directory);
    BOOL SaveImportedMembers();
    // The first file that AddImportedMembers or SaveImportedMembers could not write, and why (the
    // file's error); empty when all were written.
    const std::string& GetImportFailure() const { return m_importFailure; }
    // The same for any document of the import.
    void NoteImportFailure(const CDocument& doc, const std::string& path);
    void ClearImportData();
    // Copies of every member (the member dialog's working list).
    std::vector<std::unique_ptr<CVfsmFile>> CopyMemberList() const;
    BOOL ReplaceMemberList(const std::vector<std::unique_ptr<CVfsmFile>>& list);
    const CVfsmFile* FindMemberByDict(const CGenericDict* pDict) const;
    // The file names of the members of either kind (both -1: every member), the member as item data.
    void FillMemberListBox(IListBox* pList, int kindA, int kindB) const;
    // Opens the member file whose type the object is of; nothing for other objects.
    void OpenTypeFileOfObject(const CGenericElement* pElement) const;
    const CVfsmFileList& GetMembers() const { return m_members; }
    WORD GetMemberCount() const { return static_cast<WORD>(m_members.GetCount()); }

    // --- configuration build and options ---
    // The configuration file's full path, or empty when the build stopped before writing it.
    // Without withXml the project's XML is not written (the benchmark measures the rest).
    std::string BuildConfiguration(BOOL withXml = TRUE);
    std::string GetGraphicsDir() const;
    // Directory settings are stored without leading separators, except that one starting with "/"
    // is absolute and kept; separators alone become empty (the project directory).
    static std::string StripLeadingSeparators(const std::string& setting);
    void SetDirectories(const std::string& xmlDir, const std::string& confDir,
                        const std::string& graphicsDir);
    // What the project options dialog confirms: the description comes with its line breaks as
    // backslash-n (GetEscapedDescription gives it so) and is stored with CR LF.
    void ApplyProjectOptions(WORD warningLevel, const std::string& xmlDir, const std::string& confDir,
                             const std::string& graphicsDir, const std::string& escapedDescription,
                             const std::string& link);
    std::string GetEscapedDescription() const;
    // The message becomes current and is selected in the message window; with show, the project
    // window shows its source. FALSE for an index outside the list or a source not shown.
    BOOL GoToMessage(int index, BOOL show);
    // The message window, made when missing, filled with the messages at the warning level.
    void ShowErrorsWindow();
    // The project options dialog; TRUE when its values were stored.
    BOOL OnProjectProperties();
    // The "Edit..." command: the project files dialog on a copy of the members.
    BOOL OnEditProject();
    void OnNextError();
    void OnPrevError();
    void SetWarningLevel(WORD level) { m_nWarningLevel = level; }
    WORD GetWarningLevel() const { return m_nWarningLevel; }
    BOOL GetStringResourcesCompiled() const { return m_bStringResCompiled; }

    // --- machine diagram model ---
    void BuildSmsDiagram(BOOL resetView);
    void ClearDiagram();
    CGraphVfsm* AddNode(CGenericElement* pElement, LONG x, LONG y, BOOL unit);
    CGraphVfsm* FindNode(DWORD ref) const;
    CGraphVfsm* RemoveNode(CObjRef ref);
    // The connection from pSource to pTarget, made when there is none, with the kind added.
    CVfsmConn* AddConnection(CGraphVfsm* pSource, CGraphVfsm* pTarget, int kind, const CObjRef* pCmd = nullptr);
    void BuildOutputConnections(CGenericElement* pElement, BOOL withIncomingCommands);
    void BuildInputConnections(CGenericElement* pElement, BOOL flag);
    void UpdateNodeConnections(CGenericElement* pElement);
    void UpdateDictConnections(CGenericDict* pDict);
    void DropOrphanLabels();
    int GetConnectionObjects(const CVfsmConn& conn, std::vector<CGenericElement*>& out) const;
    CVfsmLabel* FindLabel(const CConnDesc& key) const;
    CVfsmConn* FindConnection(const CConnDesc& key) const;
    static BOOL IsSignalType(WORD typeId);

    // --- diagram layout and labels ---
    CRect GetDiagramBounds(BOOL includeOrigin) const;
    CRect GetBoxesBounds() const;

    // --- machine diagram windows (PrjDocWindows.cpp) ---
    // Activates the diagram window, or opens it through the window services.
    void OnShowSmsDiagram();
    CView* FindSmsDiagramView() const;
    // Every diagram view keeps its frame placement; before the project is saved or closed.
    void SaveSmsDiagramPlacement();
    // The project window's view (the first view that is an IPrjView), or null.
    CView* GetPrjView() const;
    // The diagram window closes alone; the project window's close closes the project: the member
    // and string documents (asked first), the project's changes and its other windows.
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    int GetSelectionFlags() const { return m_nSelectionOptions; }
    void SetSelectionFlags(int flags) { m_nSelectionOptions = flags; }
    CPoint NewBoxPosition() const;
    void SetDiagramItemRect(CGraphVfsm* pItem, const CRect& rect);
    void MoveDiagramItem(CGraphVfsm* pItem, LONG dx, LONG dy);
    void OffsetDiagramItems(LONG dx, LONG dy);
    CGraphVfsm* DiagramItemFromPoint(LONG x, LONG y, BOOL moveToHead);
    CVfsmConn* ConnectionFromPoint(LONG x, LONG y, int* pPart);
    void ResetDiagramView(BOOL moveItems);
    void ArrangeLabels(BOOL onlyMarked);
    void UpdateLabelTexts(CDC* pDC);
    void ShowAllLabels(BOOL show);
    // Applies and empties the node and label records read from the file.
    void RestoreStoredLayout();
    BOOL SetSnapToGrid(BOOL snap);
    BOOL GetSnapToGrid() const { return m_bSnapToGrid; }
    CSize GetGridSize() const { return m_gridSize; }
    void SetGridSize(LONG cx, LONG cy) { m_gridSize = CSize(cx, cy); }
    int CountDiagramItems(int kind) const;
    const std::list<CGraphVfsm*>& GetDiagramItems() const { return m_items; }
    const std::map<CConnDesc, CVfsmConn*>& GetConnections() const { return m_connections; }
    const std::map<CConnDesc, CVfsmLabel*>& GetLabels() const { return m_labels; }

    // --- ICurrentProject ---
    CArrayForPrjMessages* GetMessages() override { return &m_messages; }
    std::string GetProjectPath() const override { return GetPathName(); }
    CPrjTypesDict* GetPrjTypesDict() override { return &m_types; }
    void UpdateAllViews(int hint, CObject* pHint) override {
        CDocument::UpdateAllViews(nullptr, hint, pHint);
    }
    CObjRef LookupObjectRef(const std::string& name) const override;
    BOOL FindNode(CObjRef ref, CPoint* pPosition) const override;
    std::unique_ptr<IMemberXml> OpenMemberXml(const CGenericDict& typeDict) override;
    BOOL IsValueObjectName(const std::string& upperCasedName) const override;
    BOOL IsStringResourceId(const std::string& upperCasedId) const override;

    // --- IProjectFiles ---
    BOOL IsMemberPath(const std::string& fullPath) const override;
    std::string GetProjectDir() const override { return m_strProjectDir; }
    std::string GetConfDir(const std::string& path) const override;
    std::string GetXmlDir(const std::string& path) const override;
    std::string FindOutputClashPath(const std::string& fullPath) const override;

    // --- IMachineDiagramHost ---
    CObjRef GetElementRef(const CGenericElement* pElement) const override;
    std::string GetElementName(const CGenericElement* pElement) const override;
    std::string GetTypeName(const CGenericDict* pDict) const override;
    DWORD GetSortedRef(CObjRef ref) const override;
    std::vector<std::string> GetConnectionObjectNames(const CVfsmConn& conn) const override;

    const CPrjTypesDict& GetTypes() const { return m_types; }
    CFsmTypesDict* GetFsmTypesDict() { return &m_fsmTypes; }
    CUnitTypesDict* GetUnitTypesDict() { return &m_unitTypes; }
    std::string GetProjectFileName() const { return m_strProjectFile; }
    // The version of the project file last read (the program's own after a new or a save).
    BYTE GetFileVersionMinor() const { return m_nFileMinor; }

    // Settings kept in the project file.
    std::string m_strXmlDir = "Xml";
    std::string m_strConfDir = "Conf";
    std::string m_strGraphicsDir = "Xml/Graphics";
    std::string m_strDescription;
    std::string m_strLink;
    BOOL m_bLabelsShown = TRUE;
    CPoint m_scrollPos;
    CPoint m_reservedPoint;
    int m_nZoom = 100;
    CPoint m_origin;
    int m_nPageLines = 0; // the diagram's page lines (the M key)
    int m_nPrinterZoom = 100;
    int m_nFitToPage = 0;
    int m_nSelectionOptions = 31;
    CRect m_frameRect;

private:
    CCriticalSection m_lock;
    CArrayForPrjMessages m_messages;
    std::set<std::string> m_stringResources;  // upper-cased names
    std::set<std::string> m_valueObjectNames; // upper-cased names
    BOOL m_bStringResCompiled = FALSE;
    CVfsmFileList m_members;
    std::string m_strProjectDir; // ends with '/'
    std::string m_strProjectFile;
    CPrjTypesDict m_types;
    CFsmTypesDict m_fsmTypes;
    CUnitTypesDict m_unitTypes;
    WORD m_nWarningLevel = 1;
    CSize m_gridSize{50, 50};
    BOOL m_bSnapToGrid = FALSE;
    BYTE m_nFileMinor = 15;

    // The diagram.
    std::vector<std::unique_ptr<CGraphVfsm>> m_nodeRecords;
    std::vector<std::unique_ptr<CVfsmLabel>> m_labelRecords;
    std::map<DWORD, CGenericElement*> m_cmdIndex;
    std::map<DWORD, CGenericElement*> m_objectIndex;
    std::map<DWORD, CGraphVfsm*> m_boxIndex;
    std::map<CConnDesc, CVfsmConn*> m_connections;
    std::map<CConnDesc, CVfsmLabel*> m_labels;
    std::list<CGraphVfsm*> m_items; // owned; boxes at the head, labels at the tail
    const std::vector<CGraphVfsm*>* m_pBuildBoxes = nullptr; // the boxes while BuildSmsDiagram runs
    // While the diagram is built and its stored layout restored: the connections and labels by key
    // (PackConnDesc) in indexes of their own, which serve the look-ups instead of the maps. While the
    // build is deferring, its new connections and labels join the maps only when it ends, in the
    // order of their keys: one pass at the end of each map instead of a search down it per item.
    struct DiagramLookup {
        CKeyIndex<CVfsmConn> conns;
        CKeyIndex<CVfsmLabel, CEitherWay> labels; // a label serves both directions of its pair
        bool deferring = false;
        // Whether a connection went since the diagram was cleared (its label may have stayed).
        bool forgotten = false;
    };
    DiagramLookup* m_pLookup = nullptr;
    // Makes the tables (from the maps) unless an outer scope has them; the outermost drops them.
    class CDiagramLookupScope {
    public:
        explicit CDiagramLookupScope(CPrjDoc& doc);
        ~CDiagramLookupScope();
        CDiagramLookupScope(const CDiagramLookupScope&) = delete;
        CDiagramLookupScope& operator=(const CDiagramLookupScope&) = delete;

    private:
        CPrjDoc& m_doc;
        std::unique_ptr<DiagramLookup> m_own;
    };
    // The deferred connections and labels into the maps; the tables stay.
    void EndDeferring();
    // A new connection under key, which must have none; label is the one of the pair when there is
    // one, else one is made.
    CVfsmConn* MakeConnection(const CConnDesc& key, CGraphVfsm* pSource, CGraphVfsm* pTarget, CVfsmLabel* label);

    // The XML import's tables, filled between ReadXml and ClearImportData.
    std::map<std::string, CObjRef> m_importNames;
    std::vector<std::unique_ptr<CIdDoc>> m_importedUnits;
    std::vector<std::unique_ptr<CIdDoc>> m_importedFsms;
    std::vector<CXmlNode> m_importNodes; // the element of each imported machine
    std::string m_importFailure; // the first file of the import that was not written, and why
    BOOL m_bXmlExported = FALSE;
    IOpenMemberDocs* m_pOpenMemberDocs = nullptr;

    void StoreFile(CArchive& ar);
    void LoadFile(CArchive& ar);
    void LoadDiagramRecords(CArchive& ar);
    void InsertLoadedMember(std::unique_ptr<CVfsmFile> member);
    // Finds a member that is not where the file says; TRUE when it is there now.
    BOOL RelocateMember(CVfsmFile& member, const std::string& storedProjectDir, const std::string& actualDir);
    // Asks for a missing member's new place, or removes it; FALSE when the open is cancelled.
    BOOL HandleMissingMember(std::size_t& position, std::string& chosenDir, BOOL& changed);
    void RemoveMemberAt(std::size_t position);
    void RemoveTypeDictOf(CVfsmFile& member);
    void RemoveTypeDict(CFsmTypesDict& set, CFsmDict* pDict);
    void ReconcileTypeDicts();
    void WriteConfigFile(CTextOutput& out, const std::string& path);
    // The boxes in item order; while the diagram is built, the list made at its start.
    std::vector<CGraphVfsm*> DiagramBoxes() const;
    const std::vector<CGraphVfsm*>& BoxesForConnections(std::vector<CGraphVfsm*>& scratch) const;
    // The boxes with their machines and the objects each refers to, side by side, for the look-ups
    // of shared objects over every pair of boxes.
    struct BoxScan {
        std::vector<CGraphVfsm*> boxes;
        std::vector<const CFsmElement*> machines;
        std::vector<std::size_t> starts; // of each box's values; one more at the end
        std::vector<DWORD> values;
        std::unordered_map<const CGraphVfsm*, std::size_t> places; // of each box in boxes
        std::vector<DWORD> refs; // of each box, as a connection's key has it
        bool RefersTo(std::size_t box, DWORD value) const;
    };
    static void ScanBoxes(const std::vector<CGraphVfsm*>& boxes, BoxScan& scan);
    const BoxScan* m_pBuildScan = nullptr; // the boxes' scan while BuildSmsDiagram runs
    // The ports that moving these boxes lays out (RelayoutPorts of each), each box's once.
    void RelayoutPortsOf(const std::vector<CGraphVfsm*>& moved) const;
    // Drops the index entries of connections that the items deleted.
    void ForgetConnections(const std::vector<CConnDesc>& keys);
    // The typed attribute code of an attribute of the element (CMD-OUT on a unit counts as CMD-IN).
    static WORD AttribCode(const CFsmElement& element, WORD position);
    // The origin moves left and up so that it stays clear of the rectangle.
    void FollowWithOrigin(const CRect& rect);
    // The next or previous message within the warning level, shown; a beep when there is none.
    void ShowNearbyMessage(BOOL forward);
    // The box of a VFSM or unit object, with the object as one; null when it has none.
    CGraphVfsm* MachineBox(CGenericElement* pElement, const CFsmElement*& element) const;
    void IndexObjects();
};
