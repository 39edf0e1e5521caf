// The builds of the machine and template documents, registered with the documents at start-up.

#include "generators/FsmDocBuild.h"
#include "generators/TemplateBuild.h"
#include "documents/DocBuilder.h"
#include "documents/PrefixDoc.h"

namespace {
const bool s_fsm = RegisterDocBuilder(DOC_KIND_VFSM, &BuildFsmDoc);
const bool s_template = RegisterDocBuilder(DOC_KIND_TEMPLATE, &BuildTemplateDoc);
} // namespace
