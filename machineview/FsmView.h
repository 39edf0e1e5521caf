#pragma once
// The base view of a machine document: the table font and its metrics, the in-place editor, the
// commands on the whole machine (Build, the dictionary commands) and the keys of the machine's
// views. The table view and the diagram view derive from it; no template shows it bare.

#include "dictionaries/DictionaryDialogs.h"
#include "machineview/FindStr.h"
#include "dictionaries/NameListPanel.h"
#include "model/services/FsmViewServices.h"
#include "platform/gdi/Font.h"
#include "platform/qt/MdiFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDC;
class CDIBitmap;
struct CDictPrintPos;
class CEditField;
class CFsmDoc;
class CTable;
class QKeyEvent;
class QMdiArea;
class QPrinter;

class CFsmView : public CQtView, public IFsmView, public INameListView {
    Q_OBJECT
public:
    explicit CFsmView(QWidget* parent = nullptr);
    ~CFsmView() override;

    CFsmDoc* GetFsmDoc() const;
    CFsmDoc* NameListDocument() const override { return GetFsmDoc(); }

    // ---- IFsmView
    BOOL ShowErrorAt(WORD tableIndex, WORD listIndex, WORD position, WORD errorCode) override;
    // Opens a name dictionary dialog by kind (0 input, 1 output, 2 state, 3 object ids), preset to
    // a row and a control; for object ids the control is always the description.
    void EditDictionary(WORD dictKind, WORD row, WORD column) override;
    BOOL CommitEdit(BOOL) override { return TRUE; }
    BOOL CanFind() const override { return TRUE; }
    CTable* GetTable() const override;
    void GetCursorOrigin(int& line, int& column) const override;
    CSize GetCharCellSize() const override { return {m_charWidth, m_lineHeight}; }
    // The painting device context while the view paints, else null (the frame is drawn then).
    CDC* GetDC() override { return m_paintDC; }
    void ReleaseDC(CDC*) override {}

    // ---- editing operations the editor and other windows call
    // How MoveCursor moves: a line up or down, to the next or previous field or table, or to the
    // field under the last click.
    enum MoveCode : int {
        MOVE_UP = 1,
        MOVE_DOWN = 2,
        MOVE_NEXT_FIELD = 3,
        MOVE_PREV_FIELD = 4,
        MOVE_NEXT_TABLE = 5,
        MOVE_PREV_TABLE = 6,
        MOVE_TO_CLICK = 7,
    };
    virtual BOOL MoveCursor(int code, BOOL keepOnError);
    BOOL NextField() { return MoveCursor(MOVE_NEXT_FIELD, FALSE); }
    BOOL PrevField() { return MoveCursor(MOVE_PREV_FIELD, FALSE); }
    BOOL CursorUp() { return MoveCursor(MOVE_UP, FALSE); }
    BOOL CursorDown() { return MoveCursor(MOVE_DOWN, FALSE); }
    BOOL NextTable() { return MoveCursor(MOVE_NEXT_TABLE, FALSE); }
    BOOL PrevTable() { return MoveCursor(MOVE_PREV_TABLE, FALSE); }
    virtual BOOL GotoPosition(int table, int field, int position);
    virtual BOOL BeepStatus(UINT stringId);
    int GetCursorKind() const override;
    BOOL CanInsertName() const override { return TRUE; }
    // "&State..." of the Dictionary menu where a view picks a state (the diagram).
    virtual BOOL CanPickState() const { return FALSE; }
    virtual void PickState() {}
    BOOL InsertText(const std::string&, int) override { return FALSE; }
    virtual void CheckEditText() {}
    virtual void OnEditUpdate() {}
    // The editor lost the focus: its text goes into the cell without a report.
    virtual void StoreEditOnFocusLoss() {}
    // The editor's caret changed lines by a key (dir -1 up, +1 down, 0 either way).
    virtual void KeepCaretLineInView(int, int) {}
    // A click the editor passes on (view coordinates).
    virtual void ClickAt(UINT, CPoint) {}
    virtual void SetTableFont(const LOGFONT& font);
    // The frame's caption names the state shown (the table view's).
    virtual void SetStateRenamed() {}
    virtual BOOL Rebuild(BOOL) { return TRUE; }
    // Loads the editor from the cursor cell again after the table changed elsewhere.
    virtual BOOL ReloadEditText() { return FALSE; }
    // The extra lines a paste of the text adds (word-wrapped at the editor's width), used once by
    // the next growth step.
    void SetPendingPasteLines(int lines) { m_pendingPasteLines = lines; }

    // Runs a key of the views' accelerators as its command; FALSE when the key is none of them.
    bool HandleAccelerator(QKeyEvent* event);
    static bool IsAccelerator(const QKeyEvent* event);
    // Runs the command through the view and its document (as the main frame routes it).
    BOOL RunCommand(UINT id);

    CEditField* GetEditField() const { return m_edit; }
    const LOGFONT& GetLogFont() const { return m_logFont; }
    const CFont& GetTableFontObject() const { return m_font; }
    int GetViewMode() const { return m_viewMode; }
    // The application's table font, shared by every machine view; unset until the first view.
    static std::optional<LOGFONT>& AppTableFont();
    // The font grown until its line height is even, as the views measure it.
    static LOGFONT WithEvenLineHeight(LOGFONT font);
    // Makes the font the application's table font and gives it to every machine view in the area.
    static void ApplyTableFontToAll(QMdiArea* area, const LOGFONT& font);

    // The dictionary commands: TRUE when the dialog closed with OK.
    BOOL OpenDictionary(WORD dictKind, WORD row, WORD controlId);
    // ---- finding a text in the cells ("&Find string", the dialog in FindStr.h)
    // Searches from the start (the comment line first when comments count).
    virtual BOOL FindFirst(std::string& text, BOOL matchCase, BOOL searchComments);
    // Searches on from the last hit; a hit is shown in the table view with its text selected.
    virtual BOOL FindNext(std::string& text, BOOL matchCase, BOOL searchComments);
    // The text selected in the view's editor; empty in a view without one.
    virtual void GetSelectedText(std::string& out) const { out.clear(); }
    // The view the find dialog searches through.
    virtual CFsmView* FindTarget() { return this; }
    void OpenFind();
    CFindPosition& FindPos() { return m_findPos; }
    // The state-name asker the diagram's state commands use; null until one is installed.
    static IStateNameAsker*& StateNameAsker();

    // ---- the Build command
    void OnBuild();
    // "Generate template...": enabled for a generic machine.
    void RegisterGenerateTemplate();
    // Another base template (or none) for the machine, after the question.
    void ChangeTemplate(CFsmDoc& doc);

    // ---- pictures of state tables, and the dictionaries as Rich Text (FsmViewPictures.cpp)
    // The table drawn into a metafile measured on the screen: written to the file, or with an empty
    // file name its bytes into *bytes. size: the picture in pixels. FALSE when the file could not be
    // written (told to the user).
    BOOL CreateStateMetafile(CTable* table, CSize* size, const std::string& file,
                             std::vector<std::uint8_t>* bytes);
    // The table as a JPEG file at the scale (-1: the screen's resolution); the encoder's result.
    BOOL SaveStateAsJpeg(CTable* table, CSize* size, const std::string& file, int scale);
    // The table drawn into a 24-bit bitmap at the scale (-1: the screen's resolution).
    bool RenderState(CTable* table, CDIBitmap& bitmap, CSize* size, int scale);
    // A copy of the table with its state name (the "Always" table's kind kept); null for null.
    static std::unique_ptr<CTable> CopyTable(const CTable* table);
    void CopyStatePicture();
    void SaveStatePicture();
    // "Save all as graphics"; the diagram asks for a folder and adds the diagram's picture.
    virtual void SaveAllPictures();
    // Every state table, then the "Always" table, into the folder (ending with '/').
    void SaveAllStatePictures(const std::string& folder, bool jpeg);
    void CopyDictionariesRtf();
    // ---- printing the machine's tables and dictionaries (FsmPrint.cpp)
    // "Print ST Table...": the table print options, then the job on the chosen printer.
    void OnFilePrint();
    // The toolkit's preview of the same job.
    void OnFilePrintPreview();
    // Copies the tables to print and shows the options; false when the user cancels.
    BOOL OnPreparePrinting();
    // Prints every page of a prepared job onto the printer; the number of pages, -1 when the
    // printer could not start the job.
    int PrintPreparedJob(QPrinter& printer);
    // One page into the page's drawing rectangle; FALSE when the job is done.
    BOOL OnPrint(CDC* pDC, const CRect& rect);
    void OnEndPrinting();

    // The frame goes; the view still belongs to its document.
    virtual void OnDestroy();

    // CView
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    LOGFONT m_logFont{};
    CFont m_font;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    CEditField* m_edit = nullptr;
    int m_viewMode = 0; // 0 edit form, DRAW_DEBUG_TEXT debug form
    int m_topLine = 0;
    int m_leftColumn = 0;
    int m_cursorTableOrigin = 0;
    int m_cursorLine = 0;
    int m_totalLines = 0;
    int m_pendingPasteLines = 0;
    bool m_recalc = true;
    bool m_onComment = true;
    CDC* m_paintDC = nullptr;
    struct CTablePrintJob;
    std::unique_ptr<CTablePrintJob> m_printJob;
    void RegisterPrintCommands();
    CFindPosition m_findPos;
    // The tables the search covers (indices into the document's list).
    virtual void FindTableRange(int& first, int& last) const;

    // The file-version notices of an old file.
    void ShowVersionNotices();
    // Measures the font on a device of the screen's kind; the line height is made even.
    void MeasureFont();
    // Runs measure on a small device of the screen's kind with font selected.
    static void WithMeasuringDC(const CFont& font, const std::function<void(CDC*)>& measure);
    int VisibleRows() const;
    int VisibleColumns() const;
    void RegisterPictureCommands();
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};

// Whether the file version major.minor is at least 0.95 and below 0.(belowMinor).
bool IsVersionBetween095And(int major, int minor, int belowMinor);
