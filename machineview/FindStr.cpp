/*
 * Looks for a text in the table cells of a machine and runs the modeless dialog that asks for it.
 * FindInTables is the search without windows; a CFindPosition carries it from one hit to the next.
 * In the dialog a button press goes through Search, which reads the controls, files the text in
 * the history and hands it to the target view's FindFirst or FindNext. One dialog object serves
 * all openings, so history and check boxes outlast the window, while the target view may change or
 * be destroyed meanwhile.
 */
#include "machineview/FindStr.h"

#include "documents/FsmDoc.h"
#include "machineview/FsmView.h"
#include "machineview/MachineViewHost.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/table/Comment.h"
#include "model/table/Field.h"
#include "model/table/Table.h"
#include "model/table/TableFieldIter.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// CFindPosition::field is an index into this list, so the order of the iterators decides both the
// search order and where a later search goes on.
std::vector<CField*> FieldsOf(const CTable* table) {
    std::vector<CField*> fields;
    if (table->GetStateKind() == CTable::STATE_ALWAYS) {
        CAlwaysTableFieldIter it(table);
        while (CField* f = it.Next())
            fields.push_back(f);
    } else {
        CTableFieldIter it(table);
        while (CField* f = it.Next())
            fields.push_back(f);
    }
    return fields;
}

} // namespace

// A hit leaves pos at its end, so the next call finds hits that do not overlap: "aa" in "aaaa" is
// found at 0, then at 2. An empty text returns false and leaves pos as it was.
bool FindInTables(const CFsmDoc& doc, CFindPosition& pos, const std::string& text, bool matchCase,
                  bool searchComments, UINT viewMode, int first, int last, int& hitStart) {
    const std::string wanted = matchCase ? text : ToUpperAscii(text);
    if (wanted.empty())
        return false;
    last = std::min(last, doc.GetTableCount() - 1);
    int table = std::max(pos.table, first);
    // The search was moved up to the first allowed table, so the field and character remembered
    // for the earlier table mean nothing here.
    if (table != pos.table) {
        pos.field = searchComments ? -1 : 0;
        pos.position = pos.lastLength = 0;
    }
    for (; table <= last; ++table) {
        const CTable* t = doc.GetTableAt(table);
        if (t == nullptr)
            return false;
        std::vector<CField*> fields; // only read when the search reaches the fields
        bool haveFields = false;
        // A position on the comment line moves to the first field when this search leaves comments
        // out, as after the check box was cleared between two searches.
        int field = pos.field < 0 && !searchComments ? 0 : pos.field;
        for (;; ++field) {
            std::string cell;
            if (field < 0) {
                if (const CComment* comment = t->GetComment())
                    cell = comment->GetText();
            } else {
                if (!haveFields) {
                    fields = FieldsOf(t);
                    haveFields = true;
                }
                if (field >= static_cast<int>(fields.size()))
                    break;
                fields[static_cast<std::size_t>(field)]->GetText(cell, viewMode);
            }
            if (!matchCase)
                cell = ToUpperAscii(std::move(cell));
            // Example: the text had 10 characters and the last hit ended at 6; with 7 characters
            // left the search goes on at 6 - 3 = 3. A fresh position has lastLength 0, so nothing
            // is shifted.
            const int length = static_cast<int>(cell.size());
            // The cell may have shrunk since it was searched: the position follows its end.
            if (length < pos.lastLength)
                pos.position = std::max(0, pos.position - (pos.lastLength - length));
            pos.lastLength = length;
            if (pos.position < length) {
                const std::size_t at = cell.find(wanted, static_cast<std::size_t>(pos.position));
                if (at != std::string::npos) {
                    pos.table = table;
                    pos.field = field;
                    hitStart = static_cast<int>(at);
                    pos.position = hitStart + static_cast<int>(wanted.size());
                    return true;
                }
            }
            // The remembered character counts for the first cell read only; the cells after it are
            // searched from their start.
            pos.position = 0;
            pos.lastLength = 0;
        }
        pos.field = searchComments ? -1 : 0;
    }
    // Run out: the position stays past the end, so "Find Next" keeps failing until "Find".
    pos.table = last + 1;
    return false;
}

// Hands out the pointer itself by reference, so that Instance can set it and the quit handler can
// clear it. It creates nothing, which lets ViewActivatedIfOpen ask without making a dialog.
CFindStr*& CFindStr::Existing() {
    static CFindStr* instance = nullptr;
    return instance;
}

CFindStr& CFindStr::Instance() {
    // Lives while the program runs, with its history; only its window comes and goes.
    if (Existing() == nullptr) {
        Existing() = new CFindStr(nullptr);
        // Gone with the program's event loop, before the application object.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            delete Existing();
            Existing() = nullptr;
        });
    }
    return *Existing();
}

void CFindStr::ViewActivatedIfOpen(CFsmView* view) {
    if (Existing() != nullptr)
        Existing()->ViewActivated(view);
}

CFsmView* CFindStr::Target() const {
    return m_target.data();
}

void CFindStr::SetTarget(CFsmView* view) {
    // Without this the destruction of an earlier view would still clear the target, although the
    // dialog has moved on to another view.
    disconnect(m_targetGone);
    m_target = view;
    if (view != nullptr)
        m_targetGone = connect(view, &QObject::destroyed, this, [this] {
            m_target = nullptr;
            UpdateEnabled();
        });
    UpdateEnabled();
}

CFindStr::CFindStr(QWidget* parent) : QDialog(parent, Qt::Dialog) {
    setWindowTitle(QStringLiteral("Search string"));
    setModal(false);
    m_text = new QComboBox(this);
    // The object names are the control ids of the header written as text (153 is IDC_FIND_TEXT).
    m_text->setObjectName(QStringLiteral("153"));
    m_text->setEditable(true);
    // Enter must not add entries by itself: AddToHistory keeps the list in step with m_history.
    m_text->setInsertPolicy(QComboBox::NoInsert);
    m_text->lineEdit()->setMaxLength(kMaxText);
    m_text->setMinimumContentsLength(24);
    m_matchCase = new QCheckBox(QStringLiteral("Case &sensitive"), this);
    m_matchCase->setObjectName(QStringLiteral("154"));
    m_comments = new QCheckBox(QStringLiteral("Search co&mments"), this);
    m_comments->setObjectName(QStringLiteral("295"));
    m_find = new QPushButton(QStringLiteral("&Find"), this);
    m_find->setObjectName(QStringLiteral("IDOK"));
    m_find->setDefault(true);
    m_findNext = new QPushButton(QStringLiteral("Find &Next"), this);
    m_findNext->setObjectName(QStringLiteral("152"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("IDCANCEL"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_text, 0, 0);
    grid->addWidget(m_matchCase, 1, 0);
    grid->addWidget(m_comments, 2, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_findNext);
    buttons->addWidget(close);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 1, 4, 1);
    grid->setRowStretch(3, 1);

    connect(m_find, &QPushButton::clicked, this, [this] { Search(true); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { Search(false); });
    connect(close, &QPushButton::clicked, this, [this] { CloseDialog(); });
}

void CFindStr::JoinMainFrame() {
    // While a name dictionary dialog is open the frame refuses input here too.
    IMachineViewHost* host = MachineViewHost();
    IMachineFrameHost* frame = host != nullptr ? host->MachineFrameHost() : nullptr;
    auto* widget = dynamic_cast<QWidget*>(frame);
    if (widget == nullptr || widget == m_frame)
        return;
    // Remembered so that each opening does not register the dialog again with the same frame. The
    // QPointer turns null when the frame goes, and a later frame is then joined anew.
    m_frame = widget;
    frame->RefuseInputWhileDictDialogOpen(this);
    frame->KeepToCodePage(m_text->lineEdit());
}

void CFindStr::Open(CFsmView* view, const std::string& initialText) {
    SetTarget(view);
    JoinMainFrame();
    // The count is only ever 0 or 1. The controls are filled and the window placed on a real
    // opening; a dialog already open takes over just a non-empty text and keeps its check boxes
    // and place.
    if (m_openCount == 0) {
        ++m_openCount;
        FillControls(initialText);
        adjustSize();
        // Left edge on the view's left, bottom on its top, never above the screen.
        if (view != nullptr) {
            QWidget* frame = view->window() == view ? view : view->parentWidget();
            const QPoint topLeft = (frame != nullptr ? frame : view)->mapToGlobal(QPoint(0, 0));
            // Example: a view at y 300 and a dialog 180 high give y 120; a view at y 100 would
            // give -80, so the dialog stands at 0.
            move(topLeft.x(), std::max(0, topLeft.y() - frameGeometry().height()));
        }
        show();
    } else if (!initialText.empty()) {
        m_text->setEditText(ToQt(initialText));
    }
    UpdateEnabled();
    raise();
    activateWindow();
    m_text->setFocus();
}

void CFindStr::ViewActivated(CFsmView* view) {
    if (m_openCount == 0 || view == nullptr)
        return;
    SetTarget(view->FindTarget());
}

void CFindStr::UpdateEnabled() {
    // A closed view is forgotten: nothing to search until a machine view is active again.
    setEnabled(!m_target.isNull());
}

void CFindStr::FillControls(const std::string& initialText) {
    m_text->clear();
    for (const std::string& entry : m_history)
        m_text->addItem(ToQt(entry));
    // Set after the items, because adding the first item to an empty combo box selects it and
    // changes the edit text. With no text given, the newest history entry is offered.
    m_text->setEditText(ToQt(!initialText.empty() ? initialText
                                                  : (m_history.empty() ? std::string() : m_history.front())));
    m_matchCase->setChecked(m_matchCaseOn);
    m_comments->setChecked(m_commentsOn);
}

void CFindStr::ReadControls() {
    // The line edit limits characters, this limits bytes: the converted text can be longer than
    // what was typed.
    m_searchText = FromQt(m_text->currentText()).substr(0, kMaxText);
    m_matchCaseOn = m_matchCase->isChecked();
    m_commentsOn = m_comments->isChecked();
}

// The comparison is exact, so "Abc" and "abc" are two entries. A text already listed keeps its
// place; a new one goes in front, and the eleventh entry pushes out the oldest.
void CFindStr::AddToHistory(const std::string& text) {
    if (text.empty() || std::find(m_history.begin(), m_history.end(), text) != m_history.end())
        return;
    m_history.insert(m_history.begin(), text);
    if (m_history.size() > static_cast<std::size_t>(kHistorySize))
        m_history.pop_back();
    // Inserting and removing items can change the edit text, so what the user typed is put back
    // afterwards.
    const QString shown = m_text->currentText();
    m_text->insertItem(0, ToQt(text));
    while (m_text->count() > kHistorySize)
        m_text->removeItem(m_text->count() - 1);
    m_text->setEditText(shown);
}

// The text enters the history as typed, before upper-casing and whether or not it is found. An
// empty text or a missing target counts as not found, with the same beep and message.
bool CFindStr::Search(bool fromStart) {
    ReadControls();
    AddToHistory(m_searchText);
    std::string text = m_matchCaseOn ? m_searchText : ToUpperAscii(m_searchText);
    const BOOL matchCase = m_matchCaseOn ? TRUE : FALSE;
    const BOOL comments = m_commentsOn ? TRUE : FALSE;
    bool found = false;
    if (CFsmView* target = m_target.data(); target != nullptr && !text.empty())
        found = (fromStart ? target->FindFirst(text, matchCase, comments)
                           : target->FindNext(text, matchCase, comments)) != FALSE;
    if (!found) {
        Ui().Beep(MB_ICONEXCLAMATION);
        Ui().MessageBox(GetString(IDS_STRING_NOT_FOUND), MB_OK | MB_ICONEXCLAMATION);
        m_text->setFocus();
    }
    return found;
}

// Reads the controls first, so that FillControls can restore the check boxes at the next opening.
// The window is hidden, not destroyed; Escape ends here too, through reject.
void CFindStr::CloseDialog() {
    ReadControls();
    if (m_openCount > 0)
        --m_openCount;
    hide();
}
