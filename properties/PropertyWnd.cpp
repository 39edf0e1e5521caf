/*
 * Edits the selected element on one of a set of pages built in advance, indexed by type code and
 * stacked below a blank page for no selection. Showing another element first asks the current page
 * to release its own; a refusal leaves everything as it was, otherwise the new page gets project
 * and element before the window is titled, sized and shown. m_nShownPage and the stack's current
 * index must stay in step. Closing, deselecting and clearing all go through Deselect.
 */
#include "properties/PropertyWnd.h"

#include "documents/PrjDoc.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/services/CurrentProject.h"
#include "model/support/StringTable.h"
#include "platform/qt/TextCodec.h"
#include "properties/FsmPages.h"
#include "properties/GenericDlg.h"
#include "properties/ObjectPages.h"
#include "properties/PropStrings.h"
#include "resources/Resources.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QStackedLayout>

CPropertyWnd::CPropertyWnd(QWidget* parent, IPropertyWndOwner* owner)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pStack(new QStackedLayout(this)), m_pOwner(owner) {
    RegisterResourceStrings();
    setObjectName(QStringLiteral("PropertyWnd"));
    // A tool window that leaves the activation where it is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // The loop index is the type code, the slot in m_pages and the stack position at once, so the
    // pages must be added in this order. Index 0 alone reaches the default branch and serves the
    // codes that have no page.
    for (int i = 0; i < kPageCount; ++i) {
        CGenericDlg* page = nullptr;
        switch (i) {
        case 1: page = new CTiDlg(this); break;
        case 2: page = new CAlDlg(this); break;
        case 3:
        case 4: page = new CDiDoDlg(this); break;
        case 5: page = new CParDlg(this); break;
        case 6: page = new CNoDlg(this); break;
        case 7: page = new CNiDlg(this); break;
        case 11: page = new COfunDlg(this); break;
        case 8: page = new CSwipDlg(this); break;
        case 9: page = new CCmdDlg(this); break;
        case 10: page = new CXdaDlg(this); break;
        case 12: page = new CDatDlg(this); break;
        case 13: page = new CUdcDlg(this); break;
        case 14: page = new CTabDlg(this); break;
        case 15: page = new CUnitDlg(this); break;
        case 16: page = new CFsmDlg(this); break;
        case 17: page = new CStrDlg(this); break;
        default: page = new CGenericDlg(this, 131); break;
        }
        page->SetOwner(m_pOwner);
        m_pages[std::size_t(i)] = page;
        m_pStack->addWidget(page);
    }
    // Added last, so it takes stack index 18, which is kNoPage.
    m_pStack->addWidget(new QWidget(this)); // nothing selected
    m_pStack->setCurrentIndex(kNoPage);
    setWindowTitle(ToQt(GetString(IDS_NOT_SELECTED)));
}

// Withdraws the registered panel when it is this window, so that no dangling pointer stays behind;
// another panel registered since is left alone.
CPropertyWnd::~CPropertyWnd() {
    if (ObjectPropertyPanel() == this)
        SetObjectPropertyPanel(nullptr);
}

void CPropertyWnd::SetOwner(IPropertyWndOwner* owner) {
    m_pOwner = owner;
    for (CGenericDlg* page : m_pages)
        page->SetOwner(owner);
}

BOOL CPropertyWnd::ShowObject(CGenericElement* pElement, BOOL noQuery, int controlId) {
    if (pElement == nullptr)
        return Deselect(noQuery);
    if (CGenericDlg* shown = ShownPage()) {
        if (shown->GetElement() == pElement) {
            shown->FocusControl(controlId);
            return TRUE;
        }
        if (!shown->ReleaseElement(noQuery))
            return FALSE;
    }
    // Codes from 18 up fall back to page 0: code 16 opens page 16, code 20 opens page 0.
    const DWORD code = pElement->GetTypeCode();
    const int index = code < DWORD(kPageCount) ? int(code) : 0;
    CGenericDlg* page = Page(index);
    CPrjDoc* doc = m_pDoc != nullptr ? m_pDoc : dynamic_cast<CPrjDoc*>(GetCurrentPrjDoc());
    page->SetProject(doc);
    m_nShownPage = index;
    page->SetElement(pElement);
    m_pStack->setCurrentIndex(index);
    const CGenericDict* dict = pElement->GetOwnerDict();
    std::string caption = GetString(IDS_PROPERTIES_CAPTION);
    // The caption text must contain "%s", since replace throws std::out_of_range when find returns
    // npos. An element without a dictionary gets an empty type name.
    caption.replace(caption.find("%s"), 2, dict != nullptr ? dict->GetTypeName() : std::string());
    setWindowTitle(ToQt(caption));
    // Read before show(), so a visible window stays where the user moved it, while a hidden one is
    // placed afresh.
    const bool placed = isVisible();
    adjustSize();
    if (!placed && parentWidget() != nullptr) {
        // First shown: at the owner's right edge and top, kept on the screen.
        const QRect owner = parentWidget()->window()->frameGeometry();
        QPoint at(owner.right() - width(), owner.top());
        if (const QScreen* screen = parentWidget()->screen()) {
            const QRect area = screen->availableGeometry();
            // The left edge wins when the window is wider than the area. With an owner ending at
            // 2100, a width of 300 and an area ending at 1919, x goes from 1800 to 1619.
            at.setX(std::max(area.left(), std::min(at.x(), area.right() - width())));
            at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - height())));
        }
        move(at);
    }
    show();
    page->FocusControl(controlId);
    return TRUE;
}

void CPropertyWnd::ReleaseObject(CGenericElement* pElement) {
    if (CGenericDlg* shown = ShownPage(); shown != nullptr && shown->GetElement() == pElement)
        Deselect(FALSE);
}

BOOL CPropertyWnd::Deselect(BOOL noQuery) {
    if (CGenericDlg* shown = ShownPage(); shown != nullptr && !shown->ReleaseElement(noQuery))
        return FALSE;
    m_nShownPage = kNoPage;
    m_pStack->setCurrentIndex(kNoPage);
    setWindowTitle(ToQt(GetString(IDS_NOT_SELECTED)));
    return TRUE;
}

BOOL CPropertyWnd::QuerySave() {
    CGenericDlg* shown = ShownPage();
    return shown != nullptr ? shown->QuerySave() : TRUE;
}

BOOL CPropertyWnd::IsModifiedPage() {
    CGenericDlg* shown = ShownPage();
    return shown != nullptr ? shown->IsModified() : FALSE;
}

// Recognises deleted objects through the element pointers stored in the item data, so it must run
// while those objects are still allocated. Items whose data holds no pointer stay.
void CPropertyWnd::PurgeDeleted() {
    CGenericDlg* shown = ShownPage();
    if (shown == nullptr)
        return;
    auto deleted = [](const QVariant& data) {
        const auto* element = reinterpret_cast<const CGenericElement*>(data.value<quintptr>());
        return element != nullptr && element->GetName().empty();
    };
    // Counting down keeps the remaining indexes valid after a removal.
    for (QComboBox* combo : shown->findChildren<QComboBox*>())
        for (int i = combo->count() - 1; i >= 0; --i)
            if (deleted(combo->itemData(i)))
                combo->removeItem(i);
    // takeItem hands the item over to the caller, hence the delete.
    for (QListWidget* list : shown->findChildren<QListWidget*>())
        for (int i = list->count() - 1; i >= 0; --i)
            if (deleted(list->item(i)->data(Qt::UserRole)))
                delete list->takeItem(i);
}

BOOL CPropertyWnd::ShowObject(CGenericElement* pElement) {
    CGenericDlg* shown = ShownPage();
    if (shown != nullptr && shown->GetElement() == pElement)
        return shown->QuerySave();
    if (pElement == nullptr && shown == nullptr)
        return TRUE;
    return ShowObject(pElement, FALSE, 0);
}

CGenericElement* CPropertyWnd::GetShownObject() const {
    CGenericDlg* shown = ShownPage();
    return shown != nullptr ? shown->GetElement() : nullptr;
}

void CPropertyWnd::ClearObject() {
    // noQuery is TRUE here, unlike in closeEvent, where the user may still cancel.
    Deselect(TRUE);
}

BOOL CPropertyWnd::IsModified() const {
    return const_cast<CPropertyWnd*>(this)->IsModifiedPage();
}

UINT CPropertyWnd::HelpId() const {
    CGenericDlg* shown = ShownPage();
    // Template 131, for instance, gives 131 + 131072 = 131203.
    return shown != nullptr ? shown->GetTemplateId() + 0x20000 : 0;
}

void CPropertyWnd::closeEvent(QCloseEvent* event) {
    if (!Deselect(FALSE)) {
        event->ignore();
        return;
    }
    event->accept();
}

void CPropertyWnd::keyPressEvent(QKeyEvent* event) {
    // The same choice of project as in ShowObject; without one, F4 goes to the base class like
    // other keys.
    CPrjDoc* doc = m_pDoc != nullptr ? m_pDoc : dynamic_cast<CPrjDoc*>(GetCurrentPrjDoc());
    if (event->key() == Qt::Key_F4 && doc != nullptr) {
        if (event->modifiers() & Qt::ShiftModifier)
            doc->OnPrevError();
        else
            doc->OnNextError();
        return;
    }
    QWidget::keyPressEvent(event);
}
