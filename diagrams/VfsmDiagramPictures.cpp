// The machine diagram as a picture: an enhanced metafile to the clipboard or a file, and a JPEG
// file, drawn by OnDraw in picture mode into a mapping that holds the whole diagram.

#include "diagrams/VfsmDiagram.h"

#include "documents/MachineDiagramItems.h"
#include "documents/PrjDoc.h"
#include "export/DIBitmap.h"
#include "export/PictureFile.h"
#include "export/PictureFiles.h"
#include "export/PictureScale.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/EmfDC.h"
#include "platform/qt/DesktopServices.h"


#include <string_view>

namespace {

// In diagram units of a tenth of a millimetre, so a picture covers at least 100 by 75 mm however
// small the diagram is.
constexpr LONG kMinPictureWidth = 1000;
constexpr LONG kMinPictureHeight = 750;
// A JPEG picture stays below this many screens of pixels.
constexpr int kJpegScreens = 25;

} // namespace

// Used for metafile, JPEG and printed page alike. The caller sets up the mapping of pDC first;
// this handles just the selection, the draw mode and the label flag around OnDraw.
void CVfsmDiagram::DrawWithoutSelection(CDC* pDC, DrawMode mode) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    // Pictures and pages show no selection; the screen keeps it.
    for (CGraphVfsm* item : doc->GetDiagramItems())
        item->SaveSelection(TRUE);
    m_drawMode = mode;
    m_labelsOutdated = true;
    OnDraw(pDC);
    m_drawMode = DrawMode::kScreen;
    // Raised on both sides of the drawing, so that neither the picture nor the next screen paint
    // relies on labels worked out for the other.
    m_labelsOutdated = true;
    for (CGraphVfsm* item : doc->GetDiagramItems())
        item->RestoreSelection();
}

// Growth goes to the right and down only, so the top left corner stays the diagram's own: 400 by
// 900 units become 1000 by 900.
CRect CVfsmDiagram::PictureBounds() const {
    const CPrjDoc* doc = GetPrjDoc();
    CRect bounds = doc != nullptr ? doc->GetDiagramBounds(FALSE) : CRect(0, 0, 1, 1);
    if (bounds.Width() < kMinPictureWidth)
        bounds.right = bounds.left + kMinPictureWidth;
    if (bounds.Height() < kMinPictureHeight)
        bounds.bottom = bounds.top + kMinPictureHeight;
    return bounds;
}

BOOL CVfsmDiagram::CreateDiagramMetafile(const std::string& file, std::vector<std::uint8_t>* bytes) {
    if (GetPrjDoc() == nullptr || !m_drawSet.IsCreated())
        return FALSE;
    const CRect bounds = PictureBounds();
    CScreenReferenceDC reference;
    // The frame in hundredths of a millimetre (a diagram unit is a tenth), fitted to a page.
    CRect frame(0, 0, bounds.Width() * 10, bounds.Height() * 10);
    // Only factors below 1 are applied, so a small diagram is not enlarged. With f = 0.5 a frame
    // of 30000 by 20000 becomes 15000 by 10000.
    const double f = CalcPictureScale(frame.Width(), frame.Height());
    if (f < 1) {
        frame.right = LONG(frame.right * f);
        frame.bottom = LONG(frame.bottom * f);
    }
    // The length is given because the text has a null inside: 6 + 1 + 13 characters make 20.
    CEmfDC emf(reference, &frame, std::string_view("Dornik\0VfsmGraphView", 20));
    emf.SetMapMode(MM_ANISOTROPIC);
    emf.SetWindowExt(reference.GetDeviceCaps(HORZSIZE) * 10, reference.GetDeviceCaps(VERTSIZE) * 10);
    // The viewport must shrink by the same factor as the frame, or the drawing would run past it.
    // On a screen 500 mm and 1920 pixels wide, 5000 units map to 1920 pixels, or to 960 at s =
    // 0.5.
    const double s = f < 1 ? f : 1.0;
    emf.SetViewportExt(int(reference.GetDeviceCaps(HORZRES) * s), int(reference.GetDeviceCaps(VERTRES) * s));
    emf.SetWindowOrg(bounds.left, bounds.top);
    DrawWithoutSelection(&emf, DrawMode::kPicture);
    const BOOL done = FinishMetafile(emf, file, bytes);
    update();
    return done;
}

BOOL CVfsmDiagram::SaveDiagramAsJpeg(const std::string& file, int dpi) {
    if (GetPrjDoc() == nullptr || !m_drawSet.IsCreated())
        return FALSE;
    const CDeviceCaps& screen = GetScreenDeviceCaps();
    if (dpi == -1)
        dpi = ScreenPictureScale(screen);
    const CRect bounds = PictureBounds();
    CSize pixels;
    FitPictureScale(
        dpi,
        [&](int d) {
            // An inch has 254 units, and the added 1 keeps either side from being 0: 2540 units at
            // 96 dpi give 961 pixels.
            return CSize(int(bounds.Width() / 254.0 * d) + 1, int(bounds.Height() / 254.0 * d) + 1);
        },
        screen, &pixels, kJpegScreens);
    CDIBitmap bitmap;
    if (!RenderPicture(bitmap, pixels, bounds.Size(), bounds.TopLeft(),
                       [this](CDC* dc) { DrawWithoutSelection(dc, DrawMode::kPicture); }))
        return FALSE;
    update();
    return EncodeJpegPicture(bitmap, file);
}

void CVfsmDiagram::CopyDiagramPicture() {
    std::vector<std::uint8_t> bytes;
    if (!CreateDiagramMetafile({}, &bytes) || !PictureClipboardReady())
        return;
    // The metafile holds the whole diagram; the image beside it is just the widget as it shows on
    // screen.
    CopyMetafileToClipboard(bytes, grab().toImage());
}

void CVfsmDiagram::SaveDiagramPicture() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    std::string name = "System ";
    BOOL jpeg = FALSE;
    if (!AskPictureFileName(name, &jpeg, ProjectGraphicsFolder(*doc, doc->GetProjectDir()), {}))
        return;
    if (jpeg)
        SaveDiagramAsJpeg(name, -1);
    else
        CreateDiagramMetafile(name, nullptr);
}
