/*
 * Reads and writes the common header of the machine, unit and template documents, and manages
 * their prefix, save and output path services. Serialize handles the signature and prefix and
 * publishes the file's version in g_FileVersion, which has to be there before any later record is
 * read. The prefix has two parts, the stored characters and the flag that says they were accepted;
 * a save with the flag off goes through ChangePrefix first. The open and save overrides hold a
 * version scope around the base class call, so that global does not keep the file's value
 * afterwards.
 */
#include "documents/PrefixDoc.h"

#include "documents/DocDialogs.h"
#include "documents/DocStrings.h"
#include "documents/ProjectFiles.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/support/FileVersion.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "platform/core/Archive.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UiServices.h"

#include <cctype>
#include <climits>
#include <unistd.h>

IMPLEMENT_RUNTIME_CLASS(CPrefixDoc, CDocument)

const std::array<std::string, 3> g_DocSignatures = {"VFSM1.01", "UNIT1.01", "TMPL1.01"};

namespace {

constexpr std::size_t kSignatureKindLength = 4;

[[noreturn]] void RefuseFormat() {
    throw CArchiveException(CArchiveException::badIndex);
}

std::string g_rememberedDirectory;

} // namespace

bool GetSignatureVersion(const std::string& signature, BYTE& major, BYTE& minor) {
    // Indexes up to 7 are read below, so anything shorter is refused first. "UNIT0.95" gives major
    // 0 and minor 95; on false both outputs stay untouched.
    if (signature.size() < 8)
        return false;
    for (std::size_t i : {4u, 6u, 7u})
        if (!std::isdigit(static_cast<unsigned char>(signature[i])))
            return false;
    major = static_cast<BYTE>(signature[4] - '0');
    minor = static_cast<BYTE>((signature[6] - '0') * 10 + (signature[7] - '0'));
    return true;
}

void CPrefixDoc::SetProgramVersion() {
    m_versionMajor = kProgramVersionMajor;
    m_versionMinor = kProgramVersionMinor;
}

void CPrefixDoc::Serialize(CArchive& ar) {
    const int kind = GetDocKind();
    std::string program;
    BYTE programMajor = 0;
    BYTE programMinor = 0;
    // An undecided document leaves program empty, and the branches below use that as their test.
    if (kind >= DOC_KIND_VFSM && kind <= DOC_KIND_TEMPLATE) {
        program = g_DocSignatures[static_cast<std::size_t>(kind)];
        GetSignatureVersion(program, programMajor, programMinor);
        g_FileVersion = {programMajor, programMinor};
    }

    if (ar.IsStoring()) {
        // An undecided document only learns what a file is; it has nothing to write.
        if (program.empty())
            throw CArchiveException(CArchiveException::readOnly);
        ar << program;
        m_versionMajor = programMajor;
        m_versionMinor = programMinor;
        // Three raw bytes without a length or terminator; the read takes exactly as many.
        ar.Write(m_prefix.data(), 3);
        return;
    }

    std::string file;
    ar >> file;
    BYTE major = 0;
    BYTE minor = 0;
    const bool hasVersion = GetSignatureVersion(file, major, minor);
    if (hasVersion) {
        g_FileVersion = {major, minor};
        m_versionMajor = major;
        m_versionMinor = minor;
    }
    // An undecided document takes its kind from the signature, which must match a current one in
    // full, version included.
    if (kind == DOC_KIND_UNDECIDED || program.empty()) {
        int found = -1;
        for (std::size_t i = 0; i < g_DocSignatures.size(); ++i)
            if (file == g_DocSignatures[i])
                found = static_cast<int>(i);
        if (found < 0)
            RefuseFormat();
        m_kind = found;
    } else {
        // Only the four kind letters are compared here, so an older version of the same kind
        // passes on to the range checks: "VFSM0.97" is accepted by a machine document, "UNIT0.97"
        // is not.
        if (!hasVersion || file.compare(0, kSignatureKindLength, program, 0, kSignatureKindLength) != 0)
            RefuseFormat();
        if (major == 0 && minor < 95)
            RefuseFormat();
        if (major > programMajor || (major == programMajor && minor > programMinor))
            RefuseFormat();
    }
    if (g_FileVersion.major > 0 || g_FileVersion.minor >= 94) {
        ar.Read(m_prefix.data(), 3);
        // The fourth character keeps the array a C string, which GetPrefix and GetStoredPrefix
        // rely on.
        m_prefix[3] = '\0';
        m_prefixSet = TRUE;
    }
}

void CPrefixDoc::DeleteContents() {
    CDocument::DeleteContents();
    const int kind = GetDocKind();
    if (kind >= DOC_KIND_VFSM && kind <= DOC_KIND_TEMPLATE)
        SetProgramVersion();
    // SetPrefix raises the flag even for empty text, so it must be lowered afterwards.
    SetPrefix({});
    m_prefixSet = FALSE;
}

BOOL CPrefixDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    // The default is stored but not marked as accepted: GetPrefix stays empty and the first save
    // asks.
    SetPrefix(GetDefaultPrefix());
    m_prefixSet = FALSE;
    return TRUE;
}

BOOL CPrefixDoc::OnOpenDocument(const std::string& path) {
    const CFileVersionScope version;
    return CDocument::OnOpenDocument(path);
}

BOOL CPrefixDoc::OnSaveDocument(const std::string& path) {
    const CFileVersionScope version;
    // ChangePrefix runs only when no prefix is set; a refusal stops here, before the file is
    // touched.
    if (!m_prefixSet && !ChangePrefix(path)) {
        Ui().MessageBox(GetString(IDS_NO_PREFIX_ACCEPTED) + path + "\r" + GetString(IDS_CANNOT_SAVE),
                        MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return CDocument::OnSaveDocument(path);
}

void CPrefixDoc::WriteXml(CXMLWriter&) {}

BOOL CPrefixDoc::ReadXml(CXmlNode&) {
    return TRUE;
}

void CPrefixDoc::GetOutputFiles(std::vector<std::string>&) {}

// The minor number counts only when the majors are equal: 1.01 is newer than 0.95.
int CPrefixDoc::CompareVersion(BYTE major, BYTE minor) const {
    if (m_versionMajor != major)
        return m_versionMajor < major ? -1 : 1;
    if (m_versionMinor != minor)
        return m_versionMinor < minor ? -1 : 1;
    return 0;
}

std::string CPrefixDoc::GetPrefix() const {
    return m_prefixSet ? std::string(m_prefix.data()) : std::string();
}

BOOL CPrefixDoc::SetPrefix(const std::string& text) {
    // Clearing first pads short text with zeros, and copying at most three characters leaves the
    // terminator alone: "NN" is stored as two letters and two zeros.
    m_prefix.fill('\0');
    text.copy(m_prefix.data(), 3);
    m_prefixSet = TRUE;
    return TRUE;
}

CView* CPrefixDoc::GetFirstView() const {
    return GetViews().empty() ? nullptr : GetViews().front();
}

BOOL CPrefixDoc::ChangePrefix(const std::string& fileName) {
    std::string proposal;
    if (m_prefixSet) {
        proposal = GetPrefix();
    } else {
        // The document's own path comes first, then the given file name, then the default.
        // "/work/lift.fsm" proposes "lif" and "/work/a.fsm" proposes "a__".
        std::string s = GetPathName();
        if (s.empty())
            s = fileName;
        if (s.empty())
            s = GetDefaultPrefix();
        const std::size_t slash = s.rfind('/');
        if (slash != std::string::npos)
            s = s.substr(slash + 1);
        // The name is cut at its first dot, so "a.b.fsm" counts as "a".
        const std::size_t dot = s.find('.');
        if (dot != std::string::npos)
            s = s.substr(0, dot);
        while (s.size() < 3)
            s += '_';
        proposal = s.substr(0, 3);
    }
    std::string text = proposal;
    // The dialog edits a copy; a cancel leaves the prefix, its flag and the modified flag as they
    // were.
    if (DocDialogs().RunPrefixDialog(GetFirstView(), text, GetPathName()) != IDOK)
        return FALSE;
    SetPrefix(text);
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CPrefixDoc::SaveIfModified() {
    if (!IsModified())
        return TRUE;
    return DoSave(GetPathName(), TRUE);
}

void CPrefixDoc::NotifyProject(WORD flag) {
    App().NotifyProjectDocChanged(this, flag);
}

std::string CPrefixDoc::GetOutputBasePath(BOOL xml) {
    std::string path = GetPathName();
    if (path.empty()) {
        // The base path comes from the file's path, so an untitled document is saved first; when
        // it still has no path, the result is empty.
        OnFileSave();
        path = GetPathName();
        if (path.empty())
            return {};
    }
    ICurrentProject* project = GetCurrentProject();
    if (project != nullptr && !project->GetProjectPath().empty()) {
        auto* files = dynamic_cast<IProjectFiles*>(project);
        // Members write below the project's directories under their bare file name, whatever
        // folder they lie in. That is why members in different folders can clash, which
        // CheckOutputClash looks for.
        if (files != nullptr && files->IsMemberPath(path)) {
            std::string base;
            GetFileBaseName(path, base);
            const std::string name = files->GetProjectDir() + base;
            return xml ? files->GetXmlDir(name) : files->GetConfDir(name);
        }
    }
    return RemoveExtension(path);
}

BOOL CPrefixDoc::CheckOutputClash() {
    auto* files = dynamic_cast<IProjectFiles*>(GetCurrentProject());
    const std::string other = files != nullptr ? files->FindOutputClashPath(GetPathName()) : std::string();
    if (other.empty())
        return TRUE;
    Ui().MessageBox(FormatString2(GetString(IDS_MEMBER_OUTPUT_CLASH_ERROR), GetPathName(), other),
                    MB_OK | MB_ICONSTOP);
    return FALSE;
}

void CPrefixDoc::SaveAsWithNewPrefix() {
    const BOOL hadPrefix = m_prefixSet;
    // With the flag off, OnSaveDocument treats the document as having no accepted prefix and asks
    // for one. The old flag returns when the save does not happen.
    m_prefixSet = FALSE;
    RestoreCurrentDirectory();
    if (!DoSave({}, TRUE))
        m_prefixSet = hadPrefix;
    SaveCurrentDirectory();
}

void SaveCurrentDirectory() {
    const std::string current = GetCurrentDirectoryPath();
    // A current directory that cannot be determined does not overwrite the last known one.
    if (!current.empty())
        g_rememberedDirectory = current;
}

void RestoreCurrentDirectory() {
    // Nothing remembered, or a directory that is gone: the dialogs start where they are.
    if (!g_rememberedDirectory.empty() && !SetCurrentDirectoryPath(g_rememberedDirectory))
        return;
}

const std::string& GetRememberedDirectory() {
    return g_rememberedDirectory;
}
