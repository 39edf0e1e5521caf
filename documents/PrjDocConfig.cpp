// "Build configuration": the compiled string resources, the configuration file with every object of
// the project, and the project's XML; the output directories and the walk through the messages.

#include "documents/PrjDoc.h"
#include "documents/ProjectWindows.h"

#include "documents/DocStrings.h"
#include "documents/ResStringDoc.h"
#include "documents/XmlSupport.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/services/AppServices.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/xml/XMLWriter.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

namespace {

// Stays null until a compiler registers; BuildConfiguration then skips the compile step, so
// m_bStringResCompiled stays FALSE and m_stringResources empty. The null is a constant
// initialiser, so a registration made during static initialisation of another source is not
// overwritten.
StringResCompileFunction g_compileStringRes = nullptr;

// Works on its own copy of the path, because PlaceFileInDir changes its argument in place.
std::string PlacedInto(std::string path, const std::string& setting) {
    PlaceFileInDir(path, setting);
    return path;
}

} // namespace

// The last registration replaces an earlier one. The result is always true, so a call can
// initialise a static variable.
bool RegisterStringResCompiler(StringResCompileFunction compile) {
    g_compileStringRes = compile;
    return true;
}

// An empty setting leaves the path as it came, so the output goes beside the project.
std::string CPrjDoc::GetConfDir(const std::string& path) const {
    return m_strConfDir.empty() ? path : PlacedInto(path, m_strConfDir);
}

std::string CPrjDoc::GetXmlDir(const std::string& path) const {
    return m_strXmlDir.empty() ? path : PlacedInto(path, m_strXmlDir);
}

std::string CPrjDoc::GetGraphicsDir() const {
    std::string dir =
        m_strGraphicsDir.empty() ? m_strProjectDir : PlacedInto(m_strProjectDir, m_strGraphicsDir);
    // Callers can append a file name directly. An empty result, from an untitled project with no
    // setting, stays empty, since adding the separator would turn it into the root directory.
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

// For example "\Xml/Out" becomes "Xml/Out", "/srv/out" is returned unchanged, and "//" or an empty
// text gives an empty setting.
std::string CPrjDoc::StripLeadingSeparators(const std::string& setting) {
    const std::size_t start = setting.find_first_not_of("\\/");
    // Separators alone name the project directory, never the root of the file system.
    if (start == std::string::npos)
        return {};
    // A Linux absolute directory stays where it is rather than below the project.
    if (setting[0] == '/')
        return setting;
    return setting.substr(start);
}

void CPrjDoc::SetDirectories(const std::string& xmlDir, const std::string& confDir,
                             const std::string& graphicsDir) {
    // The separators are stripped from the text as entered, because a leading backslash is dropped
    // while a leading "/" marks an absolute directory.
    m_strXmlDir = ToNativePath(StripLeadingSeparators(xmlDir));
    m_strConfDir = ToNativePath(StripLeadingSeparators(confDir));
    m_strGraphicsDir = ToNativePath(StripLeadingSeparators(graphicsDir));
    // An untitled project has no directory yet to create it in.
    if (!m_strProjectDir.empty())
        CreateDirectoryPath(GetGraphicsDir());
    SetModifiedFlag(TRUE);
}

void CPrjDoc::ApplyProjectOptions(WORD warningLevel, const std::string& xmlDir, const std::string& confDir,
                                  const std::string& graphicsDir, const std::string& escapedDescription,
                                  const std::string& link) {
    m_nWarningLevel = warningLevel;
    SetDirectories(xmlDir, confDir, graphicsDir);
    m_strDescription = escapedDescription;
    UnescapeNewlines(m_strDescription);
    m_strLink = link;
    SetModifiedFlag(TRUE);
}

std::string CPrjDoc::GetEscapedDescription() const {
    std::string text = m_strDescription;
    EscapeNewlines(text);
    return text;
}

// Saving comes first, as it also gives an untitled project the directory and file name that every
// output path is made from. A refused save returns before anything is cleared, so the messages and
// name sets of the previous build survive.
std::string CPrjDoc::BuildConfiguration(BOOL withXml) {
    if (!SaveIfModified())
        return {};
    m_messages.RemoveAll();
    m_valueObjectNames.clear();
    m_stringResources.clear();
    // Members that would write the same generated files are an error of every build.
    ReportOutputClashes(m_members, m_messages);

    const std::string projectPath = m_strProjectDir + m_strProjectFile;
    const std::string confPath = GetConfDir(projectPath);
    // The directory must exist before the string compiler and the text output below write into it.
    if (!EnsureFileDirectory(confPath)) {
        m_messages.AddError(GetString(IDS_PRJ_CONFIG_EXPORT_FAILED));
        ShowErrorsWindow();
        return {};
    }
    const std::string base = RemoveExtension(confPath);
    if (base.empty())
        return {};

    // String resources: the checks of the objects look names up in the compiler's own parse.
    const std::string source = m_strProjectDir + "StringRes.txt";
    // Serves only the message added further down; the compiler is called whether or not the source
    // exists.
    const bool sourceExists = FileExists(source);
    std::vector<CResString> entries;
    m_bStringResCompiled = FALSE;
    if (g_compileStringRes != nullptr)
        m_bStringResCompiled =
            g_compileStringRes(source, GetConfDir(m_strProjectDir + "StringRes.src"),
                               GetConfDir(m_strProjectDir + "resource.h"), &m_messages, &entries) == 0
                ? TRUE
                : FALSE;
    // The names are taken whatever the compile returned. They are upper-cased because
    // IsStringResourceId is asked with upper-cased ids.
    for (const CResString& entry : entries)
        m_stringResources.insert(ToUpperAscii(entry.m_strName));

    // A confPath of "/p/Conf/demo.prj" gives "/p/Conf/demo.krd".
    const std::string krdPath = base + ".krd";
    try {
        CTextOutput out(krdPath);
        if (!sourceExists)
            m_messages.AddMessage(GetString(IDS_PRJ_NO_STRING_RESOURCES));
        // Collects the names of these five types before WriteConfigFile runs, so that a look-up
        // made while one dictionary is written also finds names from dictionaries written later.
        // Type slots can be empty.
        for (WORD typeId = 0; typeId < m_types.GetSlotCount(); ++typeId) {
            const CGenericDict* dict = m_types.GetDict(typeId);
            if (dict == nullptr)
                continue;
            const std::string type = dict->GetTypeName();
            if (!EqualsNoCase(type, "DAT") && !EqualsNoCase(type, "PAR") && !EqualsNoCase(type, "NI") &&
                !EqualsNoCase(type, "NO") && !EqualsNoCase(type, "UDC"))
                continue;
            for (WORD p = 0; p < dict->GetCount(); ++p)
                if (const std::string* name = dict->GetNameAtSorted(p))
                    m_valueObjectNames.insert(ToUpperAscii(*name));
        }
        WriteConfigFile(out, krdPath);
        // Closed inside the try, so that an exception raised while closing reaches the handler
        // below and the build reports failure.
        out.Close();
    } catch (const std::exception&) {
        m_messages.AddError(GetString(IDS_PRJ_CONFIG_EXPORT_FAILED));
        ShowErrorsWindow();
        return {};
    }

    // ExportXml adds its own error message, so it runs before the window is filled. Its failure
    // does not change the result: the configuration file is already complete and its path is still
    // returned.
    if (withXml)
        ExportXml();
    ShowErrorsWindow();
    return krdPath;
}

void CPrjDoc::WriteConfigFile(CTextOutput& out, const std::string& path) {
    // Makes this project the current one for as long as the dictionaries write, and ends on an
    // exception too.
    const CCurrentPrjDocScope current(this);
    out << "H KORBANET " << path << "\n";
    m_types.WriteConfig(out);
    m_fsmTypes.WriteConfig(out);
    m_unitTypes.WriteConfig(out);
    out << "\n\nEND\n";
}

BOOL CPrjDoc::GoToMessage(int index, BOOL show) {
    if (index < 0 || index >= m_messages.GetSize())
        return FALSE;
    // The message becomes current even when no window exists or its source cannot be shown; in the
    // latter case it is not selected. The range check above makes the cast and GetAt valid.
    m_messages.SetCurrent(static_cast<WORD>(index));
    IProjectWindows* windows = ProjectWindows();
    if (windows == nullptr)
        return TRUE; // without a project window no source is shown
    if (show && !windows->ShowMessageSource(*this, *m_messages.GetAt(index)))
        return FALSE;
    windows->SelectMessage(index);
    return TRUE;
}

void CPrjDoc::ShowErrorsWindow() {
    if (IProjectWindows* windows = ProjectWindows())
        windows->ShowMessages(*this);
}

// Without window services the result is FALSE, the same as when the dialog stored nothing.
BOOL CPrjDoc::OnProjectProperties() {
    IProjectWindows* windows = ProjectWindows();
    return windows != nullptr && windows->EditProjectOptions(*this) ? TRUE : FALSE;
}

BOOL CPrjDoc::OnEditProject() {
    IProjectWindows* windows = ProjectWindows();
    return windows != nullptr && windows->EditProjectFiles(*this) ? TRUE : FALSE;
}

void CPrjDoc::OnNextError() {
    ShowNearbyMessage(TRUE);
}

void CPrjDoc::OnPrevError() {
    ShowNearbyMessage(FALSE);
}

// FindNext and FindPrevious get only the warning level, so they start from the list's own current
// message, which GoToMessage moves; repeated calls therefore walk through the list. An empty list
// returns silently, without the beep.
void CPrjDoc::ShowNearbyMessage(BOOL forward) {
    if (m_messages.GetSize() == 0)
        return;
    const int found =
        forward ? m_messages.FindNext(m_nWarningLevel) : m_messages.FindPrevious(m_nWarningLevel);
    // Index 0 is a valid hit; only a negative result means that no message within the level was
    // found.
    if (found < 0)
        Ui().Beep(MB_ICONEXCLAMATION);
    else
        GoToMessage(found, TRUE);
}
