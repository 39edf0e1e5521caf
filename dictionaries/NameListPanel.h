#pragma once
// The "Name lists" panel: three pages (input, output and state names of the machine in the active
// view), each an alphabetical list with a small toolbar that inserts the selected name, or an
// operator into a condition, at the view's cursor, or opens the dictionary's dialog. On idle it
// follows the table cursor to the page of the field's dictionary.

#include "dictionaries/NameDictDlg.h"
#include "platform/core/Types.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class CDict;
class CFsmDoc;
class QTabWidget;
class QToolBar;
class QToolButton;

// What the panel needs of the active machine view.
class INameListView {
public:
    virtual ~INameListView() = default;
    virtual CFsmDoc* NameListDocument() const = 0;
    virtual BOOL CanInsertName() const = 0;
    virtual int GetCursorKind() const = 0;
    virtual BOOL InsertText(const std::string& text, int dictKind) = 0;
};

class CPropertyPanel;

class CPanelNameDlg : public QWidget {
    Q_OBJECT
public:
    CPanelNameDlg(WORD kind, CPropertyPanel* panel);

    WORD Kind() const { return m_kind; }
    CFsmDoc* Document() const { return m_doc; }
    void DetachDocument() { m_doc = nullptr; }
    void RefreshList();
    CDictListBox* List() const { return m_list; }
    // The entry name of a list row; empty outside.
    std::string RowName(int row) const;
    int FindRow(const std::string& name) const;
    bool IsFullLine() const { return m_fullLine; }

    void OnInsertName();
    void OnEditNames();
    // id: 32917 "(", 32918 ")", 146 OR, 147 AND, 150 always.
    void OnOperator(UINT id);
    void OnFullLine();
    QToolButton* Button(UINT id) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WORD m_kind;
    CPropertyPanel* m_panel;
    CFsmDoc* m_doc = nullptr;
    WORD m_skip;
    bool m_fullLine = false;
    QToolBar* m_toolBar = nullptr;
    CDictListBox* m_list = nullptr;
    // The dictionary position minus the skip count, by list row.
    std::vector<WORD> m_rows;

    DictRowLook Look(int row) const;
    CDict* Dictionary() const;
    // Refused (with a beep) while a dictionary dialog is open or no machine view is active.
    bool RefusesInput() const;
};

class CPropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyPanel(QWidget* parent = nullptr);

    // The active machine view (null: none); the application sets it.
    void SetViewSource(std::function<INameListView*()> source) { m_viewSource = std::move(source); }
    INameListView* ActiveView() const { return m_viewSource ? m_viewSource() : nullptr; }
    // Whether input is refused now (a dictionary dialog is open); the application sets it.
    void SetInputLock(std::function<bool()> locked) { m_locked = std::move(locked); }
    bool IsInputLocked() const { return m_locked && m_locked(); }

    // -1: no page.
    void ShowTab(int tab);
    int CurrentTab() const { return m_currentTab; }
    // -1 all pages.
    void RefreshLists(int tab);
    void DetachDocument();
    // The idle step: the page of the cursor field's dictionary.
    void FollowCursor();
    CPanelNameDlg* Page(int kind) const { return m_pages[std::size_t(kind)]; }
    QTabWidget* Tabs() const { return m_tabs; }
    // The title the panel's bar shows.
    QString Title() const { return m_title; }

signals:
    void TitleChanged(const QString& title);

private:
    QTabWidget* m_tabs = nullptr;
    std::array<CPanelNameDlg*, 3> m_pages{};
    std::function<INameListView*()> m_viewSource;
    std::function<bool()> m_locked;
    const INameListView* m_lastView = nullptr; // compared only
    int m_currentTab = -1;
    QString m_title;
    bool m_showing = false;
};
