#pragma once
// What the name dictionary dialogs share: the name rule, the owner-drawn list of their entries, and
// the frame that edits a dictionary in place with a backup that Cancel restores, with the marks and
// questions of OK, Cancel and the title bar's close.

#include "platform/core/Types.h"

#include <QDialog>
#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

class CDC;
class CRect;
class QPushButton;
class QVBoxLayout;

// Letters, digits and '_' of ASCII only; an empty name passes.
BOOL IsValidName(const char* name);
// After a name was found empty (a beep) or invalid (message 8007).
void ShowInvalidNameMessage(const std::string& name);

// One row of a dictionary list as it is drawn.
struct DictRowLook {
    std::vector<std::string> texts; // one per column
    bool isProtected = false;
    bool bottomLine = true;
};
enum : UINT { DICT_ROW_SELECTED = 1, DICT_ROW_FOCUS = 2 };
// Draws a row into the item rectangle; boundaries are the x of the column lines, relative to it.
void DrawDictRow(CDC& dc, const CRect& item, const DictRowLook& look, const std::vector<int>& boundaries,
                 UINT state);

// A list whose rows the dialog describes by index and which paints them through a device context.
class CDictListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CDictListBox(QWidget* parent = nullptr, bool multiple = false);
    void SetRowLook(std::function<DictRowLook(int row)> look) { m_look = std::move(look); }
    void SetBoundaries(std::vector<int> boundaries) { m_boundaries = std::move(boundaries); }
    const std::vector<int>& Boundaries() const { return m_boundaries; }
    DictRowLook RowLook(int row) const { return m_look ? m_look(row) : DictRowLook{}; }
    // Rows without data; the look tells what each shows.
    void InsertRow(int row);
    void SetRowCount(int count);
    // Repaints at once.
    void RedrawNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<DictRowLook(int row)> m_look;
    std::vector<int> m_boundaries;
};

// The frame of a dictionary dialog. A subclass fills the list and makes the backup in Open, restores
// it in RestoreBackup and keeps the dictionary's changes in CommitOk.
class CNameDictDlg : public QDialog {
    Q_OBJECT
public:
    CNameDictDlg(const std::string& caption, QWidget* parent);

    // A list row and a control id for the focus, kNoSelection for none.
    void SetInitialSelection(WORD position, WORD controlId) {
        m_initialPos = position;
        m_initialControl = controlId;
    }
    // Runs the dialog in the dictionary loop; QDialog::Accepted or Rejected.
    int DoModal();

    bool IsChanged() const { return m_changed; }
    bool IsEdited() const { return m_edited; }

    // The buttons by their labels' commands.
    void OnOk();
    void OnCancel();
    QPushButton* Button(WORD id) const;

    // The backup and the first filling; false ends the dialog before it is seen.
    virtual bool Open() = 0;

protected:
    virtual void RestoreBackup() = 0;
    // After the edited question: keeps the changes; false keeps the dialog open.
    virtual bool CommitOk() = 0;
    // A list row as a click loads it.
    virtual void LoadRow(int row) = 0;
    virtual bool SwallowsEscape() const { return true; }
    // The title bar's close.
    virtual void OnClose();
    // Asks question 209 when a typed entry was not applied; false: the user keeps the dialog.
    bool ConfirmUnappliedEdit();
    // The column of command buttons (OK and Cancel first, set off from the rest); the default
    // button is the one of defaultId.
    struct DictButton {
        WORD id;
        const char* text;
        std::function<void()> handler;
    };
    QVBoxLayout* MakeButtonColumn(const std::vector<DictButton>& buttons, WORD defaultId);
    // The control of an id, or null.
    QWidget* Control(WORD id) const;
    void SetControlId(QWidget* control, WORD id);
    // Every row of the list with its initial selection and focus, as Open left it.
    void ApplyInitialSelection(CDictListBox* list);
    // Column lines from the left edges of the entry fields, relative to the first.
    void ComputeBoundaries(CDictListBox* list, const std::vector<QWidget*>& fields);
    // The same each time the dialog is shown or resized.
    void KeepBoundaries(CDictListBox* list, std::vector<QWidget*> fields) {
        m_boundaryList = list;
        m_boundaryFields = std::move(fields);
    }
    // Calls propose each time the name field takes the focus.
    void ProposeOnFocus(QWidget* name, std::function<void()> propose);
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override { OnCancel(); }
    void accept() override { OnOk(); }

    bool m_changed = false;
    bool m_edited = false;
    WORD m_initialPos = kNoSelectionValue;
    WORD m_initialControl = kNoSelectionValue;
    std::string m_caption;
    // The question of the title bar's close after changes.
    UINT m_closeQuestion;

private:
    static constexpr WORD kNoSelectionValue = 0xFFFF;
    CDictListBox* m_boundaryList = nullptr;
    std::vector<QWidget*> m_boundaryFields;
    QWidget* m_proposingField = nullptr;
    std::function<void()> m_propose;
};
