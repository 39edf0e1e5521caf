#include "generators/BuildAll.h"

#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/PrjDoc.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "generators/BuildStrings.h"
#include "generators/SpecCppWriter.h"
#include "model/services/AppServices.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"

#include <memory>
#include <vector>

namespace {

std::unique_ptr<CPrefixDoc> NewMemberDoc(DWORD kind) {
    switch (kind) {
    case MEMBER_KIND_VFSM:
        return std::make_unique<CFsmDoc>();
    case MEMBER_KIND_UNIT:
        return std::make_unique<CUnitDoc>();
    case MEMBER_KIND_TEMPLATE:
        return std::make_unique<CTemplateDoc>();
    default:
        return nullptr;
    }
}

// The member's document without a window; null when its file cannot be read.
std::unique_ptr<CPrefixDoc> LoadMemberDoc(const CVfsmFile& member) {
    std::unique_ptr<CPrefixDoc> doc = NewMemberDoc(member.GetKind());
    doc->m_bAutoDelete = FALSE;
    if (!doc->OnOpenDocument(member.GetPathName()))
        return nullptr;
    doc->SetPathName(member.GetPathName(), FALSE);
    doc->SetModifiedFlag(FALSE);
    return doc;
}

// The documents of the members for one Build all: those open in windows, and at most one that it
// loaded itself, for the project's XML or the member's own build. Asking for another member lets
// the last one go, so that the build never holds more than the project and one member.
class CBuildDocs : public IOpenMemberDocs {
public:
    CBuildDocs(const CPrjDoc& project, IOpenMemberDocs* windows) : m_project(project), m_windows(windows) {}
    CPrefixDoc* FindOpenDocument(const std::string& path) override {
        if (CPrefixDoc* open = m_windows != nullptr ? m_windows->FindOpenDocument(path) : nullptr)
            return open;
        if (!m_loaded || m_loadedPath != path) {
            Release();
            const CVfsmFile* member = m_project.FindMember(path);
            m_loaded = member != nullptr ? LoadMemberDoc(*member) : nullptr;
            m_loadedPath = path;
        }
        return m_loaded.get();
    }
    void Release() {
        m_loaded.reset();
        m_loadedPath.clear();
    }

private:
    const CPrjDoc& m_project;
    IOpenMemberDocs* m_windows;
    std::unique_ptr<CPrefixDoc> m_loaded;
    std::string m_loadedPath;
};

// The project's XML takes the documents for the scope.
class COpenMemberDocsScope {
public:
    COpenMemberDocsScope(CPrjDoc& project, IOpenMemberDocs* docs) : m_project(project) {
        m_project.SetOpenMemberDocs(docs);
    }
    ~COpenMemberDocsScope() { m_project.SetOpenMemberDocs(nullptr); }
    COpenMemberDocsScope(const COpenMemberDocsScope&) = delete;
    COpenMemberDocsScope& operator=(const COpenMemberDocsScope&) = delete;

private:
    CPrjDoc& m_project;
};

std::tm Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

BOOL BuildAll(CPrjDoc& project, IOpenMemberDocs* openDocs, const std::tm* date) {
    CArrayForPrjMessages& messages = *project.GetMessages();
    if (!project.SaveIfModified())
        return FALSE;
    CBuildDocs docs(project, openDocs);
    const COpenMemberDocsScope shared(project, &docs);
    const std::string configuration = project.BuildConfiguration();
    docs.Release();
    // Without the configuration file there is no directory for spec.cpp.
    if (configuration.empty()) {
        messages.AddError(GetBuildString(IDS_BUILD_ALL_NO_CONFIGURATION));
        return FALSE;
    }
    // The string resources and the project's XML are part of the configuration: without them the
    // build is not a success.
    BOOL ok = project.GetStringResourcesCompiled() && project.IsXmlExported() ? TRUE : FALSE;
    std::vector<std::string> outputs{configuration};
    for (const auto& member : project.GetMembers()) {
        const DWORD kind = member->GetKind();
        if (kind != MEMBER_KIND_VFSM && kind != MEMBER_KIND_UNIT && kind != MEMBER_KIND_TEMPLATE)
            continue;
        CPrefixDoc* doc = docs.FindOpenDocument(member->GetPathName());
        const std::string fileName = member->GetFileName();
        const int result = doc != nullptr ? doc->Build() : 1;
        bool xmlFailed = result == CUnitDoc::BUILD_XML_FAILED;
        if (auto* machine = dynamic_cast<CFsmDoc*>(doc))
            xmlFailed = !machine->ExportXml();
        if (xmlFailed) {
            messages.AddError(FormatString1(GetString(IDS_XML_EXPORT_FAILED_FOR), fileName));
            ok = FALSE;
        }
        if (result == 1) {
            messages.AddError(FormatString1(GetBuildString(IDS_BUILD_ALL_EXPORT_FAILED), fileName));
            return FALSE;
        }
        doc->GetOutputFiles(outputs);
        docs.Release();
    }

    const std::string specPath = GetDirectoryOf(configuration) + "/spec.cpp";
    std::string projectName;
    std::string projectDir;
    SplitPath(project.GetPathName(), projectDir, projectName);
    const std::tm when = date != nullptr ? *date : Today();
    CSpecCppWriter writer;
    if (!writer.Write(specPath, FormatSpecCppComment("spec.cpp", when, projectName), outputs) ||
        writer.HasBrokenTable())
        return FALSE;
    if (ok)
        SetStatusText(IDS_FILES_BUILT);
    return ok;
}
