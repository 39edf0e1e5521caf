/*
 * Runs a body on a CSafeFile, keeps the finished file waiting and replaces the targets of the
 * waiting files in one Commit. WriteGeneratedFile does both steps for a single file; a longer
 * build calls Write for each file and Commit at the end. A failed Write still commits the files
 * before it, so a set is not all or nothing.
 */
#include "generators/GeneratedFile.h"

#include "generators/BuildStrings.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/messages/Warning.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/support/StringTable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

std::string TextOf(const std::exception& error) {
    std::string text;
    if (const auto* own = dynamic_cast<const CException*>(&error);
        own != nullptr && own->GetErrorMessage(text))
        return text;
    return error.what();
}

void AddProjectError(const std::string& text) {
    ICurrentProject* project = GetCurrentProject();
    CArrayForPrjMessages* list = project != nullptr ? project->GetMessages() : nullptr;
    if (list != nullptr)
        list->AddError(text);
}

void ReportBuildFailure(const std::string& reason) {
    ShowWarning(FormatString1(GetBuildString(IDS_BUILD_WRITE_FAILED), reason));
}

bool WriteGeneratedFile(const std::string& path, const std::function<BOOL(CTextOutput&)>& body) {
    CGeneratedFiles files;
    return files.Write(path, body) && files.Commit();
}

CGeneratedFiles::CGeneratedFiles() = default;
// Defined here because destroying the waiting files needs the complete CSafeFile, which the header
// only declares.
CGeneratedFiles::~CGeneratedFiles() = default;

bool CGeneratedFiles::Write(const std::string& path, const std::function<BOOL(CTextOutput&)>& body) {
    bool written = false;
    try {
        auto file = std::make_unique<CSafeFile>(path);
        CTextOutput out(*file);
        if (body(out)) {
            // Closed before the file joins the waiting ones, so a write error surfaces here and is
            // reported for this file.
            out.Close();
            m_waiting.push_back({path, std::move(file)});
            written = true;
        }
    } catch (const std::exception& error) {
        // The files before this one are the new ones before the failure is told, as one by one.
        Commit();
        ReportBuildFailure(TextOf(error));
        return false;
    }
    if (!written)
        Commit();
    return written;
}

bool CGeneratedFiles::Commit() {
    std::vector<CSafeFile*> files;
    for (const Waiting& waiting : m_waiting)
        files.push_back(waiting.file.get());
    bool ok = true;
    try {
        CSafeFile::CommitTogether(files);
    } catch (const std::exception& error) {
        ReportBuildFailure(TextOf(error));
        ok = false;
    }
    // Runs after a failure too, since the files ahead of the failing one may already have replaced
    // their targets.
    for (const Waiting& waiting : m_waiting) {
        if (waiting.file->IsCommitted())
            m_committed.push_back(waiting.path);
    }
    m_waiting.clear();
    return ok;
}
