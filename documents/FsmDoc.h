#pragma once
// The document of one state machine (a VFSM file, .fsm): the "Always" table and one table per
// state, each with its diagram object, the machine's name dictionaries, and the diagram's view and
// print settings that its file keeps.
//
// Table positions are the tables themselves (null: none, or where an operation says so the current
// table). Invariant while the document is open: the list starts with the "Always" table and holds
// at least one state table, the first of which is the initial state.

#include "documents/IdDoc.h"
#include "model/dict/AllDict.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/services/MachineContext.h"
#include "platform/core/CommandIds.h"
#include "platform/core/Types.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CAlwaysTable;
class CFrameWnd;
class CTable;
class CToken;
class IFillableTemplate;
class ITemplate;

using TablePos = CTable*;

// The diagram view's mapping and scroll values and the diagram's print options, as the file keeps
// them (the origin offset is the view's and is not stored).
struct CFsmViewSettings {
    CSize viewportExtent{100, 100};
    CSize windowExtent{100, 100};
    CPoint viewportOrigin{-40, -20};
    int zoomMode = 0; // 1: the alternative viewport extent is used
    CSize altViewportExtent{100, 100};
    int vScrollMin = 1;
    int vScrollMax = 10;
    int vScrollPos = 1;
    int hScrollMin = 1;
    int hScrollMax = 10;
    int hScrollPos = 1;
    int printPageLines = 0;
    int printerZoom = 3;
    int printOnePage = 0;
    int printCutLines = 0;
    int printAlwaysComment = 0;
    int printStateIndex = 0;
    CRect diagramWindowRect; // relative to the main window
};

class CFsmDoc : public CIdDoc, public IMachineContext, public IFsmDiagramDoc {
    DECLARE_RUNTIME_CLASS(CFsmDoc)
public:
    CFsmDoc();
    ~CFsmDoc() override;

    // ---- framework document
    // The whole file; nothing while the document is not valid. A file cut short before the diagram
    // part fails; from the diagram part on, what is missing gets its default.
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    // A file that holds no machine (empty, or no state table) is refused as "Unexpected file format.".
    BOOL OnOpenDocument(const std::string& path) override;
    BOOL OnSaveDocument(const std::string& path) override;
    void OnCloseDocument() override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;

    // ---- document base
    std::string GetDefaultPrefix() const override { return "VFS"; }
    int GetDocKind() const override { return DOC_KIND_VFSM; }
    // The name of the base when set, else the "Always" table's comment.
    std::string GetName() const override;
    // The build of the machine's files (the generators' registered build): 0, or 1 on failure.
    int Build() override;
    // The coded table and the name lists that the build writes (no header).
    void GetOutputFiles(std::vector<std::string>& files) override;
    // 0 when every cell is right; else the message id of the first error, with its table index
    // (0 the "Always" table) and its list index in that table.
    WORD CheckGrammar(WORD* table, WORD* list) const;
    // Every condition rewritten as a sum of products; the state diagram's texts follow.
    void ExpandExpressions();

    // ---- commands
    void OnFileSave() override;
    void OnFileSaveAs() override;
    void OnFileClose() override;
    void OnChangePrefix() { ChangePrefix({}); }
    void OnEmMultiple();
    // The check mark of "EM multiple".
    BOOL OnUpdateEmMultiple() const { return m_emMode == 'M'; }
    // Commits the pending edit of every view that can find; FALSE (the last failing view's frame
    // active) when one does not parse.
    BOOL CommitAllEdits();

    // ---- tables
    CTable* GetTable(TablePos pos) const;
    CTable* GetTableAt(int index) const override;
    int GetTableCount() const override { return static_cast<int>(m_tables.size()); }
    // Every table in table order (the "Always" table first).
    std::vector<CTable*> GetTables() const;
    CAlwaysTable* GetAlwaysTable() const;
    TablePos GetFirstStatePos() const;
    TablePos GetNextTablePos(TablePos pos) const;
    TablePos GetPrevTablePos(TablePos pos) const;
    TablePos GetCurrentPos() const { return m_currentTable; }
    void SetCurrentPos(TablePos pos) { m_currentTable = pos; }
    TablePos GetTopPos() const { return m_topTable; }
    void SetTopPos(TablePos pos) { m_topTable = pos; }
    BOOL IsAlwaysTableCurrent() const;
    BOOL IsFirstStateCurrent() const;
    BOOL CanDeleteCurrentState() const;
    // Before the position, or before the first state table for null; 0 (the document takes the
    // table; a table that cannot go there is deleted and -1 returned).
    int InsertTableBefore(std::unique_ptr<CTable> table, TablePos pos);
    // After the position, or at the end for null; 0 (-1 as above).
    int InsertTableAfter(std::unique_ptr<CTable> table, TablePos pos);
    // Destroys the state table at the position; 1 (0 for the "Always" table or no table).
    int DeleteTable(TablePos pos);
    CTable* FindStateTable(const std::string& name) const;
    BOOL IsNameUsed(const CToken& token) const;
    int GetTableTopLine(TablePos pos) const;
    const std::string& GetInitStateName() const;
    int GetTableIndex(const CTable* table) const override;

    // ---- cursor and table steps
    int CursorUp();
    int CursorDown();
    int CursorNextField();
    int CursorPrevField();
    BOOL GoToNextTable();
    BOOL GoToPrevTable();

    // ---- template
    std::string GetTemplateName() const;
    BOOL IsGeneric() const { return GetTemplateName().empty(); }
    ITemplate* GetTemplateDoc() const;
    int FillTemplate(IFillableTemplate* pTemplate);
    int ResolveTemplateCommands();

    // ---- XML (FsmDocXml.cpp)
    // Inside the open element: the description and the prefix (unless nested in the project's XML),
    // the dictionaries, the "Always" table, then one "State" element per state name in dictionary order.
    void WriteXml(CXMLWriter& writer) override;
    void WriteXmlDescription(CXMLWriter& writer) override;
    // Rebuilds a machine just made by the new-document step without dialog from its "VFSM" element.
    // The "State" elements are freed from the tree as they are read.
    BOOL ReadXml(CXmlNode& node) override;
    // Adds the names of the element's "State" children to the state names, once per document.
    BOOL ImportStates(CXmlNode& node);
    // Writes the machine's XML file; FALSE when its directory or the file cannot be written.
    BOOL ExportXml();

    // ---- diagram
    void UpdateStateGraphics(CTable* table);
    void BuildDefaultDiagram();
    BOOL AddStateAt(const std::string& name, int x, int y);
    CRect GetDiagramExtent();
    void MoveAllGraphics(int dx, int dy);
    void StoreDiagramWindowRect();
    void SaveDiagramFrameRects();

    // ---- table-view windows
    BOOL OpenTableView(const std::string& stateName, CTable* table, TablePos pos, BOOL newWindow);
    CView* FindTableView(const CTable* table) const;
    CView* GetFirstTableView() const;
    BOOL CloseTableView(CView* view, BOOL commit);
    void CloseAllTableViews();
    CView* GetErrorView();
    int GetOpenTableViewCount() const { return m_openTableViews; }
    // A table view of the document went.
    void TableViewClosed() {
        if (m_openTableViews > 0)
            --m_openTableViews;
    }

    // ---- machine context and diagram document
    CDict* GetDict(int dictKind) const override;
    std::vector<const CTokenList*> GetStateNameLists() const override;
    CTable* GetCurrentTable() const override;
    IMachineContext* GetMachineContext() const override { return const_cast<CFsmDoc*>(this); }

    // ---- fields
    CAllDict& GetAllDict() const { return *m_dicts; }
    char GetEmMode() const { return m_emMode; }
    void SetEmMode(char mode) { m_emMode = mode; }
    BOOL IsValid() const { return m_valid; }
    BOOL GetNoDialog() const { return m_noDialog; }
    void SetNoDialog(BOOL noDialog) { m_noDialog = noDialog; }
    BOOL GetStatesImported() const { return m_statesImported; }
    void SetStatesImported(BOOL imported) { m_statesImported = imported; }
    BOOL IsDiagramGenerated() const { return m_diagramGenerated; }
    CTable* GetDiagramTable() const { return m_diagramTable; }
    int GetNextStateNumber() const { return m_nextStateNumber; }
    void SetNextStateNumber(int n) { m_nextStateNumber = n; }
    CFsmViewSettings& ViewSettings() { return m_view; }
    const CFsmViewSettings& ViewSettings() const { return m_view; }
    CPoint GetRefPoint() const { return m_refPoint; }
    void SetRefPoint(CPoint point) { m_refPoint = point; }
    CPoint GetOriginOffset() const { return m_originOffset; }
    void SetOriginOffset(CPoint offset) { m_originOffset = offset; }
    const CRect& GetDiagramFrameRect() const { return m_diagramFrameRect; }
    void SetDiagramFrameRect(const CRect& rect) { m_diagramFrameRect = rect; }
    // The transition the diagram view is drawing (owned while set).
    CFsmGraphicObjectTrans* GetConstructing() const { return m_constructing.get(); }
    void SetConstructing(std::unique_ptr<CFsmGraphicObjectTrans> trans) { m_constructing = std::move(trans); }
    std::unique_ptr<CFsmGraphicObjectTrans> TakeConstructing() { return std::move(m_constructing); }
    std::array<int, 3>& NameListSelection() { return m_nameListSel; }

private:
    std::unique_ptr<CAllDict> m_dicts;
    std::vector<std::unique_ptr<CTable>> m_tables;
    mutable std::unordered_map<const CTable*, int> m_tableIndex;
    mutable bool m_tableIndexValid = false;
    char m_emMode = 'S';
    TablePos m_currentTable = nullptr;
    TablePos m_topTable = nullptr;
    BOOL m_valid = FALSE;
    BOOL m_noDialog = FALSE;
    BOOL m_statesImported = FALSE;
    BOOL m_diagramGenerated = FALSE;
    CTable* m_diagramTable = nullptr; // not owned
    CTable* m_linkingTable = nullptr; // the table whose arrows are being linked; not owned
    std::unique_ptr<CFsmGraphicObjectTrans> m_constructing;
    CFsmViewSettings m_view;
    CPoint m_refPoint{20, 40};
    CPoint m_originOffset;
    int m_nextStateNumber = 0;
    int m_openTableViews = 0;
    CRect m_diagramFrameRect;
    std::array<int, 3> m_nameListSel{};

    void TablesChanged() { m_tableIndexValid = false; }
    int IndexOf(const CTable* table) const;
    // After a table left: positions that named it move to a neighbour.
    void ForgetTable(const CTable* table, TablePos replacement);
    void ConvertOldFile();
    void LoadTables(CArchive& ar);
    void LoadDiagram(CArchive& ar);
    void StoreDiagram(CArchive& ar);
    void SerializeViewSettings(CArchive& ar, CFsmViewSettings& settings);
    void ResetViewSettings();
    // A node for a state table that has none, so that every table has its record.
    void EnsureDiagramObjects();
    void UpdateNode(CTable* table);
    // Whether a close that found an edit that does not parse may go on (message 57).
    BOOL AskCloseWithoutSaving();
    void MoveViewToHead(CView* view);
};

// The line form of an action text: every run of white space becomes a line feed and a carriage
// return; a text of white space only gives an empty text.
std::string ActionTextToLines(const std::string& text);

// The state tables of a document after the "Always" table, in list order.
class CStateTableIter {
public:
    explicit CStateTableIter(const CFsmDoc* doc);
    // The table at the position, then advances; null at the end.
    CTable* Next();

private:
    const CFsmDoc* m_doc;
    int m_index = 1;
};
