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

// Written as it is made, so that a large machine's text is never held whole; the target is replaced
// only when everything was written.
void SayUndefinedBytesReplaced(const std::string& path) {
    Ui().MessageBox(FormatString1(GetString(IDS_XML_UNDEFINED_BYTES), path), MB_OK | MB_ICONINFORMATION);
}

BOOL WriteXmlThrough(const std::string& path, CSafeFile& file, const std::function<BOOL(CXMLWriter&)>& body) {
    bool replaced = false;
    {
        CXMLWriter writer;
        writer.Open(file);
        const BOOL ok = body(writer);
        if (!writer.Close() || !ok) {
            file.Discard();
            return FALSE;
        }
        replaced = writer.ReplacedUndefinedBytes();
    }
    try {
        file.Commit();
    } catch (const CException&) {
        return FALSE;
    }
    if (replaced)
        SayUndefinedBytesReplaced(path);
    return TRUE;
}

} // namespace

BOOL WriteXmlFile(const std::string& path, const std::function<BOOL(CXMLWriter&)>& body) {
    std::unique_ptr<CSafeFile> file;
    try {
        file = std::make_unique<CSafeFile>(path);
    } catch (const CException&) {
        // The body still runs, so that what it reports is shown before the write fails.
    }
    if (file != nullptr)
        return WriteXmlThrough(path, *file, body);
    CMemFile memory;
    bool replaced = false;
    {
        CXMLWriter writer;
        writer.Open(memory);
        const BOOL ok = body(writer);
        if (!writer.Close() || !ok)
            return FALSE;
        replaced = writer.ReplacedUndefinedBytes();
    }
    try {
        WriteWholeFile(path, memory.Data().data(), memory.Data().size());
    } catch (const CException&) {
        return FALSE;
    }
    if (replaced)
        SayUndefinedBytesReplaced(path);
    return TRUE;
}
