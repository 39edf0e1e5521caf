// The pictures of state tables (an enhanced metafile to the clipboard or a file, a JPEG file), all
// tables of a machine into one folder, and the machine's dictionaries on the clipboard as Rich Text.

#include "documents/FsmDoc.h"
#include "export/DIBitmap.h"
#include "export/DictionaryRtf.h"
#include "export/PictureFile.h"
#include "export/PictureFiles.h"
#include "export/PictureScale.h"
#include "machineview/FsmView.h"
#include "machineview/TableStrings.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Field.h"
#include "model/table/Table.h"
#include "model/table/TextDrawing.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/EmfDC.h"
#include "platform/qt/DesktopServices.h"

#include <QApplication>
#include <QClipboard>

namespace {

// The filters of "Save all as graphics" are those of the picture dialog.
constexpr int kMetafileFilter = 1;

// A table's cell size and lines measured with the font on the device (heights for pictures).
struct CTableMeasure {
    CSize cell;
    int lines = 0;
    CSize size; // pixels: 81 characters + 1 by the lines + 1
};

// Lays the table out for the device's current font, so the caller must select the font first.
// CalcHeight stores heights in the table, which is why the picture commands pass copies, and the
// line count is read after it. With a cell of 8 by 16 and 10 lines the size is 81 * 8 + 1 = 649 by
// 161 pixels; the added pixel leaves room for the closing border line.
CTableMeasure MeasureTable(CDC* dc, CTable* table, int viewMode) {
    CTableMeasure m;
    m.cell = CSize(std::max(GetCharCellWidth(dc), 1), std::max(GetTextHeight(dc), 2));
    CDummyField::InitFillBrush();
    table->CalcHeight(dc, &m.cell, UINT(viewMode) + DRAW_NO_VISIBILITY_TEST);
    m.lines = table->GetRowLine(nullptr);
    m.size = CSize((kTableColumns + 1) * m.cell.cx + 1, m.cell.cy * m.lines + 1);
    return m;
}

void DrawTablePicture(CDC* dc, CTable* table, const CTableMeasure& m, CPoint origin, int viewMode) {
    // Hollow brush and transparent text background keep shapes and text from painting over what is
    // already drawn.
    dc->SelectStockObject(HOLLOW_BRUSH);
    dc->SetBkMode(TRANSPARENT);
    // The flags are added, not or-ed, so viewMode must not contain them already.
    table->Draw(dc, origin, &m.cell, UINT(viewMode) + DRAW_NO_VISIBILITY_TEST + DRAW_NO_CURSOR_MARK);
}

std::string StateNameOf(const CTable* table) {
    std::string name;
    table->GetStateName(name);
    return TrimBlanks(name);
}

} // namespace

void CFsmView::RegisterPictureCommands() {
    // Shared by the two commands that need a current table. The other two work on the whole
    // document and have no such condition.
    const auto hasTable = [this](CCmdUI& ui) { ui.Enable(GetTable() != nullptr ? TRUE : FALSE); };
    OnCommand(ID_STATE_PICTURE_COPY, [this] { CopyStatePicture(); });
    OnUpdateCommand(ID_STATE_PICTURE_COPY, hasTable);
    OnCommand(ID_STATE_PICTURE_SAVE, [this] { SaveStatePicture(); });
    OnUpdateCommand(ID_STATE_PICTURE_SAVE, hasTable);
    // SaveAllPictures is virtual and is called only when the command runs, so a derived view's
    // override is reached although registration happens in the base constructor.
    OnCommand(ID_SAVE_ALL_PICTURES, [this] { SaveAllPictures(); });
    OnCommand(ID_DICTIONARIES_RTF, [this] { CopyDictionariesRtf(); });
}

std::unique_ptr<CTable> CFsmView::CopyTable(const CTable* table) {
    if (table == nullptr)
        return nullptr;
    std::unique_ptr<CTable> copy;
    // The kind comes from the object's class, so the "Always" table needs an object of its own
    // class; assignment alone could not turn a plain table into one.
    if (table->GetStateKind() == CTable::STATE_ALWAYS)
        copy = std::make_unique<CAlwaysTable>(table->GetOwner());
    else
        copy = std::make_unique<CTable>(table->GetOwner());
    // Assigning through the base reference uses CTable's assignment for both kinds and leaves the
    // type created above unchanged.
    CTable& base = *copy;
    base = *table;
    if (table->GetStateKind() != CTable::STATE_ALWAYS)
        copy->CopyStateNameFrom(table);
    return copy;
}

BOOL CFsmView::CreateStateMetafile(CTable* table, CSize* size, const std::string& file,
                                   std::vector<std::uint8_t>* bytes) {
    if (table == nullptr)
        return FALSE;
    CScreenReferenceDC reference;
    // The previous font is put back after measuring, because the same reference device is used
    // again below for the frame size and the metafile.
    const CFont oldFont = reference.SelectObject(m_font);
    const CTableMeasure m = MeasureTable(&reference, table, m_viewMode);
    reference.SelectObject(oldFont);
    if (size != nullptr)
        *size = m.size;
    // The frame in 0.01 mm at the screen's size of a pixel.
    const LONG width = LONG(m.size.cx * 100LL * reference.GetDeviceCaps(HORZSIZE) / reference.GetDeviceCaps(HORZRES));
    // For example, 161 pixels on a screen of 1080 pixels and 286 mm give 161 * 100 * 286 / 1080 =
    // 4263, or 42.63 mm. The long long factor keeps the product from overflowing before the
    // division.
    const LONG height = LONG(m.size.cy * 100LL * reference.GetDeviceCaps(VERTSIZE) / reference.GetDeviceCaps(VERTRES));
    const CRect frame(0, 0, width, height);
    CEmfDC emf(reference, &frame, "Dornik");
    emf.SelectObject(m_font);
    // Half a cell of margin at the left and top: 4 and 8 pixels for a cell of 8 by 16. RenderState
    // uses the same half cell, as a negative origin.
    DrawTablePicture(&emf, table, m, CPoint(m.cell.cx / 2, m.cell.cy / 2), m_viewMode);
    return FinishMetafile(emf, file, bytes);
}

bool CFsmView::RenderState(CTable* table, CDIBitmap& bitmap, CSize* size, int scale) {
    if (table == nullptr)
        return false;
    const CDeviceCaps& screen = GetScreenDeviceCaps();
    const int screenScale = ScreenPictureScale(screen);
    // From here on scale is a real value, and the screen's own scale leaves the measured size
    // unchanged.
    if (scale == -1)
        scale = screenScale;
    CTableMeasure m;
    {
        // Measured on the screen's reference device, not on the bitmap, so the line layout is the
        // same at every scale. The block releases the device before rendering starts.
        CScreenReferenceDC reference;
        const CFont oldFont = reference.SelectObject(m_font);
        m = MeasureTable(&reference, table, m_viewMode);
        reference.SelectObject(oldFont);
    }
    // The size reported is the one measured at screen scale, not the number of pixels in the
    // bitmap.
    if (size != nullptr)
        *size = m.size;
    CSize pixels;
    // The function passed in converts a scale to a pixel size. With a screen scale of 96, a scale
    // of 192 turns a width of 649 into 1298. The product is formed in long long so that large
    // scales do not overflow.
    FitPictureScale(
        scale, [&](int s) { return CSize(int(s * (long long)m.size.cx / screenScale), int(s * (long long)m.size.cy / screenScale)); },
        screen, &pixels);
    // The drawing keeps the measured cell size and m.size as its extent, while pixels sets the
    // size of the bitmap; the table is not laid out again for the larger scale.
    return RenderPicture(bitmap, pixels, m.size, CPoint(-m.cell.cx / 2, -m.cell.cy / 2), [&](CDC* dc) {
        dc->SelectObject(m_font);
        DrawTablePicture(dc, table, m, CPoint(0, 0), m_viewMode);
    });
}

BOOL CFsmView::SaveStateAsJpeg(CTable* table, CSize* size, const std::string& file, int scale) {
    CDIBitmap bitmap;
    if (!RenderState(table, bitmap, size, scale))
        return FALSE;
    return EncodeJpegPicture(bitmap, file);
}

void CFsmView::CopyStatePicture() {
    CTable* current = GetTable();
    if (current == nullptr)
        return;
    CommitEdit(TRUE);
    // Copied after the commit, so the picture includes text just typed, and the copy takes the
    // heights set by measuring.
    const std::unique_ptr<CTable> copy = CopyTable(current);
    CSize size;
    std::vector<std::uint8_t> bytes;
    // The empty file name directs the metafile into bytes. The clipboard is asked only after the
    // metafile has been made.
    if (!CreateStateMetafile(copy.get(), &size, {}, &bytes) || !PictureClipboardReady())
        return;
    // Programs that take no metafile get the same picture as a bitmap.
    CDIBitmap bitmap;
    RenderState(copy.get(), bitmap, nullptr, -1);
    // If no bitmap was created, an empty image goes along and the metafile is still copied. copy()
    // detaches the pixels from the local bitmap, which ends with this function.
    CopyMetafileToClipboard(bytes, bitmap.IsCreated() ? bitmap.Image().copy() : QImage());
}

void CFsmView::SaveStatePicture() {
    CFsmDoc* doc = GetFsmDoc();
    CTable* current = GetTable();
    if (doc == nullptr || current == nullptr)
        return;
    CommitEdit(TRUE);
    const std::unique_ptr<CTable> copy = CopyTable(current);
    // pump.fsm and the state Idle propose pump_Idle; the dialog gives the extension.
    const std::string& title = doc->GetTitle();
    // The state name goes in before the last dot: pump.v2.fsm and Idle give pump.v2_Idle.fsm. A
    // title without a dot just gets it at the end.
    const std::size_t dot = title.rfind('.');
    const std::string state = SafePictureFileName(StateNameOf(copy.get()));
    std::string name = dot == std::string::npos ? title + "_" + state
                                                : title.substr(0, dot) + "_" + state + title.substr(dot);
    BOOL jpeg = FALSE;
    // The dialog replaces the proposed name with the chosen one and sets jpeg, which selects the
    // writer below.
    if (!AskPictureFileName(name, &jpeg, PictureStartFolder(doc->GetPathName(), {}), {}))
        return;
    CSize size;
    if (jpeg)
        SaveStateAsJpeg(copy.get(), &size, name, -1);
    else
        CreateStateMetafile(copy.get(), &size, name, nullptr);
}

void CFsmView::SaveAllPictures() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CommitEdit(TRUE);
    FileDialogRequest request;
    request.save = true;
    request.filter = kPictureFilter;
    // Presets JPEG, as each filter other than kMetafileFilter is treated as JPEG below.
    request.filterIndex = 2;
    request.initialPath = GetDirectoryOf(doc->GetPathName());
    std::string path;
    int chosenFilter = 0;
    if (!Ui().AskFileName(request, path, chosenFilter) || path.empty())
        return;
    std::string folder;
    // Only the directory of the chosen file is used, not its name; the pictures go into a folder
    // derived from it and the machine's title.
    if (!MakeAllPicturesFolder(GetDirectoryOf(path), doc->GetTitle(), folder))
        return;
    SaveAllStatePictures(folder, chosenFilter != kMetafileFilter);
}

void CFsmView::SaveAllStatePictures(const std::string& folder, bool jpeg) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    const char* extension = jpeg ? ".jpg" : ".wmf";
    const std::vector<CTable*> tables = doc->GetTables();
    const auto save = [&](CTable* table, const std::string& file) {
        // Copies: the open table views keep the heights they laid out.
        const std::unique_ptr<CTable> copy = CopyTable(table);
        CSize size;
        if (jpeg)
            SaveStateAsJpeg(copy.get(), &size, file, -1);
        else
            CreateStateMetafile(copy.get(), &size, file, nullptr);
    };
    // The "Always" table stands at index 0, so the states start at 1. It is saved last under a
    // fixed name, and an empty list writes nothing. The result of each save is not checked, so one
    // that fails does not keep the others from being written.
    for (std::size_t i = 1; i < tables.size(); ++i)
        save(tables[i], StatePictureFile(folder, tables[i]->GetStateId(), StateNameOf(tables[i]), extension));
    if (!tables.empty())
        save(tables.front(), folder + "00_Always" + extension);
}

void CFsmView::CopyDictionariesRtf() {
    // The Rich Text takes the face name of this view's table font.
    if (const CFsmDoc* doc = GetFsmDoc())
        CopyDictionariesAsRtf(*doc, m_logFont.lfFaceName);
}
