/*
 * Shows a project's member files in a small frameless list and opens the chosen one through the
 * application. Create empties and shows the list, AddFile then fills it, and a key or mouse
 * release leads to OpenSelected.
 */
#include "app/FileInPrjLB.h"

#include "app/FsmApp.h"
#include "platform/qt/TextCodec.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kPathRole = Qt::UserRole + 1;
}

CFileInPrjLB::CFileInPrjLB(QWidget* owner) : QListWidget(owner) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setObjectName(QStringLiteral("MemberPopup"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
}

bool CFileInPrjLB::Create(int x, int y) {
    // Entries of the last showing go here, so AddFile must be called after Create.
    clear();
    setGeometry(x, y, 300, 200);
    show();
    raise();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
    return true;
}

void CFileInPrjLB::AddFile(const std::string& name, const std::string& fullPath) {
    auto* item = new QListWidgetItem(ToQt(name));
    item->setData(kPathRole, ToQt(fullPath));
    addItem(item);
}

std::string CFileInPrjLB::PathOf(int row) const {
    const QListWidgetItem* entry = item(row);
    // A row out of range gives an empty path.
    return entry != nullptr ? FromQt(entry->data(kPathRole).toString()) : std::string();
}

void CFileInPrjLB::OpenSelected() {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return;
    // The list goes first: opening may take a while and moves the focus.
    const std::string path = PathOf(row(selected.front()));
    hide();
    if (CFsmApp* app = CFsmApp::Get())
        app->OpenDocumentFile(path);
}

void CFileInPrjLB::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenSelected();
        return;
    case Qt::Key_Escape:
        hide();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

void CFileInPrjLB::mouseReleaseEvent(QMouseEvent* event) {
    // The base class handles the release first, so the selection is settled before it is opened. A
    // release outside the viewport, after a drag for instance, opens nothing.
    QListWidget::mouseReleaseEvent(event);
    if (viewport()->rect().contains(event->position().toPoint()))
        OpenSelected();
}

void CFileInPrjLB::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    // Focus lost to a popup, such as a menu, leaves the list open.
    if (event->reason() != Qt::PopupFocusReason)
        hide();
}
