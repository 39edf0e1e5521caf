/*
 * Gives the grid's in-place editors their Qt behaviour and passes on to the grid what the user
 * does in them. The edit offers its keys to OnEditKey first, the button sends Tab, Enter and
 * Escape to OnButtonKey, and a chosen list entry goes to OnListChosen. The list closes itself when
 * it loses the focus; as that happens before the button handles the press that took the focus, the
 * two share a one-shot flag in the grid. The grid pointer is used without a null check, so the
 * grid must outlive the parts' use of it.
 */
#include "properties/PropGridParts.h"

#include "properties/PropGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

CGridEdit::CGridEdit(CPropGrid* grid, QWidget* parent) : QLineEdit(parent), m_pGrid(grid) {
    setFrame(false);
    setTextMargins(4, 0, 0, 0);
}

void CGridEdit::keyPressEvent(QKeyEvent* event) {
    // A true answer means the grid has used the key, so the edit must not handle it as well.
    if (!m_pGrid->OnEditKey(event))
        QLineEdit::keyPressEvent(event);
}

// Tab must reach the grid's key handling instead of moving the focus.
bool CGridEdit::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would turn Tab into a focus change before keyPressEvent is called, so
        // both Tab keys are sent there directly.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CGridEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    m_pGrid->OnEditFocusOut();
}

CPropBtn::CPropBtn(CPropGrid* grid, QWidget* parent) : QToolButton(parent), m_pGrid(grid) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(false);
    connect(this, &QToolButton::clicked, grid, [grid] { grid->OnButton(); });
}

void CPropBtn::SetGlyph(bool downArrow) {
    if (downArrow) {
        setText(QString());
        setArrowType(Qt::DownArrow);
    } else {
        setArrowType(Qt::NoArrow);
        setText(QString(QChar(0x2026))); // an ellipsis
    }
}

void CPropBtn::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        m_pGrid->OnButtonKey(event);
        return;
    default:
        QToolButton::keyPressEvent(event);
    }
}

void CPropBtn::contextMenuEvent(QContextMenuEvent* event) {
    m_pGrid->ShowButtonMenu(event->globalPos());
}

// A click while the list is open only closes the list.
void CPropBtn::mousePressEvent(QMouseEvent* event) {
    // The flag is read first because reading clears it. Skipping the base handler leaves the
    // button unpressed, so no clicked signal follows and OnButton does not run.
    if (m_pGrid->TakeListClosedForButton() || m_pGrid->DropList()->isVisible()) {
        m_pGrid->DropList()->hide();
        m_pGrid->setFocus();
        return;
    }
    QToolButton::mousePressEvent(event);
}

CPropListBox::CPropListBox(CPropGrid* grid) : QListWidget(nullptr), m_pGrid(grid) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFont(grid->NormalFont());
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_pGrid->OnListChosen(row(item)); });
}

QRect CPropListBox::PlaceBelow(const QRect& cell, const QSize& screen) const {
    constexpr int kInitialHeight = 100;
    const QFontMetrics metrics(font());
    const int entryHeight = count() > 0 ? sizeHintForRow(0) : metrics.height();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(item(i)->text()));
    int height = kInitialHeight;
    // Ten entries of 16 pixels with a frame of 1 need 162, so the height stays 100 and the width
    // gains the scroll bar; five need 82 and the list shrinks to that.
    const int entriesHeight = entryHeight * count() + 2 * frameWidth();
    const bool allFit = entriesHeight <= height;
    int width = std::max(cell.width(), widest + 10 + (allFit ? 0 : verticalScrollBar()->sizeHint().width()));
    if (allFit)
        height = entriesHeight;
    // With no entries the height is just the frame, less than a line of text, so 30 is used.
    if (height < entryHeight)
        height = 30;
    QRect place(cell.left(), cell.bottom() + 1, width, height);
    if (place.right() >= screen.width())
        place.moveLeft(std::max(0, screen.width() - width));
    if (place.bottom() >= screen.height())
        place.moveTop(std::max(0, screen.height() - height));
    return place;
}

void CPropListBox::ShowAt(const QRect& cell) {
    const QScreen* screen = m_pGrid->screen();
    const QSize size =
        screen != nullptr ? screen->geometry().size() : QSize(cell.right() + 1, cell.bottom() + 1);
    setGeometry(PlaceBelow(cell, size));
    show();
    raise();
    activateWindow();
    setFocus();
}

void CPropListBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_pGrid->OnListChosen(currentRow());
        return;
    case Qt::Key_Escape:
        hide();
        m_pGrid->setFocus();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

void CPropListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || !isVisible())
        return;
    // The list is hidden by the time the button handles this press, so isVisible alone could not
    // tell it that the list was open.
    if (QApplication::focusWidget() == m_pGrid->Button() && (QApplication::mouseButtons() & Qt::LeftButton))
        m_pGrid->NoteListClosedForButton();
    hide();
}
