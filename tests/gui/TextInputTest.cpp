// Text crosses the window boundary through one pair of conversions; fields keep to the code page.

#include "GuiTestSupport.h"
#include "platform/core/UiServices.h"
#include "platform/qt/CodePageInput.h"
#include "platform/qt/QtUiServices.h"
#include "platform/qt/TextCodec.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

namespace {

TEST(TextCodecTest, EveryByteSurvivesTheRoundTrip) {
    // The string carries its own length, so the zero byte at its start does not end it.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Starts as true, so the check for false proves that the conversion sets the flag even when
    // nothing was replaced.
    bool replaced = true;
    EXPECT_EQ(FromQt(ToQt(all), &replaced), all);
    EXPECT_FALSE(replaced);
    // In Windows-1250 these three bytes are the euro sign, r with caron and S with caron.
    EXPECT_EQ(ToQt("\x80\xF8\x8A"), QString::fromUtf8("€řŠ"));
    // The expected text is split because a hex escape takes in every hex digit after it, and "b"
    // is one.
    EXPECT_EQ(FromQt(QString::fromUtf8("aЖ€b"), &replaced), "a?\x80"
                                                            "b");
    EXPECT_TRUE(replaced);
}

TEST(CodePageInputTest, TypedCharacterOutsideTheCodePageIsRefusedWithABeep) {
    TestApp();
    CScopedHeadlessUi ui;
    QLineEdit edit;
    CCodePageInput filter(&edit, {});
    filter.Watch(&edit);
    for (const QString& text : {QStringLiteral("a"), QString::fromUtf8("Ж"), QString::fromUtf8("ř")}) {
        // The key code is 0, so the decision can rest only on the text the event carries.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.text(), QString::fromUtf8("ař"));
    // Three keys give one beep, which belongs to the refused letter; the two accepted ones are
    // silent.
    ASSERT_EQ(ui->History().size(), 1u);
    EXPECT_EQ(ui->History()[0].kind, "beep");
}

TEST(CodePageInputTest, PastedTextLosesForeignCharactersAndSaysSoOnce) {
    TestApp();
    QLineEdit edit;
    int notices = 0;
    CCodePageInput filter(&edit, [&] { ++notices; });
    filter.Watch(&edit);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("xЖyЯz"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&edit, &paste);
    // Each foreign character becomes a question mark, but two of them in one paste raise a single
    // notice.
    EXPECT_EQ(edit.text(), QStringLiteral("x?y?z"));
    EXPECT_EQ(notices, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    QApplication::sendEvent(&edit, &paste);
    EXPECT_EQ(notices, 1);
    // The context menu's Paste goes the same way.
    edit.clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x\u0416y"));
    ASSERT_TRUE(PasteFromContextMenu(&edit));
    EXPECT_EQ(edit.text(), QStringLiteral("x?y"));
    EXPECT_EQ(notices, 2);
    // Dropped text too.
    QMimeData data;
    data.setText(QString::fromUtf8("\u042F"));
    // A drag enters the field before anything is dropped on it, so this event goes first.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    // The point (1, 1) is at the left edge, so the replaced letter lands before the "x".
    EXPECT_EQ(edit.text(), QStringLiteral("?x?y")) << "at the drop point";
    EXPECT_EQ(notices, 3);
}

TEST(QtUiServicesTest, MessageBoxHasTheStyleButtonsIconAndDefault) {
    TestApp();
    CQtUiServices services;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // MessageBox blocks until it is answered. The timer is set beforehand and fires inside the
    // box's own event loop, where the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        buttons = int(box->buttons().size());
        // The third of Yes, No and Cancel is the default, so this click gives IDCANCEL.
        box->defaultButton()->click(); // Enter
    });
    EXPECT_EQ(
        services.MessageBox("Close without saving?", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3, {}),
        IDCANCEL);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons, 3);

    // Scripted: nothing blocks; the default answers unless an answer is queued.
    services.SetScripted(true);
    EXPECT_EQ(services.MessageBox("?", MB_YESNO | MB_DEFBUTTON2, {}), IDNO);
    // The queued answer takes precedence over the default, which was No a line earlier.
    services.Script().QueueAnswer(IDYES);
    EXPECT_EQ(services.MessageBox("?", MB_YESNO | MB_DEFBUTTON2, {}), IDYES);
    // The patterns of one entry are separated by blanks in Qt and the entries by two semicolons.
    EXPECT_EQ(CQtUiServices::ToQtFilter("VFSM Files (*.fsm)|*.fsm|Texts|*.txt;*.text"),
              QStringLiteral("VFSM Files (*.fsm);;Texts (*.txt *.text)"));
}

} // namespace
