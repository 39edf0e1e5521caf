#include "app/MainFrame.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Telvorin"));
    QApplication::setApplicationName(QStringLiteral("Pendral"));
    QApplication::setApplicationVersion(QStringLiteral(PENDRAL_VERSION));
    CMainFrame frame;
    frame.show();
    return app.exec();
}
