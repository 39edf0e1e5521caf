#include "export/ProgressWnd.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

CProgressWnd::CProgressWnd() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint), m_bar(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Encoding JPEG file ...."));
    // It only shows progress: the window the user works in stays the active one.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    m_bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    // The bar spans four fifths of the width, centred.
    layout->setContentsMargins(30, 0, 30, 0);
    layout->addWidget(m_bar, 0, Qt::AlignVCenter);
}

bool CProgressWnd::Create() {
    resize(300, 60);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    return isVisible();
}

void CProgressWnd::SetRange(int lower, int upper) {
    m_bar->setRange(lower, upper);
    m_bar->repaint();
}

void CProgressWnd::SetPos(int position) {
    m_bar->setValue(position);
    m_bar->repaint();
}
