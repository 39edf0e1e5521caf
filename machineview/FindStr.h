#pragma once
// Finding a text in the cells of a machine: the search over the tables in field order (kept apart
// from the windows so that it can be measured alone), and "Search string", the one modeless find
// dialog of the program, which outlives its window and keeps the history.

#include "platform/core/CommandIds.h"
#include "platform/core/Types.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class CFsmDoc;
class CFsmView;
class QCheckBox;
class QComboBox;
class QPushButton;

// Where a view's search goes on: table 0 the "Always" table, then the state tables; field -1 the
// comment line, then the table's fields in order; the character position of the next search and
// the length the field's text had then.
struct CFindPosition {
    int table = 0;
    int field = 0;
    int position = 0;
    int lastLength = 0;
};

// Searches on from pos over the tables first..last (inclusive, clipped to the document). On a hit
// pos holds the table, the field and the end of the hit, and hitStart the hit's first character.
// text is upper-cased by the caller when the case does not matter.
bool FindInTables(const CFsmDoc& doc, CFindPosition& pos, const std::string& text, bool matchCase,
                  bool searchComments, UINT viewMode, int first, int last, int& hitStart);

enum : UINT {
    IDD_FIND_STRING = 117,
    IDC_FIND_TEXT = 153,
    IDC_FIND_NEXT = 152,
    IDC_FIND_MATCH_CASE = 154,
    IDC_FIND_COMMENTS = 295,
    IDS_STRING_NOT_FOUND = 64,
};

class CFindStr : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHistorySize = 10;
    static constexpr int kMaxText = 40;

    // The program's one instance, made on first use.
    static CFindStr& Instance();
    // Passes the activation on when the dialog exists and is open.
    static void ViewActivatedIfOpen(CFsmView* view);

    // "&Find string" in the view: its selected text, the view it searches through, and the
    // window opened (modeless) or brought forward.
    void Open(CFsmView* view, const std::string& initialText);
    // A machine view became active: an open dialog searches through it from now on.
    void ViewActivated(CFsmView* view);
    bool IsOpen() const { return m_openCount > 0; }
    CFsmView* Target() const;

    // "&Find" (fromStart) and "Find &Next" as the buttons run them; FALSE when nothing was found.
    bool Search(bool fromStart);
    void CloseDialog();
    void AddToHistory(const std::string& text);
    const std::vector<std::string>& History() const { return m_history; }

    QComboBox* TextBox() const { return m_text; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QCheckBox* CommentsBox() const { return m_comments; }

protected:
    void reject() override { CloseDialog(); }

private:
    explicit CFindStr(QWidget* parent);
    void ReadControls();
    void FillControls(const std::string& initialText);
    void UpdateEnabled();

    static CFindStr*& Existing();
    void SetTarget(CFsmView* view);
    void JoinMainFrame();

    QPointer<QWidget> m_frame; // the main frame that refuses input here
    QPointer<CFsmView> m_target;
    QMetaObject::Connection m_targetGone;
    std::vector<std::string> m_history; // newest first
    std::string m_searchText;
    bool m_matchCaseOn = false;
    bool m_commentsOn = false;
    int m_openCount = 0;
    QComboBox* m_text = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_comments = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_findNext = nullptr;
};
