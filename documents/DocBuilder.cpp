/*
 * Maps document kinds to build functions: registration fills the map, and a run looks up the
 * function and calls it only once the output clash check has passed.
 */
#include "documents/DocBuilder.h"

#include "documents/PrefixDoc.h"
#include "platform/core/UiServices.h"

#include <map>

namespace {
std::map<int, DocBuildFunction>& Builders() {
    // Constructed on first use, so a static initialiser in another file can register before this
    // one is initialised.
    static std::map<int, DocBuildFunction> builders;
    return builders;
}
} // namespace

bool RegisterDocBuilder(int docKind, DocBuildFunction build) {
    Builders()[docKind] = build;
    return true;
}

int RunDocBuilder(CPrefixDoc& doc) {
    auto it = Builders().find(doc.GetKind());
    if (it == Builders().end() || it->second == nullptr) {
        Ui().MessageBox("This program cannot build files of this kind.", MB_OK | MB_ICONSTOP);
        return 1;
    }
    if (!doc.CheckOutputClash())
        return 1;
    return it->second(doc);
}
