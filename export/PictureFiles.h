#pragma once
// Where pictures go: safe file names made of state names, the folder of "Save all as graphics", the
// project's graphics directory as the dialogs' starting folder, and the screen-like device that
// pictures are measured on.

#include "platform/qt/QtDC.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CDIBitmap;
class CEmfDC;
class CPrjDoc;

// Message ids of the picture commands.
enum : UINT {
    IDS_CANNOT_OPEN_CLIPBOARD = 32779,
    IDS_CANNOT_MAKE_PICTURE_FOLDER = 10380,
};

// The name with path separators, characters no file system takes (: * ? " < > |) and control
// characters replaced by '_', so that a picture named after it stays in its folder.
std::string SafePictureFileName(std::string_view name);

// "<folder><id as two digits>_<name>": the picture of a state table in the folder of all pictures.
std::string StatePictureFile(const std::string& folder, int stateId, const std::string& stateName,
                             const char* extension);

// The folder of "Save all as graphics": directory + title + " graphics/", created (one level: the
// directory must exist). False, after one message naming it, when it cannot be made.
bool MakeAllPicturesFolder(const std::string& directory, const std::string& title, std::string& folder);

// The folder a picture dialog starts in for the document at the path: the project's graphics
// directory when the open project holds the document, created with its missing parents (when it
// cannot be, the document's folder, without a message); otherwise the given folder.
std::string PictureStartFolder(const std::string& documentPath, const std::string& otherwise);

// The project's graphics directory, created with its missing parents, for a picture dialog to start
// in; otherwise, without a message, when it cannot be made.
std::string ProjectGraphicsFolder(const CPrjDoc& project, const std::string& otherwise);

// Whether pictures can go to the clipboard; when not, the user is told once.
bool PictureClipboardReady();

// Ends the metafile: written to the file (a failure told to the user gives FALSE), or with an empty
// file name its bytes into *bytes.
BOOL FinishMetafile(CEmfDC& emf, const std::string& file, std::vector<std::uint8_t>* bytes);

// Makes the bitmap of pixels (24 bits, top-down) with a white background and draws into it with the
// window extent and origin mapped onto the whole bitmap. False when the bitmap cannot be made.
bool RenderPicture(CDIBitmap& bitmap, CSize pixels, CSize windowExt, CPoint windowOrg,
                   const std::function<void(CDC*)>& draw);

// Writes the bitmap as a JPEG file of quality 90 with a wait cursor and the progress window.
BOOL EncodeJpegPicture(CDIBitmap& bitmap, const std::string& file);

// A small image standing for the screen: text is measured as the screen's views measure it, and it
// reports the screen's resolution and size.
class CScreenPictureHolder {
protected:
    QImage m_image{16, 16, QImage::Format_RGB32};
};

class CScreenReferenceDC : private CScreenPictureHolder, public CQtDC {
public:
    CScreenReferenceDC();
};
