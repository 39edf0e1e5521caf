// The desktop around the program: system colours, clipboard formats, programs started without a
// shell, help files.

#include "platform/qt/DesktopServices.h"
#include "GuiTestSupport.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/Colors.h"
#include "platform/qt/SysColors.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPalette>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Checks the helpers that join the program to the desktop: the system colour table, the clipboard,
// starting another program and opening help. Each test creates the application first, calls one
// helper and reads the result back from where it ends up, be it the colour table, the clipboard,
// the disk or the recorded messages. The colour table outlives a test, so the highlight colour is
// put back at the end.
TEST(DesktopServicesTest, SystemColoursFollowThePalette) {
    TestApp();
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(250, 251, 252));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(100, 101, 102));
    const COLORREF before = GetSysColor(COLOR_HIGHLIGHT);
    ApplyPaletteSysColors(palette);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(250, 251, 252));
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), RGB(100, 101, 102));
    SetSysColor(COLOR_HIGHLIGHT, before);
}

TEST(DesktopServicesTest, ClipboardCarriesRtfAndMetafileWithTheirFallbacks) {
    TestApp();
    CopyRtfToClipboard("{\\rtf1 Tank}", "Tank \x8A");
    // The byte 8A in the plain text is Š in windows-1250, so this text is converted on its way to
    // the clipboard, while the RTF goes out byte for byte.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QString::fromLatin1(kMimeRtf)), QByteArray("{\\rtf1 Tank}"));
    EXPECT_EQ(data->text(), QString::fromUtf8("Tank Š"));

    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CopyMetafileToClipboard({1, 0, 0, 0}, picture);
    // The data is fetched again because the second copy replaced the clipboard's contents, and the
    // earlier pointer must not be used any more.
    data = QGuiApplication::clipboard()->mimeData();
    // The length is given because the zero bytes would end the string after its first byte.
    EXPECT_EQ(data->data(QString::fromLatin1(kMimeEmf)), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_TRUE(data->hasImage());
}

TEST(DesktopServicesTest, ProgramArgumentsReachItUnread) {
    TestApp();
    QTemporaryDir dir;
    // A shell would split this name at the blank, end the command at the semicolon and run the
    // part in brackets. A file of exactly this name shows that none of that happened.
    const std::string odd = dir.filePath(QStringLiteral("a b;$(echo x)")).toStdString();
    ASSERT_TRUE(StartProgram("touch", {odd}));
    QElapsedTimer timer;
    timer.start();
    // StartProgram does not wait for the program to finish, so the file is looked for every 10 ms,
    // for at most 10 seconds.
    while (!QFile::exists(QString::fromStdString(odd)) && timer.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(odd)));
    EXPECT_FALSE(StartProgram("/no/such/program", {}));
}

TEST(DesktopServicesTest, MissingHelpFileIsToldClearly) {
    TestApp();
    CScopedHeadlessUi ui;
    EXPECT_FALSE(OpenHelpFile("/no/such/pendral.chm", "The help file \"%1\" was not found.", "unused"));
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0], "The help file \"/no/such/pendral.chm\" was not found.");
}

} // namespace
