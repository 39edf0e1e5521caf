#include "documents/XmlSupport.h"

#include "documents/DocStrings.h"
#include "model/services/AppServices.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

bool HasSupportFiles(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const char* name : kXmlSupportFiles)
        if (!std::filesystem::is_regular_file(dir / name, ec))
            return false;
    return true;
}
} // namespace

std::string GetProgramDirectory() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty())
        return {};
    return self.parent_path().string();
}

std::string GetXmlSupportDirectory() {
    const std::string own = GetProgramDirectory();
    if (own.empty() || HasSupportFiles(own))
        return own;
    const std::filesystem::path shared = std::filesystem::path(own).parent_path() / "share" / "pendral";
    return HasSupportFiles(shared) ? shared.string() : own;
}

void CopyXmlSupportFilesFor(const std::string& xmlPath) {
    std::string directory = GetDirectoryOf(xmlPath);
    if (directory.empty())
        directory = ".";
    if (!App().CopyXmlSupportFiles(directory))
        Ui().MessageBox(FormatString1(GetString(IDS_XML_SUPPORT_NOT_COPIED), directory),
                        MB_OK | MB_ICONEXCLAMATION);
}

void WriteXmlFrameHead(CXMLWriter& writer) {
    writer.WriteLine("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>");
    writer.WriteLine("<?xml-stylesheet href=\"vfsmml.xsl\" type=\"text/xsl\"?>");
}

namespace {

void SayUndefinedBytesReplaced(const std::string& path) {
    Ui().MessageBox(FormatString1(GetString(IDS_XML_UNDEFINED_BYTES), path), MB_OK | MB_ICONINFORMATION);
}

// Opens a writer on the file, runs the body and closes the writer; FALSE when the body or a write
// failed. replaced says whether undefined bytes were written as "?".
BOOL WriteBody(CFile& file, const std::function<BOOL(CXMLWriter&)>& body, bool& replaced) {
    CXMLWriter writer;
    writer.Open(file);
    const BOOL ok = body(writer);
    if (!writer.Close() || !ok)
        return FALSE;
    replaced = writer.ReplacedUndefinedBytes();
    return TRUE;
}

} // namespace

BOOL WriteXmlFile(const std::string& path, const std::function<BOOL(CXMLWriter&)>& body) {
    bool replaced = false;
    std::unique_ptr<CSafeFile> file;
    try {
        file = std::make_unique<CSafeFile>(path);
    } catch (const CException&) {
        // The body still runs into memory, so that what it reports is shown before the write fails.
    }
    // Through the safe file the text is written as it is made, so that a large machine's text is
    // never held whole; either way the target is replaced only when everything was written.
    CMemFile memory;
    CFile& target = file != nullptr ? static_cast<CFile&>(*file) : memory;
    if (!WriteBody(target, body, replaced)) {
        if (file != nullptr)
            file->Discard();
        return FALSE;
    }
    try {
        if (file != nullptr)
            file->Commit();
        else
            WriteWholeFile(path, memory.Data().data(), memory.Data().size());
    } catch (const CException&) {
        return FALSE;
    }
    if (replaced)
        SayUndefinedBytesReplaced(path);
    return TRUE;
}
