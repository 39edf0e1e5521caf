// The application's commands that belong to no single window: New, Save all, Build all, Import,
// the help books and the About box.
#include "app/AboutDlg.h"
#include "app/AppStrings.h"
#include "app/DocTemplates.h"
#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "app/NewFileDlg.h"
#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/PrjDoc.h"
#include "documents/PrjXmlImport.h"
#include "documents/UnitDoc.h"
#include "documents/XmlImport.h"
#include "generators/BuildAll.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlNode.h"
#include "platform/core/UiServices.h"
#include "platform/qt/DesktopServices.h"

#include <QDialog>

#include <cctype>

namespace {

// The cast matters: isspace is undefined for a negative char, which a byte of a non-ASCII name can
// be.
std::string TrimRight(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// The documents open in windows of the member templates, which Build all builds as they are.
class CWindowMemberDocs : public IOpenMemberDocs {
public:
    // Keeps a reference, so the application must outlive this object; OnBuildAll makes one for the
    // length of a build.
    explicit CWindowMemberDocs(const CFsmApp& app) : m_app(app) {}
    // Compares paths as exact strings, so another spelling of the same file is not found. A kind
    // without a template is skipped, and so is a matching document that is no CPrefixDoc; null
    // means that no window holds the file.
    CPrefixDoc* FindOpenDocument(const std::string& path) override {
        for (WORD kind = 0; kind <= 2; ++kind)
            if (const CDocTemplate* pTemplate = m_app.GetItemTemplate(kind))
                for (CDocument* pDoc : pTemplate->GetDocuments())
                    if (pDoc->GetPathName() == path)
                        if (auto* prefixDoc = DynamicDowncast<CPrefixDoc>(pDoc))
                            return prefixDoc;
        return nullptr;
    }

private:
    const CFsmApp& m_app;
};

} // namespace

// Joins the New dialog's name and folder. Name "pump " in "/work" with kind 0 gives
// "/work/pump.fsm"; "pump.txt" keeps its own extension. An empty result means that there is no
// path, which OnFileNew takes as an untitled document.
std::string ComposeNewFilePath(const std::string& name, const std::string& location, int kind) {
    // Indexed by kind, so the order must stay that of the kinds OnFileNew gets from the dialog.
    static const char* const kExtensions[] = {".fsm", ".unt", ".tml", ".prj"};
    if (kind < 0 || kind > 3)
        return {};
    std::string file = TrimRight(name);
    // Without a name there is no file to make: the document stays untitled.
    if (file.empty())
        return {};
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/pump" still gets an extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        file += kExtensions[kind];
    const std::string folder = TrimRight(location);
    if (folder.empty())
        return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

// An installed runner takes the place of the modal loop and its result is used as the dialog's
// own, so callers compare with QDialog::Accepted either way.
int CFsmApp::RunDialog(QDialog& dialog) {
    if (m_dialogRunner)
        return m_dialogRunner(dialog);
    return dialog.exec();
}

// A path without a folder needs nothing made and counts as success. On failure the user has
// already been told when false comes back, so the caller just stops.
bool CFsmApp::MakeFileFolder(const std::string& path) {
    const std::string folder = GetDirectoryOf(path);
    if (folder.empty() || CreateDirectoryPath(folder))
        return true;
    Ui().MessageBox(FormatString1(GetString(IDS_FOLDER_NOT_MADE), folder), MB_OK | MB_ICONSTOP);
    return false;
}

// Asks for kind, name and folder, then makes the document. Refusing to overwrite, or a folder that
// can't be made, ends the command before any document exists.
void CFsmApp::OnFileNew() {
    CNewFileDlg dialog(m_pMainFrame);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    const int kind = dialog.GetKind();
    CDocTemplate* pTemplate = nullptr;
    switch (kind) {
    case CNewFileDlg::Vfsm:
        pTemplate = m_pFsmGraphicTemplate;
        break;
    case CNewFileDlg::Unit:
        pTemplate = m_pUnitTemplate;
        break;
    case CNewFileDlg::Template:
        pTemplate = m_pTmplTemplate;
        break;
    // A project leaves pTemplate null; its branch below returns before the pointer is used.
    case CNewFileDlg::Project:
        break;
    default:
        return;
    }
    const std::string path = ComposeNewFilePath(dialog.GetName(), dialog.GetLocation(), kind);
    if (!path.empty()) {
        // The second button, No, is the default, so a hasty Enter keeps the existing file.
        if (FileExists(path) &&
            Ui().MessageBox(FormatString1(GetString(IDS_FILE_EXISTS_OVERWRITE), path),
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        if (!MakeFileFolder(path))
            return;
    }
    if (kind == CNewFileDlg::Project) {
        // The path is handed over through the member for the length of the OnNewProject call, then
        // cleared so that a later new project does not pick it up.
        m_pendingProjectPath = path;
        if (m_pMainFrame != nullptr)
            m_pMainFrame->OnNewProject();
        m_pendingProjectPath.clear();
        return;
    }
    // An empty file name asks the template for a new document instead of reading one.
    CDocument* pDoc = pTemplate->OpenDocumentFile(std::string());
    if (pDoc == nullptr || path.empty())
        return;
    pDoc->SetPathName(path, TRUE);
    // The modified mark goes only after a successful save; otherwise the document still counts as
    // unsaved.
    if (pDoc->OnSaveDocument(path))
        pDoc->SetModifiedFlag(FALSE);
}

// Goes through the project item templates and passes over the others. The first one that reports
// FALSE ends the loop; what was saved before it stays saved.
BOOL CFsmApp::OnSaveAll() {
    for (const auto& pTemplate : m_docManager->GetTemplates())
        if (auto* items = dynamic_cast<CPrjItemDocTemplate*>(pTemplate.get()))
            if (!items->SaveModifiedDocuments())
                return FALSE;
    return TRUE;
}

// Saving comes first, and a save that returns FALSE calls off the build.
void CFsmApp::OnBuildAll() {
    if (!OnSaveAll())
        return;
    auto* project = DynamicDowncast<CPrjDoc>(GetCurrentProjectDoc());
    if (project == nullptr)
        return;
    {
        // The inner block ends the wait cursor before the errors window is shown.
        CWaitCursor wait;
        CWindowMemberDocs windows(*this);
        BuildAll(*project, &windows);
    }
    project->ShowErrorsWindow();
}

// Reads the XML file once, then follows its root: a project is imported into a folder the user
// picks, anything else becomes a single document. The file is checked before the user is asked for
// more.
void CFsmApp::OnImportXml() {
    FileDialogRequest request;
    request.title = "Open";
    request.filter = "XML files (*.xml)|*.xml|All files (*)|*|";
    std::string xmlPath;
    if (!Ui().AskFileName(request, xmlPath) || xmlPath.empty())
        return;
    CXmlDoc file;
    if (!LoadXmlForImport(xmlPath, file))
        return;
    CXmlNode root;
    if (!FindVfsmmlRoot(file, root)) {
        Ui().MessageBox(GetString(IDS_XML_NOT_VFSMML), MB_OK | MB_ICONSTOP);
        return;
    }
    if (IsProjectXml(root)) {
        CXmlNode name;
        if (!root.FindChild("Name", name)) {
            Ui().MessageBox(GetString(IDS_XML_INVALID_TYPE), MB_OK | MB_ICONSTOP);
            return;
        }
        std::string folder;
        if (!Ui().AskFolder("Enter destination directory", folder) || folder.empty())
            return;
        // The folder is asked for first, so cancelling that question leaves the current project
        // open. The test for whether projects can be made also precedes the closing.
        if (!m_pPrjTemplate->CanMakeProjects(true) || !m_pPrjTemplate->CloseCurrentProject())
            return;
        std::unique_ptr<CPrjDoc> project = ImportLoadedXmlProject(file, folder);
        // release() gives up the pointer here, so from this call on the document is no longer
        // deleted by this function.
        if (project != nullptr)
            AdoptDocument(*m_pPrjTemplate, project.release());
        return;
    }
    std::unique_ptr<CIdDoc> doc = ImportLoadedXmlDocument(xmlPath, file);
    if (doc == nullptr)
        return;
    // A CFsmDoc goes to the diagram template and any other imported document to the unit template.
    // The type must be read before release() empties the pointer.
    CDocTemplate* pTemplate = DynamicDowncast<CFsmDoc>(doc.get()) != nullptr ? m_pFsmGraphicTemplate : m_pUnitTemplate;
    AdoptDocument(*pTemplate, doc.release());
}

// With the help directory "/opt/help", "pendral.chm" opens "/opt/help/pendral/index.html". The
// slash is added only when the directory lacks one; an empty directory leaves a relative path.
void CFsmApp::ShowHelpFile(const std::string& fileName) {
    // A book is a folder of HTML pages named after the book, opened at its index.
    std::string book = fileName;
    const std::size_t dot = book.rfind(".chm");
    if (dot != std::string::npos)
        book.erase(dot);
    std::string directory = HelpDirectory();
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    OpenHelpFile(directory + book + "/index.html", GetString(IDS_FAILED_TO_LAUNCH_HELP),
                 GetString(IDS_FAILED_TO_LAUNCH_HELP));
}

void CFsmApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainFrame);
    RunDialog(dialog);
}

// The handlers capture this, so they must not be called after the application object is gone.
void CFsmApp::RegisterAppCommands() {
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_SAVE_ALL, [this] { OnSaveAll(); });
    OnCommand(ID_BUILD_ALL, [this] { OnBuildAll(); });
    // Build all is greyed without a current project; OnBuildAll tests again, since it also needs a
    // CPrjDoc.
    OnUpdateCommand(ID_BUILD_ALL, [this](CCmdUI& ui) { ui.Enable(GetCurrentProjectDoc() != nullptr); });
    OnCommand(ID_IMPORT_XML, [this] { OnImportXml(); });
    OnCommand(ID_HELP_PENDRAL, [this] { ShowHelpFile("pendral.chm"); });
    OnCommand(ID_HELP_FALMERE, [this] { ShowHelpFile("falmere.chm"); });
    OnCommand(ID_HELP_GRELTO, [this] { ShowHelpFile("grelto.chm"); });
    OnCommand(ID_HELP_HOSTREL, [this] { ShowHelpFile("hostrel.chm"); });
    // Context help and the help index open the main book as well.
    OnCommand(ID_CONTEXT_HELP, [this] { ShowHelpFile("pendral.chm"); });
    OnCommand(ID_HELP_INDEX, [this] { ShowHelpFile("pendral.chm"); });
    OnCommand(ID_HELP_USING, [this] { ShowHelpFile("pendral.chm"); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}
