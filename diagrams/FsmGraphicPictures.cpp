// The whole state-transition diagram as a picture: an enhanced metafile to the clipboard or a file,
// a JPEG file, and a folder with the pictures of all tables and of the diagram.

#include "diagrams/FsmGraphicView.h"
#include "documents/FsmDoc.h"
#include "export/DIBitmap.h"
#include "export/PictureFile.h"
#include "export/PictureFiles.h"
#include "export/PictureScale.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/EmfDC.h"
#include "platform/qt/DesktopServices.h"
#include "platform/qt/QtDC.h"

#include <QApplication>
#include <QClipboard>

#include <string_view>

void CFsmGraphicView::RegisterDiagramPictureCommands() {
    OnCommand(ID_DIAGRAM_PICTURE_COPY, [this] { CopyDiagramPicture(); });
    OnCommand(ID_DIAGRAM_PICTURE_SAVE, [this] { SaveDiagramPicture(); });
}

// Only the right and bottom edges move, so the top-left corner still matches the diagram's own
// coordinates. An extent 120 wide gets 180 added on the right. Without a document the one-unit
// square grows to 300 by 400, so the result is never empty.
CRect CFsmGraphicView::PictureExtent() {
    CFsmDoc* doc = GetFsmDoc();
    CRect extent = doc != nullptr ? doc->GetDiagramExtent() : CRect(0, 0, 1, 1);
    if (extent.Width() < 300)
        extent.right += 300 - extent.Width();
    if (extent.Height() < 400)
        extent.bottom += 400 - extent.Height();
    return extent;
}

void CFsmGraphicView::DrawPicture(CDC* pDC) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    // While this is set, OnDraw paints the diagram rather than a drag outline. DrawDiagram learns
    // the same from options.picture and then leaves out the page lines and the highlight of the
    // current state.
    m_drawingPicture = true;
    CDiagramDrawOptions options;
    options.pageSize = m_pageSize;
    options.picture = true;
    options.font = m_diagramFont.IsCreated() ? &m_diagramFont : nullptr;
    DrawDiagram(pDC, *doc, options);
    m_drawingPicture = false;
}

BOOL CFsmGraphicView::CreateDiagramMetafile(const std::string& file, std::vector<std::uint8_t>* bytes) {
    const CRect extent = PictureExtent();
    CScreenReferenceDC reference;
    // The metafile frame is measured in hundredths of a millimetre. On a screen 1920 pixels and
    // 480 mm wide, 1000 units give 1000 * 100 * 480 / 1920 = 25000, which is 250 mm. The LL factor
    // keeps the product from overflowing an int.
    const long long w = extent.Width() * 100LL * reference.GetDeviceCaps(HORZSIZE) / reference.GetDeviceCaps(HORZRES);
    const long long h = extent.Height() * 100LL * reference.GetDeviceCaps(VERTSIZE) / reference.GetDeviceCaps(VERTRES);
    CRect frame(0, 0, LONG(w), LONG(h));
    const double s = CalcPictureScale(int(w), int(h));
    if (s < 1) {
        frame.right = LONG(w * s);
        frame.bottom = LONG(h * s);
    }
    // The length is given because the text holds a null between its two parts; without it the view
    // would end at the first one.
    CEmfDC emf(reference, &frame, std::string_view("Dornik\0GraphView", 16));
    emf.SetMapMode(MM_ANISOTROPIC);
    // The viewport shrinks by the same factor as the frame, so the drawing still fills it. At full
    // size one unit is one device pixel.
    if (s < 1) {
        emf.SetWindowExt(extent.Width(), extent.Height());
        emf.SetViewportExt(int(extent.Width() * s), int(extent.Height() * s));
    } else {
        emf.SetWindowExt(1, 1);
        emf.SetViewportExt(1, 1);
    }
    emf.SetWindowOrg(extent.left, extent.top);
    DrawPicture(&emf);
    return FinishMetafile(emf, file, bytes);
}

bool CFsmGraphicView::RenderDiagram(CDIBitmap& bitmap, int scale) {
    const CDeviceCaps& screen = GetScreenDeviceCaps();
    if (scale == -1)
        scale = ScreenPictureScale(screen);
    const CRect extent = PictureExtent();
    CSize pixels;
    FitPictureScale(
        scale,
        [&](int s) {
            // The bitmap gets ten per cent more than the scaled extent: 500 units at 200 % give
            // 1000, then 1100 pixels.
            return CSize(int((extent.Width() * (long long)s / 100) * 1.1),
                         int((extent.Height() * (long long)s / 100) * 1.1));
        },
        screen, &pixels);
    return RenderPicture(bitmap, pixels, extent.Size(), extent.TopLeft(), [this](CDC* dc) { DrawPicture(dc); });
}

BOOL CFsmGraphicView::SaveDiagramAsJpeg(const std::string& file, int scale) {
    CDIBitmap bitmap;
    if (!RenderDiagram(bitmap, scale))
        return FALSE;
    return EncodeJpegPicture(bitmap, file);
}

void CFsmGraphicView::CopyDiagramPicture() {
    std::vector<std::uint8_t> bytes;
    if (!CreateDiagramMetafile({}, &bytes) || !PictureClipboardReady())
        return;
    // Programs that take no metafile get the same picture as a bitmap, one diagram unit a pixel.
    CDIBitmap bitmap;
    RenderDiagram(bitmap, 100);
    // The bitmap is optional: if rendering failed, a null image goes along and the metafile is
    // still copied. The deep copy keeps the pixels valid after the local bitmap is gone.
    CopyMetafileToClipboard(bytes, bitmap.IsCreated() ? bitmap.Image().copy() : QImage());
}

void CFsmGraphicView::SaveDiagramPicture() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    std::string name = doc->GetTitle();
    BOOL jpeg = FALSE;
    // The name goes in as the document's title and is used afterwards as the file to write.
    if (!AskPictureFileName(name, &jpeg, PictureStartFolder(doc->GetPathName(), {}), {}))
        return;
    if (jpeg)
        SaveDiagramAsJpeg(name, -1);
    else
        CreateDiagramMetafile(name, nullptr);
}

void CFsmGraphicView::SaveAllPictures() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    std::string chosen = PictureStartFolder(doc->GetPathName(), GetDirectoryOf(doc->GetPathName()));
    if (!Ui().AskFolder("Select directory", chosen) || chosen.empty())
        return;
    std::string folder;
    if (!MakeAllPicturesFolder(chosen, doc->GetTitle(), folder))
        return;
    SaveAllStatePictures(folder, true);
    // The file name is appended with no separator between, so the folder has to end in one.
    SaveDiagramAsJpeg(folder + SafePictureFileName(RemoveExtension(doc->GetTitle())) + ".jpg", -1);
}
