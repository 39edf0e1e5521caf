#pragma once
// The project's string resources as a two-column report list ("Id" and "String"), edited in
// place: a click on a selected row's cell or Enter opens an editor over the cell; Enter, Tab and
// leaving the editor commit it, Escape gives the old text back. Rows are inserted, added, deleted
// and moved by the window's Edit commands; the document saves them.

#include "editors/FormView.h"

#include <QPoint>

class CCodePageInput;
class CResStringDoc;
class CSelectedEdit;
class QLineEdit;
class QTableWidget;

class CResStringView : public CFormView {
    Q_OBJECT
public:
    static constexpr int kMaxIdWidth = 180;

    explicit CResStringView(QWidget* parent = nullptr);

    CResStringDoc* GetResStringDoc() const;
    int GetViewKind() const override;

    void OnInitialUpdate() override;

    // The Edit commands.
    void OnInsertString(bool append);
    void OnDeleteString();
    void OnMoveString(bool up);

    // Opens the editor on the cell (column 0 "Id", 1 "String"); the caret goes under the point
    // (in the list's viewport) when one is given.
    void OpenEditor(int row, int column, const QPoint* at = nullptr);
    // Commits the open editor's text; FALSE when it is refused (the editor then stays open).
    BOOL CommitEditor();
    // Gives the cell's text back and hides the editor.
    void CancelEditor();
    bool IsEditorOpen() const;

    QTableWidget* List() const { return m_list; }
    // The open editor (null when hidden).
    QLineEdit* Editor() const;
    int EditRow() const { return m_editRow; }
    int EditColumn() const { return m_editColumn; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetColumnWidths();
    // Hides the open editor, the focus back on the list.
    void HideEditor();
    void FillRow(int row);
    int SelectedRow() const;
    void SelectRow(int row);
    void MarkModified();

    QTableWidget* m_list = nullptr;
    CSelectedEdit* m_idEditor = nullptr;
    QLineEdit* m_textEditor = nullptr;
    CCodePageInput* m_codePage = nullptr;
    int m_editRow = -1;
    int m_editColumn = 0;
    bool m_committing = false;
    bool m_refocusing = false;
};
