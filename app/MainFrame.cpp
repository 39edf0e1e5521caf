#include "app/MainFrame.h"

#include <QMdiArea>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Pendral"));
    setCentralWidget(new QMdiArea(this));
    resize(1024, 768);
}
