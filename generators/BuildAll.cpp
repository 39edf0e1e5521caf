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
    const std::string configuration = project.BuildConfiguration();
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
        CPrefixDoc* doc = openDocs != nullptr ? openDocs->FindOpenDocument(member->GetPathName()) : nullptr;
        std::unique_ptr<CPrefixDoc> loaded;
        if (doc == nullptr) {
            loaded = LoadMemberDoc(*member);
            doc = loaded.get();
        }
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
