/*
 * Turns a generic machine into a new template document: the registered document template opens
 * one, the machine fills it, and the views of both documents are refreshed at the end.
 */
#include "machineview/GenerateTemplate.h"

#include "documents/FsmDoc.h"
#include "documents/TemplateDoc.h"
#include "platform/core/DocTemplate.h"

namespace {

CDocTemplate* g_templateDocTemplate = nullptr;

} // namespace

void SetTemplateDocTemplate(CDocTemplate* pTemplate) {
    g_templateDocTemplate = pTemplate;
}

CDocTemplate* TemplateDocTemplate() {
    return g_templateDocTemplate;
}

CTemplateDoc* GenerateTemplate(CFsmDoc& machine) {
    if (!machine.IsGeneric() || g_templateDocTemplate == nullptr)
        return nullptr;
    auto* made = dynamic_cast<CTemplateDoc*>(g_templateDocTemplate->OpenDocumentFile(std::string()));
    if (made == nullptr)
        return nullptr;
    machine.FillTemplate(made);
    made->SetModifiedFlag(TRUE);
    made->MarkMadeFromMachine();
    // Follows the filling, which brings the names in, and precedes the view updates, which show
    // them.
    made->RenumberNames();
    made->UpdateAllViews(nullptr);
    machine.UpdateAllViews(nullptr);
    return made;
}
