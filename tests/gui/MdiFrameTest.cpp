// Documents in MDI windows: a template's frame factory gives each document a child window with its
// view, further windows share the document, and the last window to close closes it.

#include "platform/qt/MdiFrame.h"
#include "GuiTestSupport.h"
#include "app/DocTemplates.h"
#include "platform/core/Document.h"
#include "platform/gdi/DC.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>

namespace {

class CBoxView : public CQtView {
public:
    void OnDraw(CDC* pDC) override {
        pDC->SelectStockObject(BLACK_BRUSH);
        pDC->Rectangle(10, 10, 30, 20);
    }
};

TEST(MdiFrameTest, DocumentsOpenInWindowsThatDrawThroughTheDeviceContext) {
    TestApp();
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(400, 300);
    main.show();
    CPrjItemDocTemplate tmpl(
        7, [] { return new CDocument; }, "\nTmpl\nTEMPLATE Document\n\n.tml\n\n");
    tmpl.SetFrameFactory(MakeMdiFrameFactory(area, [] { return new CBoxView; }));

    CDocument* doc = tmpl.OpenDocumentFile({});
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList()[0]->windowTitle(), QStringLiteral("Tmpl1"));
    auto* child = static_cast<CMdiChildWnd*>(area->subWindowList()[0]);
    child->resize(200, 150);
    QCoreApplication::processEvents();
    const QImage picture = child->GetActiveView()->grab().toImage();
    EXPECT_EQ(picture.pixel(10, 10), 0xFF000000u);
    EXPECT_EQ(picture.pixel(29, 19), 0xFF000000u);
    const COLORREF window = GetSysColor(COLOR_WINDOW); // the background
    EXPECT_EQ(picture.pixel(30, 19), qRgb(GetRValue(window), GetGValue(window), GetBValue(window)));

    ASSERT_NE(tmpl.ShowDocument(doc), nullptr);
    EXPECT_EQ(doc->GetViews().size(), 2u);
    EXPECT_EQ(area->subWindowList().size(), 2);

    area->subWindowList()[0]->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(CountDocuments(&tmpl), 1);
    EXPECT_EQ(doc->GetViews().size(), 1u);
    area->subWindowList()[0]->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(CountDocuments(&tmpl), 0); // the last window took the document along
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

} // namespace
