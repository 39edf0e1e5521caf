/*
 * Turns a file name into an open document: the extension gives the kind, the kind gives the
 * document class, and the document then loads the file. A failure at any step is passed up as a
 * reason and becomes one line on the caller's error stream, with a null pointer as the result.
 */
#include "DocumentFiles.h"

#include "documents/FsmDoc.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"

#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <filesystem>
#include <ostream>

namespace driver {

// Extensions are compared exactly, in lower case.
std::string KindOfPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".fsm")
        return "fsm";
    if (extension == ".unt")
        return "unt";
    if (extension == ".tml")
        return "tml";
    return {};
}

// The caller's unique_ptr owns the document, so self-deletion is switched off; otherwise it could
// be freed twice.
std::unique_ptr<CPrefixDoc> MakeDocument(const std::string& kind) {
    std::unique_ptr<CPrefixDoc> doc;
    if (kind == "fsm")
        doc = std::make_unique<CFsmDoc>();
    else if (kind == "unt")
        doc = std::make_unique<CUnitDoc>();
    else if (kind == "tml")
        doc = std::make_unique<CTemplateDoc>();
    if (doc)
        doc->m_bAutoDelete = FALSE;
    return doc;
}

std::string AbsolutePath(const std::string& path) {
    return FullPath(path);
}

namespace {

// The document, or null with the reason.
std::unique_ptr<CPrefixDoc> OpenDocument(const std::string& path, std::string& error) {
    const std::string kind = KindOfPath(path);
    std::unique_ptr<CPrefixDoc> doc = MakeDocument(kind);
    if (!doc) {
        error = "not a machine (.fsm), unit (.unt) or template (.tml) file";
        return nullptr;
    }
    const std::string full = AbsolutePath(path);
    if (!IsRegularFilePath(full)) {
        error = "no such file";
        return nullptr;
    }
    if (!doc->OnOpenDocument(full)) {
        error = "cannot be opened";
        return nullptr;
    }
    // Done only after a successful load. The document then carries its absolute path, which dump
    // writes as "file", and counts as unmodified whatever loading did to the flag.
    doc->SetPathName(full, FALSE);
    doc->SetModifiedFlag(FALSE);
    return doc;
}

} // namespace

std::unique_ptr<CPrefixDoc> OpenDocumentFile(const std::string& path, const std::string& where,
                                             std::ostream& err) {
    std::string error;
    std::unique_ptr<CPrefixDoc> doc = OpenDocument(path, error);
    if (!doc)
        err << "pendral-driver: " << where << Utf8FromWindows1250(path) << ": " << error << "\n";
    return doc;
}

} // namespace driver
