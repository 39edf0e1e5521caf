// The builds of the machine and template documents and the string-resource compiler, registered with the
// documents at start-up.

#include "documents/DocBuilder.h"
#include "documents/PrefixDoc.h"
#include "documents/PrjDoc.h"
#include "generators/FsmDocBuild.h"
#include "generators/StringResCompiler.h"
#include "generators/TemplateBuild.h"

namespace {
const bool s_fsm = RegisterDocBuilder(DOC_KIND_VFSM, &BuildFsmDoc);
const bool s_template = RegisterDocBuilder(DOC_KIND_TEMPLATE, &BuildTemplateDoc);
const bool s_stringRes = RegisterStringResCompiler(&CompileStringResources);
} // namespace
