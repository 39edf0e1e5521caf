/*
 * Takes pictures from drawing to their destination. RenderPicture prepares a bitmap and lets the
 * caller draw into it, and EncodeJpegPicture writes such a bitmap out; a metafile ends in
 * FinishMetafile instead, as a file or as bytes. The folder and name helpers supply the paths,
 * with state names and titles cleaned before they are joined to a folder.
 */
#include "export/PictureFiles.h"

#include "documents/PrjDoc.h"
#include "export/DIBitmap.h"
#include "export/JPGEncoder.h"
#include "export/ProgressWnd.h"
#include "model/services/CurrentProject.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/EmfDC.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPointer>

#include <cstdio>

std::string SafePictureFileName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (const char c : name) {
        // Plain char may be signed: without the cast, bytes from 0x80 up, as in UTF-8 letters,
        // would be negative, count as below 0x20 and be replaced.
        const auto u = static_cast<unsigned char>(c);
        const bool reserved = u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        safe += reserved ? '_' : c;
    }
    // These three would name no file, or the folder itself or its parent.
    if (safe.empty() || safe == "." || safe == "..")
        safe = "_";
    return safe;
}

std::string StatePictureFile(const std::string& folder, int stateId, const std::string& stateName,
                             const char* extension) {
    char id[16];
    // Two digits are the minimum, not a limit: 7 gives "07_" and 123 gives "123_". The longest int
    // with its sign still fits the buffer.
    std::snprintf(id, sizeof id, "%02d_", stateId);
    return folder + id + SafePictureFileName(stateName) + extension;
}

bool MakeAllPicturesFolder(const std::string& directory, const std::string& title, std::string& folder) {
    std::string dir = directory;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    folder = dir + SafePictureFileName(title + " graphics") + "/";
    // The parent is checked first because CreateDirectoryPath would create missing parents too. An
    // empty directory means a path relative to the current one and skips the check.
    if ((dir.empty() || IsDirectoryPath(dir)) && CreateDirectoryPath(folder))
        return true;
    Ui().MessageBox(FormatString1(GetString(IDS_CANNOT_MAKE_PICTURE_FOLDER), folder), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

std::string PictureStartFolder(const std::string& documentPath, const std::string& otherwise) {
    // The cast gives null both when no project is open and when the current document is of another
    // type.
    const auto* project = dynamic_cast<const CPrjDoc*>(GetCurrentPrjDoc());
    if (project == nullptr || documentPath.empty() || !project->ContainsFile(documentPath))
        return otherwise;
    return ProjectGraphicsFolder(*project, GetDirectoryOf(documentPath));
}

std::string ProjectGraphicsFolder(const CPrjDoc& project, const std::string& otherwise) {
    const std::string graphics = project.GetGraphicsDir();
    std::string made = graphics;
    // Trailing slashes are cut for the creation only, down to a lone "/"; the caller gets the
    // directory as the project spells it.
    while (made.size() > 1 && made.back() == '/')
        made.pop_back();
    if (!made.empty() && CreateDirectoryPath(made))
        return graphics;
    return otherwise;
}

// The image lives in the first base class, so it exists before CQtDC receives its address and is
// destroyed after it. Swapping the bases would break this.
CScreenReferenceDC::CScreenReferenceDC() : CQtDC(&m_image) {
    SetDeviceCaps(GetScreenDeviceCaps());
}

bool PictureClipboardReady() {
    if (QApplication::clipboard() != nullptr)
        return true;
    Ui().MessageBox(GetString(IDS_CANNOT_OPEN_CLIPBOARD), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

BOOL FinishMetafile(CEmfDC& emf, const std::string& file, std::vector<std::uint8_t>* bytes) {
    if (file.empty()) {
        // The metafile is closed even when bytes is null; its content is then dropped.
        std::vector<std::uint8_t> made = emf.Close();
        if (bytes != nullptr)
            *bytes = std::move(made);
        return TRUE;
    }
    try {
        emf.CloseToFile(file);
    } catch (const CException& e) {
        std::string text;
        if (!e.GetErrorMessage(text))
            text = e.what(); // the cause and the file
        Ui().MessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

BOOL EncodeJpegPicture(CDIBitmap& bitmap, const std::string& file) {
    // The QPointer turns null if the window is deleted while events are handled below, so it is
    // not touched afterwards.
    const QPointer<QWidget> active = QApplication::activeWindow();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    BOOL written = FALSE;
    {
        // The inner scope ends the progress window before the events are processed, so that the
        // activation changes caused by its going are seen there. The encoder is declared later and
        // goes first, so its pointer to the window does not outlive it.
        CProgressWnd progress;
        CJPGEncoder encoder;
        if (progress.Create())
            encoder.m_progress = &progress;
        written = encoder.Encode(&bitmap, file, 90);
    }
    QApplication::restoreOverrideCursor();
    // Some window systems activate every window shown, and leave none active when it goes: once
    // they have said so, the user's window comes back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (active != nullptr && QApplication::activeWindow() != active) {
        active->activateWindow();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return written;
}

bool RenderPicture(CDIBitmap& bitmap, CSize pixels, CSize windowExt, CPoint windowOrg,
                   const std::function<void(CDC*)>& draw) {
    if (!bitmap.Create(pixels.cx, pixels.cy, 24, TRUE))
        return false;
    CQtDC dc(&bitmap.Image());
    // The default white brush; the black border falls outside the bitmap.
    dc.Rectangle(-1, -1, pixels.cx + 1, pixels.cy + 1);
    // The background had to be filled while coordinates were still pixels. The mode comes before
    // the extents, which GDI ignores in its default mode. With a window extent of 2000, origin 100
    // and 500 pixels, x = 1100 lands on pixel 250.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(windowExt);
    dc.SetViewportExt(pixels);
    dc.SetWindowOrg(windowOrg);
    draw(&dc);
    return true;
}
