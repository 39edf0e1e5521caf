/*
 * Remembers two sizes for a dock panel, one docked and one floating, and answers layout queries
 * from them. Resize events feed new sizes back: a floating panel goes through CalcDynamicLayout,
 * which stores the side that changed, while a docked one writes m_dockedSize directly. Create puts
 * both sizes back to the default, so sizes to be kept must be set after it.
 */
#include "platform/qt/SizingDialogBar.h"

#include <QMainWindow>
#include <QResizeEvent>

CSizingDialogBar::CSizingDialogBar(const QString& title, QWidget* parent) : QDockWidget(title, parent) {}

BOOL CSizingDialogBar::Create(QMainWindow* parent, BOOL keepSize) {
    setParent(parent);
    m_bKeepSize = keepSize;
    m_dockedSize = m_floatingSize = kDefaultSize;
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    return TRUE;
}

CSize CSizingDialogBar::CalcDynamicLayout(int length, DWORD mode) {
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (mode & LM_STRETCH)
            return (mode & LM_HORZ) ? CSize(32767, m_dockedSize.cy) : CSize(m_dockedSize.cx, 32767);
        if (mode & LM_VERTDOCK)
            return CSize(m_dockedSize.cx, m_bStretchHeight ? m_parentClient.cy : m_dockedSize.cy);
        return CSize(m_bStretchWidth ? m_parentClient.cx : m_dockedSize.cx, m_dockedSize.cy);
    }
    if (mode & LM_MRUWIDTH)
        return m_floatingSize;
    // From here on the call is more than a query: it stores length as the floating height or
    // width, and with m_bKeepSize as the docked one too. With the resize flag off nothing is
    // stored and the default side is returned.
    if (mode & LM_LENGTHY) {
        if (!m_bResizeHeight)
            return CSize(m_floatingSize.cx, kDefaultSize.cy);
        m_floatingSize.cy = length;
        if (m_bKeepSize)
            m_dockedSize.cy = length;
        return CSize(m_floatingSize.cx, length);
    }
    if (!m_bResizeWidth)
        return CSize(kDefaultSize.cx, m_floatingSize.cy);
    m_floatingSize.cx = length;
    if (m_bKeepSize)
        m_dockedSize.cx = length;
    return CSize(length, m_floatingSize.cy);
}

void CSizingDialogBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    if (!isVisible())
        return;
    const QSize size = event->size();
    if (isFloating()) {
        // The same rules as a floating bar stretched by its border, one side at a time.
        if (size.height() != event->oldSize().height())
            CalcDynamicLayout(size.height(), LM_LENGTHY);
        // Mode 0 passes all the bit tests and reaches the width case at the end.
        if (size.width() != event->oldSize().width())
            CalcDynamicLayout(size.width(), 0);
    } else {
        m_dockedSize = CSize(size.width(), size.height());
    }
    if (QWidget* parent = parentWidget())
        m_parentClient = CSize(parent->width(), parent->height());
}
