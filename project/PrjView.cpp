/*
 * Shows a project's objects in one window: the type tree on the left picks dictionaries, and the
 * list on the right shows their elements, merged, filtered and sorted. A change of tree selection
 * refills the list, and a change of list selection hands the object to the property panel. The
 * panel may refuse to let its object go, and the list then returns to that object. m_bFilling is
 * raised while code changes the list, so that such changes are not taken for the user's. Tree and
 * list items hold plain addresses, so an item must go before its object does.
 */
#include "project/PrjView.h"

#include "documents/PrjDoc.h"
#include "documents/PropertyPanel.h"
#include "model/messages/PrjMessage.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/services/AppServices.h"
#include "model/services/ListBox.h"
#include "model/services/SettingsKeys.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"
#include "diagrams/GridSettings.h"
#include "properties/ObjectPropPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace {

// AddObject's result is compared with this; callers treat it as a failure and also check the
// returned element for null.
constexpr int kNoSlotValue = 0xFFFF;

enum : UINT {
    IDS_OBJECT_USED = 259,
    IDS_OBJECT_NOT_USED = 179,
    IDS_WHERE_USED = 180,
    IDS_OBJECT_TYPE = 181,
    IDS_OBJECT_NAME = 182,
};

// In the first text %1 takes the object's name and %2 the list of its users, one per line.
const CStringEntry kStrings[] = {
    {IDS_OBJECT_USED, "Object %1 used in attributes of:\n %2"},
    {IDS_OBJECT_NOT_USED, "Object not used"},
    {IDS_WHERE_USED, "Where used"},
    {IDS_OBJECT_TYPE, "Object type"},
    {IDS_OBJECT_NAME, "Object Name"},
};
// Registration runs as a static initialiser, so the ids above can be looked up by the time a
// window is built.
const bool kRegistered = RegisterStrings(kStrings);

struct Category {
    const char* name;
    DWORD mask;
    std::vector<WORD> types;
};

// The order of this table is the order of the tree's category rows. VFSM and Unit have no fixed
// type ids; FillTypeTree takes their types from the document's own sets.
const std::vector<Category>& Categories() {
    static const std::vector<Category> categories = {
        {"Input", PRJ_CAT_INPUT, {5, 8, 11, 15}},
        {"Output", PRJ_CAT_OUTPUT, {4, 6, 7, 19}},
        {"Interface", PRJ_CAT_INTERFACE, {2, 10, 12}},
        {"Counter", PRJ_CAT_COUNTER, {3, 14, 17, 18}},
        {"Supervision", PRJ_CAT_SUPERVISION, {9, 13}},
        {"VFSM", PRJ_CAT_VFSM, {}},
        {"Unit", PRJ_CAT_UNIT, {}},
    };
    return categories;
}

// Gives a fixed type its place in the list, so that types of one category stand together in the
// order of the category table: 5, 8, 11 and 15 rank 1 to 4, then 4, 6, 7 and 19 rank 5 to 8. The
// ranks are all different. An id of 20 or more ranks as itself and so comes after them.
int TypeRank(WORD typeId) {
    static constexpr std::array<int, 20> kRank = {0, 18, 9, 12, 5, 1, 6, 7, 2, 16, 10, 3, 11, 17, 13, 4, 19, 14, 15, 8};
    return typeId < kRank.size() ? kRank[typeId] : typeId;
}

// Compares byte by byte in upper case and returns -1, 0 or 1. When one text begins with the other,
// the shorter comes first: "ab" stands before "ABC".
int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a byte above 127 may be in a plain char.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An element without a dictionary counts as type 0, so callers need no null check before comparing
// types.
WORD TypeIdOf(const CGenericElement* element) {
    const CGenericDict* dict = element->GetOwnerDict();
    return dict == nullptr ? 0 : dict->GetTypeId();
}

// The type's icon, drawn for the program: a tile in the category's colour with the type's letters.
QIcon DrawTypeIcon(WORD typeId, const std::string& typeName) {
    static const std::map<DWORD, QColor> colours = {
        {PRJ_CAT_INPUT, QColor(46, 125, 50)},      {PRJ_CAT_OUTPUT, QColor(198, 40, 40)},
        {PRJ_CAT_INTERFACE, QColor(21, 101, 192)}, {PRJ_CAT_COUNTER, QColor(230, 126, 0)},
        {PRJ_CAT_SUPERVISION, QColor(106, 27, 154)}, {PRJ_CAT_VFSM, QColor(0, 121, 107)},
        {PRJ_CAT_UNIT, QColor(93, 64, 55)},        {PRJ_CAT_ALL, QColor(84, 110, 122)},
    };
    // The pixmap has 32 by 32 real pixels but is painted in 16 by 16 units, which keeps the tile
    // sharp on high-resolution screens.
    const int dpr = 2;
    QPixmap pixmap(16 * dpr, 16 * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour follows the category, not the type; a mask missing from the table gets grey.
    const auto it = colours.find(CategoryOfType(typeId));
    painter.setBrush(it == colours.end() ? QColor(96, 96, 96) : it->second);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(typeName.size() > 2 ? 7 : 8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 1, 16, 14), Qt::AlignCenter, ToQt(typeName.substr(0, 2)));
    return QIcon(pixmap);
}

// Drawn once per type and kept: the list shows thousands of items of a few types.
QIcon TypeIcon(WORD typeId, const std::string& typeName) {
    static std::map<std::pair<WORD, std::string>, QIcon> icons;
    // try_emplace adds an empty icon only when the key is new, and only then is the tile drawn.
    // The text is part of the key, so a category's tile and a type's tile with the same id do not
    // replace each other.
    auto [it, added] = icons.try_emplace({typeId, typeName});
    if (added)
        it->second = DrawTypeIcon(typeId, typeName);
    return it->second;
}

// The tile's colour is chosen by type id, so this looks for an id that leads back to the wanted
// mask. When several match, the last one wins, which does no harm because they share a colour: a
// mask of 8 matches 3, 14, 17 and 18 and ends with 18. Without a match the id stays 0.
QIcon CategoryIcon(DWORD mask) {
    static const std::map<DWORD, const char*> letters = {
        {PRJ_CAT_INPUT, "I"},   {PRJ_CAT_OUTPUT, "O"}, {PRJ_CAT_INTERFACE, "If"},
        {PRJ_CAT_COUNTER, "C"}, {PRJ_CAT_SUPERVISION, "S"}, {PRJ_CAT_VFSM, "M"},
        {PRJ_CAT_UNIT, "U"},    {PRJ_CAT_ALL, "A"},
    };
    WORD typeId = 0;
    for (WORD id = 1; id < 20; ++id)
        if (CategoryOfType(id) == mask)
            typeId = id;
    // No id below 20 stands for the document's own types, so the first id of each range is used
    // for its colour.
    if (mask == PRJ_CAT_VFSM)
        typeId = 1000;
    if (mask == PRJ_CAT_UNIT)
        typeId = 2000;
    // at() throws for a mask without letters, so a new category needs an entry in the table above
    // too.
    return TypeIcon(typeId, letters.at(mask));
}

} // namespace

// Maps a type id to its category mask. Ids 1000 to 1999 are VFSM types, 2000 to 2999 unit types,
// and ids below 20 are looked up. The rest, such as 500 or 3000, fall to PRJ_CAT_ALL. The tree,
// the icons and SelectObject all rely on this one mapping, so it must agree with the category
// table.
DWORD CategoryOfType(WORD typeId) {
    static constexpr std::array<DWORD, 20> kCategory = {256, 64, 32, 8, 2, 1, 2, 2, 1, 16,
                                                        32,  1,  32, 16, 8, 1, 128, 8, 8, 2};
    if (typeId >= 2000 && typeId < 3000)
        return PRJ_CAT_UNIT;
    if (typeId >= 1000 && typeId < 2000)
        return PRJ_CAT_VFSM;
    return typeId < kCategory.size() ? kCategory[typeId] : PRJ_CAT_ALL;
}

// Folds the open id ranges into one index each: 2500 gives 16, 1500 gives 1, and 7 stays 7. The
// range from 2000 must be tested first, since the second test would take those ids as well.
int TypeImageIndex(WORD typeId) {
    if (typeId >= 2000 && typeId < 3000)
        return 16;
    if (typeId >= 1000)
        return 1;
    return typeId;
}

// The sort order of the object list. Two fixed types go by rank, two types of the same range by
// type name, and any other pair by id, so fixed types come before VFSM types and those before
// units. Objects of one type go by name. It must stay a strict ordering, false for equal elements,
// because std::stable_sort depends on that.
bool IsListedBefore(const CGenericElement* a, const CGenericElement* b) {
    const WORD ta = TypeIdOf(a);
    const WORD tb = TypeIdOf(b);
    if (ta != tb) {
        if (ta < 1000 && tb < 1000)
            return TypeRank(ta) < TypeRank(tb);
        const bool sameGroup = (ta >= 1000 && ta < 2000 && tb >= 1000 && tb < 2000) ||
                               (ta >= 2000 && ta < 3000 && tb >= 2000 && tb < 3000);
        if (sameGroup) {
            // Both dictionaries exist here, because an id of 1000 or more can only have come from
            // one. Types with different ids but equal names fall through to the comparison of
            // object names.
            const int byName = CompareNoCase(a->GetOwnerDict()->GetTypeName(), b->GetOwnerDict()->GetTypeName());
            if (byName != 0)
                return byName < 0;
        } else {
            return ta < tb;
        }
    }
    return CompareNoCase(a->GetName(), b->GetName()) < 0;
}

// --- CTypeTree

CTypeTree::CTypeTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
}

// Finds the row of a category, or null while the tree is empty. It counts on the shape
// FillTypeTree builds: one root with the categories as its direct children. Type rows carry their
// category's mask too, so a search of the whole tree could return the wrong kind of row.
QTreeWidgetItem* CTypeTree::CategoryItem(DWORD mask) const {
    if (topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* root = topLevelItem(0);
    if (mask == PRJ_CAT_ALL)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, MaskRole).toUInt() == mask)
            return root->child(i);
    return nullptr;
}

QTreeWidgetItem* CTypeTree::TypeItem(const CGenericDict* pDict) const {
    for (QTreeWidgetItemIterator it(const_cast<CTypeTree*>(this)); *it != nullptr; ++it)
        if (DictOf(*it) == pDict && pDict != nullptr)
            return *it;
    return nullptr;
}

// Returns null for the root and for categories, whose DictRole is never set; callers use this to
// tell a type row from a category row. The item only refers to the dictionary and does not own it.
CGenericDict* CTypeTree::DictOf(const QTreeWidgetItem* item) {
    return item == nullptr ? nullptr : reinterpret_cast<CGenericDict*>(item->data(0, DictRole).value<quintptr>());
}

// --- CRBListBox

CRBListBox::CRBListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setIconSize(QSize(16, 16));
    // Every row has the same height, which lets Qt lay out a long list without measuring each
    // item.
    setUniformItemSizes(true);
}

CGenericElement* CRBListBox::ElementOf(const QListWidgetItem* item) {
    return item == nullptr ? nullptr : reinterpret_cast<CGenericElement*>(item->data(Qt::UserRole).value<quintptr>());
}

// Compares addresses only and never reads the element, so it can also be asked about an object
// that may have left the list. Returns -1 when it is not there.
int CRBListBox::Find(const CGenericElement* pElement) const {
    for (int i = 0; i < count(); ++i)
        if (ElementOf(item(i)) == pElement)
            return i;
    return -1;
}

// Gives the selected rows from top to bottom, an order that Qt's selectedItems() does not promise.
std::vector<int> CRBListBox::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// Searches downwards from the row after the current one and wraps round. With 5 rows and row 3
// current it tries 4, 0, 1, 2 and 3, so the current row comes last and a sole match is found
// again. Without a current row the search starts at row 0. In an empty list the loop does not run,
// and the result is -1.
int CRBListBox::NextStartingWith(char c) const {
    const int n = count();
    const int caret = currentRow() < 0 ? n - 1 : currentRow();
    const int wanted = std::toupper(static_cast<unsigned char>(c));
    for (int step = 1; step <= n; ++step) {
        const int row = (caret + step) % n;
        const CGenericElement* element = ElementAt(row);
        if (element != nullptr && !element->GetName().empty() &&
            std::toupper(static_cast<unsigned char>(element->GetName()[0])) == wanted)
            return row;
    }
    return -1;
}

void CRBListBox::mousePressEvent(QMouseEvent* event) {
    // A right press selects the item under the mouse as a left press would, unless it would undo a
    // selection of several items.
    if (event->button() == Qt::RightButton) {
        const bool keep = selectedItems().size() > 1 ||
                          (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
        if (!keep) {
            if (QListWidgetItem* hit = itemAt(event->position().toPoint())) {
                clearSelection();
                setCurrentItem(hit);
                hit->setSelected(true);
            }
        }
        // The base class does not see the right press, so it cannot reduce a multiple selection to
        // one item before the menu opens.
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CRBListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The menu is asked for on release, when the press has already settled which items it will
        // act on.
        emit contextMenuAsked();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void CRBListBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // A single visible character without Ctrl or Alt jumps to the next matching name. Space is
    // left out and goes to the base class with the other keys.
    if (text.size() == 1 && text[0].isPrint() && !text[0].isSpace() &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        // The names are matched on their first byte, so only the first byte of the typed text
        // counts.
        const int row = NextStartingWith(FromQt(text)[0]);
        if (row >= 0) {
            clearSelection();
            setCurrentRow(row);
            item(row)->setSelected(true);
        }
        // The key is used up even when no name matches, which keeps the base class's own keyboard
        // search out of it.
        return;
    }
    QListWidget::keyPressEvent(event);
}

// --- CPrjView

CPrjView::CPrjView(QWidget* parent) : CFormView(parent) {
    (void)kRegistered;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 5);
    layout->setSpacing(5);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Neither side can be dragged shut; the finer limits are set by ApplySplitterLimits.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(5);

    auto* left = new QWidget(m_splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    m_typeHeader = new QLabel(ToQt(GetString(IDS_OBJECT_TYPE)), left);
    m_typeHeader->setContentsMargins(4, 2, 4, 2);
    m_typeHeader->setFrameShape(QFrame::StyledPanel);
    m_tree = new CTypeTree(left);
    leftLayout->addWidget(m_typeHeader);
    leftLayout->addWidget(m_tree, 1);

    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    auto* nameHeader = new QLabel(ToQt(GetString(IDS_OBJECT_NAME)), right);
    nameHeader->setContentsMargins(4, 2, 4, 2);
    nameHeader->setFrameShape(QFrame::StyledPanel);
    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(0);
    m_filterButton = new QToolButton(right);
    m_filterButton->setText(QStringLiteral(">"));
    m_filterButton->setCheckable(true);
    m_filterButton->setFixedWidth(24);
    m_filterButton->setToolTip(QStringLiteral("Filter object names"));
    m_filter = new QComboBox(right);
    m_filter->setEditable(true);
    // Enter must not add an entry by itself, because OnFilterToggled adds a text when it is put to
    // use.
    m_filter->setInsertPolicy(QComboBox::NoInsert);
    // With the width hint ignored, a long filter text cannot force the right side wider.
    m_filter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_filter->setMinimumWidth(40);
    filterRow->addWidget(m_filterButton);
    filterRow->addWidget(m_filter, 1);
    m_list = new CRBListBox(right);
    m_list->setMinimumWidth(60);
    right->setMinimumWidth(80);
    left->setMinimumWidth(kMinSplitter);
    rightLayout->addWidget(nameHeader);
    rightLayout->addLayout(filterRow);
    rightLayout->addWidget(m_list, 1);
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    // Extra width goes to the object list, and the type tree keeps its size.
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(ID_PRJ_NEW, "&New.."));
    buttons->addWidget(AddButton(ID_PRJ_VFSM, "&VFSM"));
    buttons->addWidget(AddButton(ID_PRJ_DELETE, "&Delete"));
    buttons->addWidget(AddButton(ID_PRJ_DUPLICATE, "D&uplicate"));
    QPushButton* properties = AddButton(ID_PRJ_PROPERTIES, "Proper&ties...");
    properties->setDefault(true);
    buttons->addWidget(properties);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    Button(ID_PRJ_NEW)->setToolTip(QStringLiteral("Create new object"));
    Button(ID_PRJ_VFSM)->setToolTip(QStringLiteral("Select all VFSM objects"));
    Button(ID_PRJ_DELETE)->setToolTip(QStringLiteral("Delete object"));
    Button(ID_PRJ_DUPLICATE)->setToolTip(QStringLiteral("Duplicate object with all properties"));
    properties->setToolTip(QStringLiteral("Edit object properties"));

    // Buttons, shortcuts and the context menu share these command ids, so each action has a single
    // handler.
    OnCommand(ID_PRJ_NEW, [this] { OnNew(); });
    OnCommand(ID_PRJ_DELETE, [this] { OnDelete(); });
    OnCommand(ID_PRJ_DUPLICATE, [this] { OnDuplicate(); });
    OnCommand(ID_PRJ_PROPERTIES, [this] { OnProperties(); });
    OnCommand(ID_PRJ_VFSM, [this] { OnVfsm(); });
    OnCommand(ID_PRJ_COPY_NAME, [this] { OnCopyName(); });
    OnCommand(ID_PRJ_WHERE_USED, [this] { OnWhereUsed(); });
    OnCommand(ID_PRJ_MARK_NOT_USED, [this] { OnMarkNotUsed(); });
    OnCommand(ID_SMS_DIAGRAM_GRID, [this] {
        if (CPrjDoc* doc = GetPrjDoc())
            doc->SetSnapToGrid(!doc->GetSnapToGrid());
    });
    OnUpdateCommand(ID_SMS_DIAGRAM_GRID, [this](CCmdUI& ui) {
        CPrjDoc* doc = GetPrjDoc();
        ui.Enable(doc != nullptr);
        ui.SetCheck(doc != nullptr && doc->GetSnapToGrid() ? 1 : 0);
    });
    OnCommand(ID_SMS_DIAGRAM_GRID_SETTINGS, [this] { OnGridSettings(); });
    // Printing is the diagram's; the project window has nothing to print.
    OnUpdateCommand(ID_FILE_PRINT, [](CCmdUI& ui) { ui.Enable(FALSE); });
    SetAccelerators({{Qt::Key_W, Qt::ControlModifier, ID_PRJ_WHERE_USED},
                     {Qt::Key_M, Qt::ControlModifier, ID_PRJ_MARK_NOT_USED}});
    WatchKeys(m_list);
    WatchKeys(m_tree);

    // Selecting a tree row refills the list at once, within the same call. SelectObject and OnVfsm
    // depend on this.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { FillObjectList(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        CGenericDict* dict = CTypeTree::DictOf(item);
        CPrjDoc* doc = GetPrjDoc();
        if (dict == nullptr || doc == nullptr)
            return;
        // A stand-in object of the type leads to the type's member file.
        CGenericElement generic;
        generic.SetName("Generic");
        generic.SetOwnerDict(dict);
        doc->OpenTypeFileOfObject(&generic);
    });
    // Expanding or collapsing a row while nothing is selected also selects it, so the list shows
    // its objects. The root is left out.
    auto selectExpanded = [this](QTreeWidgetItem* item) {
        if (m_tree->selectedItems().isEmpty() && item != m_tree->CategoryItem(PRJ_CAT_ALL))
            item->setSelected(true);
    };
    connect(m_tree, &QTreeWidget::itemExpanded, this, selectExpanded);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, selectExpanded);
    // While m_bFilling is set, the code that changes the selection decides itself whether the
    // panel is told.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_bFilling)
            ShowSelection();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
    connect(m_list, &CRBListBox::contextMenuAsked, this, [this] { OnContextMenu(); });
    connect(m_filterButton, &QToolButton::toggled, this, [this](bool on) { OnFilterToggled(on); });
    // Editing the text or choosing a filter releases ">"; the filter in force stays until pressed.
    connect(m_filter, &QComboBox::editTextChanged, this, [this] { m_filterButton->setChecked(false); });
    // The left pane starts at 0, so the handle's position is also that pane's width. It is stored
    // first and then brought within the limits.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int pos) {
        m_splitterPos = pos;
        ApplySplitterLimits();
    });
}

CPrjView::~CPrjView() {
    // Covers the case where the view goes without an earlier OnDestroy; after one, the call does
    // nothing.
    OnDestroy();
}

// Saves the splitter position and the window rectangles once, and only for a view that got through
// OnInitialUpdate. Otherwise a position that was never read would overwrite the stored one.
void CPrjView::OnDestroy() {
    if (!m_bInitialised)
        return;
    m_bInitialised = false;
    WriteSetting(SettingsKeys::ProjectSplitter, m_splitterPos);
    // A project without a path has no place for its rectangles file. For others the name is the
    // full path with ".rwp" added.
    if (CPrjDoc* doc = GetPrjDoc(); doc != nullptr && !doc->GetPathName().empty())
        App().SaveWindowRects(doc->GetPathName() + ".rwp");
}

// Null when the view has no document or one of another kind, so callers test the result.
CPrjDoc* CPrjView::GetPrjDoc() const {
    return dynamic_cast<CPrjDoc*>(GetDocument());
}

int CPrjView::GetViewKind() const {
    return KIND_PROJECT;
}

// The order matters: the tree is filled before its root can be selected, that selection fills the
// list, and the splitter is placed before the frame is told it may maximise.
void CPrjView::OnInitialUpdate() {
    if (auto* frame = dynamic_cast<IProjectFrame*>(GetParentFrame()))
        frame->SetMinTrackSize(380, 250);
    FillTypeTree();
    // The window opens on every object rather than on an empty list.
    if (QTreeWidgetItem* all = m_tree->CategoryItem(PRJ_CAT_ALL)) {
        m_tree->setCurrentItem(all);
        all->setSelected(true);
    }
    // From here on resizeEvent applies the splitter limits and OnDestroy saves.
    m_bInitialised = true;
    int position = ReadSetting(SettingsKeys::ProjectSplitter);
    if (position <= kMinSplitter)
        position = kMinSplitter;
    SetSplitterPosition(position);
    if (auto* frame = dynamic_cast<IProjectFrame*>(GetParentFrame()))
        frame->SetMaximiseReady();
}

// Reacts only to the change of one object: marks the project as modified and brings the object's
// row up to date. Other hints, and those without an object, are ignored.
void CPrjView::OnUpdate(CView*, LPARAM hint, CObject* pHint) {
    if (hint != HINT_PRJ_OBJECT_CHANGED || pHint == nullptr)
        return;
    auto* element = dynamic_cast<CGenericElement*>(pHint);
    if (element == nullptr)
        return;
    if (CPrjDoc* doc = GetPrjDoc())
        doc->SetModifiedFlag(TRUE);
    // An object that is not listed must not disturb the list or the tree selection.
    if (m_list->Find(element) < 0)
        return;
    // The whole list is refilled because a new name can move the row. If the filter no longer
    // admits the object, SelectObject turns to its category and may still not find it.
    FillObjectList();
    SelectObject(element);
}

// Rebuilds the tree as root, categories and types. Type rows hold dictionary addresses, so it has
// to run again whenever the document's set of types changes.
void CPrjView::FillTypeTree() {
    // Clearing the tree can change its selection and so refill the list; the flag keeps such a
    // refill from reaching the panel.
    m_bFilling = true;
    m_tree->clear();
    CPrjDoc* doc = GetPrjDoc();
    auto* root = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("All Types")});
    QFont bold = m_tree->font();
    bold.setBold(true);
    auto setCategory = [&](QTreeWidgetItem* item, DWORD mask) {
        item->setData(0, CTypeTree::MaskRole, static_cast<uint>(mask));
        item->setData(0, CTypeTree::TypeRole, 0);
        item->setFont(0, bold);
        item->setIcon(0, CategoryIcon(mask));
    };
    setCategory(root, PRJ_CAT_ALL);
    auto addType = [&](QTreeWidgetItem* parent, CGenericDict* dict, WORD typeId) {
        auto* item = new QTreeWidgetItem(parent, QStringList{ToQt(dict->GetTypeName())});
        item->setData(0, CTypeTree::MaskRole, static_cast<uint>(CategoryOfType(typeId)));
        item->setData(0, CTypeTree::TypeRole, static_cast<uint>(TypeImageIndex(typeId)));
        item->setData(0, CTypeTree::DictRole, QVariant::fromValue(reinterpret_cast<quintptr>(dict)));
        item->setIcon(0, TypeIcon(typeId, dict->GetTypeName()));
    };
    for (const Category& category : Categories()) {
        auto* item = new QTreeWidgetItem(root, QStringList{QString::fromLatin1(category.name)});
        setCategory(item, category.mask);
        // Without a document the categories still appear, but empty.
        if (doc == nullptr)
            continue;
        CPrjTypesDict* types = doc->GetPrjTypesDict();
        // The fixed types in their table order within the category.
        for (WORD typeId = 1; typeId < CPrjTypesDict::kTypeCount && typeId < types->GetSlotCount(); ++typeId)
            if (CategoryOfType(typeId) == category.mask)
                if (CGenericDict* dict = types->GetDict(typeId))
                    addType(item, dict, typeId);
        // Adds the types of a document set in order of name, skipping empty slots. Each row takes
        // its id from the dictionary, not from the position in the set.
        auto addSet = [&](CFsmTypesDict* set) {
            std::vector<CGenericDict*> dicts;
            for (WORD i = 0; i < set->GetSize(); ++i)
                if (CGenericDict* dict = reinterpret_cast<CGenericDict*>(set->GetAt(i)))
                    dicts.push_back(dict);
            std::sort(dicts.begin(), dicts.end(), [](const CGenericDict* a, const CGenericDict* b) {
                return CompareNoCase(a->GetTypeName(), b->GetTypeName()) < 0;
            });
            for (CGenericDict* dict : dicts)
                addType(item, dict, dict->GetTypeId());
        };
        if (category.mask == PRJ_CAT_VFSM)
            addSet(doc->GetFsmTypesDict());
        if (category.mask == PRJ_CAT_UNIT)
            addSet(doc->GetUnitTypesDict());
    }
    root->setExpanded(true);
    m_bFilling = false;
    // Runs after the flag is lowered, so the panel can be told if its object is no longer
    // selected.
    FillObjectList();
}

// Turns the tree selection into dictionaries: a type row gives its own, a category those of its
// children, and the root those of all categories. An empty category gives none.
std::vector<CGenericDict*> CPrjView::SelectedDicts() const {
    std::vector<CGenericDict*> dicts;
    for (QTreeWidgetItem* item : m_tree->selectedItems()) {
        if (CGenericDict* dict = CTypeTree::DictOf(item)) {
            dicts.push_back(dict);
            continue;
        }
        std::vector<QTreeWidgetItem*> categories;
        if (item->data(0, CTypeTree::MaskRole).toUInt() == PRJ_CAT_ALL)
            for (int i = 0; i < item->childCount(); ++i)
                categories.push_back(item->child(i));
        else
            categories.push_back(item);
        for (QTreeWidgetItem* category : categories)
            for (int i = 0; i < category->childCount(); ++i)
                if (CGenericDict* dict = CTypeTree::DictOf(category->child(i)))
                    dicts.push_back(dict);
    }
    return dicts;
}

// Rebuilds the list from the selected dictionaries and keeps a single selected object selected if
// it is still listed. Otherwise the panel is asked to let its object go.
void CPrjView::FillObjectList() {
    CGenericElement* remembered = nullptr;
    if (m_list->SelectedRows().size() == 1)
        remembered = m_list->ElementAt(m_list->currentRow());
    // The former value is put back at the end, so a refill inside another filling operation does
    // not lower the flag too early.
    const bool wasFilling = m_bFilling;
    m_bFilling = true;
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    std::vector<CGenericElement*> elements;
    CListModel names;
    for (CGenericDict* dict : SelectedDicts()) {
        names.ResetContent();
        // Without a filter a null pointer is passed, not an empty text.
        dict->FillObjectList(&names, m_filterText.empty() ? nullptr : &m_filterText);
        for (int i = 0; i < names.GetCount(); ++i)
            elements.push_back(reinterpret_cast<CGenericElement*>(names.GetItemData(i)));
    }
    // Merges the dictionaries into one order; elements that compare equal keep the order in which
    // they were collected.
    std::stable_sort(elements.begin(), elements.end(), IsListedBefore);
    for (CGenericElement* element : elements) {
        const CGenericDict* dict = element->GetOwnerDict();
        const WORD typeId = dict == nullptr ? 0 : dict->GetTypeId();
        std::string text = element->GetName();
        // VFSM and unit objects show their type as well: "Pump" of type "Motor" reads "Pump
        // (Motor)". The row text is therefore not the name, and code that needs the name takes it
        // from the element. An id this high also means that dict is not null.
        if (typeId >= 1000)
            text += " (" + dict->GetTypeName() + ")";
        auto* item = new QListWidgetItem(ToQt(text));
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(element)));
        item->setIcon(TypeIcon(typeId, dict == nullptr ? std::string() : dict->GetTypeName()));
        m_list->addItem(item);
    }
    m_list->setUpdatesEnabled(true);
    m_bFilling = wasFilling;
    // The same object is still listed, so the panel has nothing to change and is not called.
    if (remembered != nullptr && m_list->Find(remembered) >= 0) {
        SelectObject(remembered);
        return;
    }
    // Within a larger operation, the caller deals with the panel when it is done.
    if (wasFilling)
        return;
    // The panel lets its object go; when its edits cannot be applied, that object stays selected.
    if (IObjectPropertyPanel* panel = ObjectPropertyPanel(); panel != nullptr && !panel->ShowObject(nullptr)) {
        m_bFilling = true;
        SelectShownObject();
        m_bFilling = false;
        ShowPanel();
    }
}

// Makes one row both current and the only selected one; a negative row just clears the selection.
void CPrjView::SelectOnly(int row) {
    m_list->clearSelection();
    if (row < 0)
        return;
    // NoUpdate moves the current row without touching the selection, which the next line then
    // sets.
    m_list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    m_list->item(row)->setSelected(true);
    m_list->scrollToItem(m_list->item(row));
}

// Selects an object without telling the panel about its row. If it is not listed, the tree is
// switched to the object's category, which refills the list, and the search is repeated. An object
// hidden by the filter is still not found, and the call then ends without selecting it.
void CPrjView::SelectObject(CGenericElement* pElement) {
    if (pElement == nullptr)
        return;
    int row = m_list->Find(pElement);
    if (row < 0) {
        const CGenericDict* dict = pElement->GetOwnerDict();
        QTreeWidgetItem* category = m_tree->CategoryItem(CategoryOfType(dict == nullptr ? 0 : dict->GetTypeId()));
        if (category != nullptr) {
            m_tree->clearSelection();
            category->setSelected(true);
            m_tree->setCurrentItem(category);
        }
        row = m_list->Find(pElement);
    }
    if (row < 0)
        return;
    // Some callers have already raised the flag, so it is restored and not simply cleared.
    const bool wasFilling = m_bFilling;
    m_bFilling = true;
    SelectOnly(row);
    m_bFilling = wasFilling;
}

// Takes the list back to the object the panel kept after a refusal. Callers raise m_bFilling
// around it, because the tree may switch and would otherwise ask the panel again.
void CPrjView::SelectShownObject() {
    if (IObjectPropertyPanel* panel = ObjectPropertyPanel())
        if (CGenericElement* shown = panel->GetShownObject())
            SelectObject(shown);
}

void CPrjView::ShowPanel() {
    ShowObjectPropertyBar();
}

// Hands the panel the selected object, or null when none or several are selected. FALSE means that
// the panel refused; the old object is then selected again and the panel brought up so that the
// user can see why. Without a panel there is nothing to refuse, and the result is TRUE.
BOOL CPrjView::ShowSelection() {
    m_bShowSucceeded = true;
    // The docked panel or, with "OldObjectProperties", the floating window.
    IObjectPropertyPanel* panel = ObjectPropertyPanel();
    if (panel == nullptr)
        return TRUE;
    CGenericElement* element = nullptr;
    if (m_list->currentRow() >= 0 && m_list->count() > 0 && m_list->SelectedRows().size() == 1)
        element = m_list->ElementAt(m_list->currentRow());
    if (panel->ShowObject(element))
        return TRUE;
    m_bFilling = true;
    SelectShownObject();
    m_bFilling = false;
    ShowPanel();
    m_bShowSucceeded = false;
    return FALSE;
}

// Leads from a message to its object and, where one is named, to the property. A message without
// an object only shows its text in the status bar. The result is TRUE in every case, including
// when the object no longer exists.
BOOL CPrjView::ShowMessageSource(const CPrjMessage& message) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc != nullptr && !message.m_object.IsNull()) {
        CGenericElement* element = doc->GetPrjTypesDict()->ResolveRef(message.m_object);
        if (element == nullptr) {
            SetStatusString("Object not found (can be already deleted)");
            Ui().Beep(MB_ICONEXCLAMATION);
            return TRUE;
        }
        SelectObject(element);
        IObjectPropertyPanel* panel = ObjectPropertyPanel();
        // If the panel keeps its present object, no property is selected, since it would be looked
        // up in the wrong object; the message text still appears.
        if (panel != nullptr && panel->ShowObject(element)) {
            ShowPanel();
            if (auto* grid = dynamic_cast<CObjectPropPanel*>(panel); grid != nullptr && message.m_nProperty != kNoMessageProperty) {
                const auto id = static_cast<int>(message.m_nProperty);
                // The sign is dropped, so -12 and 12 both select property 12.
                grid->SelectProp(static_cast<UINT>(id < 0 ? -id : id));
            }
        }
    }
    SetStatusString(message.m_strText);
    return TRUE;
}

// This view's OnUpdate ignores a hint without an object, so its own list is refilled directly
// before the views are told.
void CPrjView::RefreshObjects() {
    FillObjectList();
    if (CPrjDoc* doc = GetPrjDoc())
        doc->UpdateAllViews(HINT_ALL, nullptr);
}

// Works only with a type row selected; a category does not say which type to create.
void CPrjView::OnNew() {
    const auto selected = m_tree->selectedItems();
    CPrjDoc* doc = GetPrjDoc();
    if (selected.size() != 1 || doc == nullptr)
        return;
    CGenericDict* dict = CTypeTree::DictOf(selected.front());
    if (dict == nullptr)
        return;
    std::string name;
    dict->MakeUniqueName(name);
    CGenericElement* element = nullptr;
    if (doc->AddObject(dict, name, &element) == kNoSlotValue || element == nullptr)
        return;
    // The list must hold the new object before it can be selected, and only then is it shown in
    // the panel.
    FillObjectList();
    SelectObject(element);
    ShowSelection();
}

// Empty names mean that nobody uses the object, or that there is no document to search.
void CPrjView::UsersOf(const CGenericElement* pElement, std::string& names) const {
    names.clear();
    if (CPrjDoc* doc = GetPrjDoc())
        doc->GetPrjTypesDict()->FindUsers(pElement->GetRef(), &names);
}

// Deletes the selected objects one at a time. An object still in use is reported and kept, and the
// others need a Yes each; No skips only that object.
void CPrjView::OnDelete() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    const std::vector<int> rows = m_list->SelectedRows();
    const int caret = m_list->currentRow();
    // Elements are collected first because row numbers shift with every row taken out.
    std::vector<CGenericElement*> elements;
    for (int row : rows)
        elements.push_back(m_list->ElementAt(row));
    bool viewsChanged = false;
    m_bFilling = true;
    for (CGenericElement* element : elements) {
        std::string users;
        UsersOf(element, users);
        if (!users.empty()) {
            // The names come one per line, each after a line break.
            Ui().MessageBox(FormatString2(GetString(IDS_OBJECT_USED), element->GetName(), users.substr(1)),
                            MB_OK | MB_ICONERROR);
            continue;
        }
        if (Ui().MessageBox("Are you sure?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            continue;
        // The row goes first, while its element still exists, so the list never holds the address
        // of a removed object.
        delete m_list->takeItem(m_list->Find(element));
        // The id is read now because the element must not be touched once it has left its
        // dictionary.
        const WORD typeId = element->GetOwnerDict() == nullptr ? 0 : element->GetOwnerDict()->GetTypeId();
        doc->RemoveObject(element);
        if (IObjectPropertyPanel* panel = ObjectPropertyPanel())
            panel->ClearObject();
        CGenericDict* dict = element->GetOwnerDict();
        // Holds what RemoveAt hands back until the end of this pass, after the document and the
        // panel have let go of the element.
        std::unique_ptr<CDictItem> removed;
        if (dict != nullptr)
            removed = dict->RemoveAt(element->GetSlot());
        doc->SetModifiedFlag(TRUE);
        // Only VFSM and unit objects concern the other views, which are told once after the loop
        // and not for every object.
        if (typeId >= 1000 && typeId < 3000)
            viewsChanged = true;
    }
    m_bFilling = false;
    if (viewsChanged)
        doc->UpdateAllViews(HINT_ALL, nullptr);
    // Chooses what to show next. A single object still selected is shown. If the only selected
    // object was deleted, the row that moved into its place is taken, or the last one: after
    // deleting row 4 of 5, min(4, 3) gives row 3.
    const std::vector<int> left = m_list->SelectedRows();
    if (left.size() == 1) {
        ShowSelection();
    } else if (left.empty() && rows.size() == 1 && m_list->count() > 0) {
        SelectOnly(std::min(caret, m_list->count() - 1));
        ShowSelection();
    }
}

void CPrjView::OnDuplicate() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr || m_list->currentRow() < 0)
        return;
    // The panel gets the chance to apply its pending edits first; if it refuses, nothing is
    // copied.
    if (!ShowSelection())
        return;
    std::vector<CGenericElement*> sources;
    for (int row : m_list->SelectedRows())
        sources.push_back(m_list->ElementAt(row));
    for (CGenericElement* source : sources) {
        CGenericDict* dict = source->GetOwnerDict();
        std::string name = source->GetName();
        // The source's name is the starting point for a unique one. A nonzero result ends the
        // loop, as does a failed AddObject below; copies already made stay.
        if (dict == nullptr || dict->MakeUniqueName(name))
            break;
        CGenericElement* copy = nullptr;
        if (doc->AddObject(dict, name, &copy) == kNoSlotValue || copy == nullptr)
            break;
        copy->CopyProperties(*source);
        // Set after the properties are copied, so the unique name stands whatever CopyProperties
        // brought along.
        copy->SetName(name);
    }
    FillObjectList();
    m_bFilling = true;
    m_list->clearSelection();
    // The sources, not the copies, are selected again. The flag keeps the panel from being called
    // for every row.
    for (CGenericElement* source : sources)
        if (const int row = m_list->Find(source); row >= 0)
            m_list->item(row)->setSelected(true);
    m_bFilling = false;
}

void CPrjView::OnProperties() {
    if (m_list->currentRow() < 0 || m_list->count() == 0)
        return;
    ShowPanel();
    ShowSelection();
}

void CPrjView::OnVfsm() {
    if (QTreeWidgetItem* category = m_tree->CategoryItem(PRJ_CAT_VFSM)) {
        m_tree->clearSelection();
        m_tree->setCurrentItem(category);
        category->setSelected(true);
    }
}

// Pressing puts the typed text into force as the filter, and releasing clears it; either way the
// list is refilled. An edit of the text releases the button and so ends here too.
void CPrjView::OnFilterToggled(bool pressed) {
    if (pressed) {
        const QString text = m_filter->currentText();
        m_filterText = FromQt(text);
        // Each text is kept once for later choice, and "Ab" and "ab" count as different.
        if (m_filter->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            // Adding the entry can change the edit text, and that signal would release the button
            // in the middle of its own press.
            const QSignalBlocker blocker(m_filter);
            m_filter->addItem(text);
            m_filter->setEditText(text);
        }
    } else {
        m_filterText.clear();
    }
    FillObjectList();
}

// Copies the plain name, without the type that the list may show after it.
void CPrjView::OnCopyName() {
    if (const CGenericElement* element = m_list->ElementAt(m_list->currentRow()))
        QApplication::clipboard()->setText(ToQt(element->GetName()));
}

// Looks at the current row only, even when several are selected.
void CPrjView::OnWhereUsed() {
    const CGenericElement* element = m_list->ElementAt(m_list->currentRow());
    if (element == nullptr)
        return;
    std::string users;
    // A non-empty result begins with a line break, which substr(1) below removes.
    UsersOf(element, users);
    if (users.empty())
        Ui().MessageBox(GetString(IDS_OBJECT_NOT_USED), MB_OK | MB_ICONINFORMATION, GetString(IDS_WHERE_USED));
    else
        Ui().MessageBox(FormatString2(GetString(IDS_OBJECT_USED), element->GetName(), users.substr(1)),
                        MB_OK | MB_ICONEXCLAMATION, GetString(IDS_WHERE_USED));
}

// Selects the listed objects that nothing uses, ready for OnDelete for example. Rows outside the
// current types or filter are not looked at. Every row costs a search for its users, so a long
// list takes time.
void CPrjView::OnMarkNotUsed() {
    m_bFilling = true;
    for (int row = 0; row < m_list->count(); ++row) {
        const CGenericElement* element = m_list->ElementAt(row);
        const WORD typeId = element->GetOwnerDict() == nullptr ? 0 : element->GetOwnerDict()->GetTypeId();
        std::string users;
        UsersOf(element, users);
        // Units are never marked, even without users. Rows that do not qualify lose their
        // selection.
        m_list->item(row)->setSelected(users.empty() && !(typeId >= 2000 && typeId < 3000));
    }
    m_bFilling = false;
    // The panel is told once, about the final selection.
    ShowSelection();
}

void CPrjView::OnGridSettings() {
    if (CPrjDoc* doc = GetPrjDoc())
        AskGridSize(*doc, 30, 60, this, m_runGridDialog);
}

void CPrjView::OnContextMenu() {
    QMenu menu(this);
    const std::pair<UINT, const char*> entries[] = {
        {ID_PRJ_NEW, "&New"},           {ID_PRJ_DELETE, "&Delete"},
        {ID_PRJ_DUPLICATE, "D&uplicate"}, {ID_PRJ_PROPERTIES, "Proper&ties"},
        {ID_PRJ_COPY_NAME, "&Copy name"}, {ID_PRJ_WHERE_USED, "&Where used\tCtrl+W"},
        {ID_PRJ_MARK_NOT_USED, "&Mark not used\tCtrl+M"},
    };
    for (const auto& [id, text] : entries) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        // A structured binding cannot be captured by a lambda before C++20, hence the copy.
        const UINT command = id;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    // The menu opens beside the current row, not at the mouse: a row with left edge 0 and bottom
    // 39 gives (60, 34). Without a current row it opens near the top of the list.
    QPoint at(60, 0);
    if (QListWidgetItem* caret = m_list->currentItem()) {
        const QRect r = m_list->visualItemRect(caret);
        at = QPoint(r.left() + 60, r.bottom() - 5);
    }
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

// A plain double click runs the Properties command. With Shift it opens the type's file instead,
// provided the list holds exactly one object and that is a VFSM or unit object.
void CPrjView::OnDoubleClick() {
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
        if (m_list->count() != 1)
            return;
        CGenericElement* element = m_list->ElementAt(0);
        const WORD typeId = element->GetOwnerDict() == nullptr ? 0 : element->GetOwnerDict()->GetTypeId();
        if (typeId >= 1000 && typeId < 3000)
            if (CPrjDoc* doc = GetPrjDoc())
                doc->OpenTypeFileOfObject(element);
        return;
    }
    RunCommand(ID_PRJ_PROPERTIES);
}

void CPrjView::SetSplitterPosition(int position) {
    m_splitterPos = position;
    ApplySplitterLimits();
}

// Keeps the type tree at least kMinSplitter wide and leaves the right side about 100. With a total
// of 500, a position of 450 becomes 400. The limited value replaces the stored one, so a position
// reduced in a narrow window does not grow back when the window is widened.
void CPrjView::ApplySplitterLimits() {
    const int total = m_splitter->width();
    int position = std::max(m_splitterPos, kMinSplitter);
    // In a very narrow window the upper limit would fall below the lower one, so only the lower
    // one applies.
    if (total > kMinSplitter + 100)
        position = std::min(position, total - 100);
    m_splitterPos = position;
    const QSignalBlocker blocker(m_splitter);
    // At least 1 is passed for the right side, since the difference can be zero or negative before
    // the window has its real size.
    m_splitter->setSizes({position, std::max(1, total - position - m_splitter->handleWidth())});
}

void CPrjView::resizeEvent(QResizeEvent* event) {
    CFormView::resizeEvent(event);
    // Resizes that come before OnInitialUpdate are skipped, because the stored position has not
    // been read yet.
    if (m_bInitialised)
        ApplySplitterLimits();
}
