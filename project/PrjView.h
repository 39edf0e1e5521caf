#pragma once
// The project window: the tree of object types on the left, the objects of the selected types on
// the right with the name filter above them, the splitter between the two panes and the buttons
// that create, delete, duplicate and edit objects. The selected object goes to the "Object
// properties" panel.

#include "documents/ProjectWindows.h"
#include "editors/FormView.h"
#include "model/services/SettingsKeys.h"
#include "platform/core/CommandIds.h"
#include "properties/GenericDlg.h"

#include <QListWidget>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class CGenericDict;
class CGridSettings;
class CGenericElement;
class CPrjDoc;
class CPrjMessage;
class QComboBox;
class QLabel;
class QSplitter;
class QToolButton;

// What the view needs of its frame; the project frame implements it.
class IProjectFrame {
public:
    virtual ~IProjectFrame() = default;
    virtual void SetMinTrackSize(int width, int height) = 0;
    virtual void SetMaximiseReady() = 0;
};

// The categories of the type tree.
enum : DWORD {
    PRJ_CAT_INPUT = 1,
    PRJ_CAT_OUTPUT = 2,
    PRJ_CAT_COUNTER = 8,
    PRJ_CAT_SUPERVISION = 16,
    PRJ_CAT_INTERFACE = 32,
    PRJ_CAT_VFSM = 64,
    PRJ_CAT_UNIT = 128,
    PRJ_CAT_ALL = 256,
};

// The category of a type id (VFSM types from 1000, unit types from 2000).
DWORD CategoryOfType(WORD typeId);
// The order of the object list: type rank, then type name, then object name; ignoring case.
bool IsListedBefore(const CGenericElement* a, const CGenericElement* b);
// The image of a type id in the tree and the list (1 for VFSM types, 16 for unit types).
int TypeImageIndex(WORD typeId);

class CTypeTree : public QTreeWidget {
    Q_OBJECT
public:
    enum Role { MaskRole = Qt::UserRole, TypeRole, DictRole };
    explicit CTypeTree(QWidget* parent = nullptr);
    // The item of a category, or null.
    QTreeWidgetItem* CategoryItem(DWORD mask) const;
    // The type item of the dictionary, or null.
    QTreeWidgetItem* TypeItem(const CGenericDict* pDict) const;
    static CGenericDict* DictOf(const QTreeWidgetItem* item);
};

class CRBListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CRBListBox(QWidget* parent = nullptr);
    static CGenericElement* ElementOf(const QListWidgetItem* item);
    CGenericElement* ElementAt(int row) const { return row < 0 || row >= count() ? nullptr : ElementOf(item(row)); }
    int Find(const CGenericElement* pElement) const;
    std::vector<int> SelectedRows() const;
    // The next item after the caret, cyclically, whose name starts with the character; -1 for none.
    int NextStartingWith(char c) const;

signals:
    void contextMenuAsked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class CPrjView : public CFormView, public IPropertyWndOwner, public IPrjView {
    Q_OBJECT
public:
    static constexpr int kMinSplitter = 170;
    static constexpr int kDefaultSplitter = SettingsKeys::ProjectSplitter.defaultValue;

    explicit CPrjView(QWidget* parent = nullptr);
    ~CPrjView() override;

    CPrjDoc* GetPrjDoc() const;
    int GetViewKind() const override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) override;

    void FillTypeTree();
    void FillObjectList();
    void SelectObject(CGenericElement* pElement);
    BOOL ShowMessageSource(const CPrjMessage& message);
    // After an apply of the floating properties window: the list shows the objects as they are now.
    void RefreshObjects() override;
    // The window closes: the splitter setting and the project's window places are written.
    void OnDestroy();

    // The commands.
    void OnNew();
    void OnDelete();
    void OnDuplicate();
    void OnProperties();
    void OnVfsm();
    void OnFilterToggled(bool pressed);
    void OnCopyName();
    void OnWhereUsed();
    void OnMarkNotUsed();
    void OnGridSettings();
    // Shows the grid dialog; tests answer it instead. The result is the dialog's.
    void SetGridDialogRunner(std::function<int(CGridSettings&)> run) { m_runGridDialog = std::move(run); }

    // The splitter: the width of the type pane, kept within 170 and the width minus 100.
    void SetSplitterPosition(int position);
    int SplitterPosition() const { return m_splitterPos; }

    // The controls, for the window's tests.
    CTypeTree* Tree() const { return m_tree; }
    CRBListBox* List() const { return m_list; }
    QComboBox* FilterCombo() const { return m_filter; }
    QToolButton* FilterButton() const { return m_filterButton; }
    QSplitter* Splitter() const { return m_splitter; }
    const std::string& FilterText() const { return m_filterText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<CGenericDict*> SelectedDicts() const;
    // Shows the one selected object (or none) in the panel; FALSE when the panel keeps its object.
    BOOL ShowSelection();
    void SelectShownObject();
    void ShowPanel();
    void OnContextMenu();
    void OnDoubleClick();
    void UsersOf(const CGenericElement* pElement, std::string& names) const;
    void ApplySplitterLimits();
    void SelectOnly(int row);

    CTypeTree* m_tree = nullptr;
    CRBListBox* m_list = nullptr;
    QComboBox* m_filter = nullptr;
    QToolButton* m_filterButton = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_typeHeader = nullptr;
    int m_splitterPos = kDefaultSplitter;
    std::string m_filterText;
    bool m_bFilling = false;
    bool m_bInitialised = false;
    bool m_bShowSucceeded = true;
    std::function<int(CGridSettings&)> m_runGridDialog;
};
