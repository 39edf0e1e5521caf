// The machine document's side of the build: its grammar check, its output files, the expansion of
// its conditions. The build itself is the generators' (registered with RegisterDocBuilder).

#include "documents/DocBuilder.h"
#include "documents/FsmDoc.h"
#include "documents/FsmGrammar.h"
#include "model/table/Table.h"

int CFsmDoc::Build() {
    return RunDocBuilder(*this);
}

void CFsmDoc::GetOutputFiles(std::vector<std::string>& files) {
    const std::string base = GetOutputBasePath(FALSE);
    if (base.empty())
        return;
    files.push_back(base + ".str");
    files.push_back(base + ".iod");
}

WORD CFsmDoc::CheckGrammar(WORD* table, WORD* list) const {
    return CheckTablesGrammar(GetTables(), table, list);
}

void CFsmDoc::ExpandExpressions() {
    for (int i = 0; i < GetTableCount(); ++i) {
        CTable* table = GetTableAt(i);
        ExpandTableConditions(*table);
        if (i > 0)
            UpdateStateGraphics(table);
    }
    UpdateAllViews(nullptr);
}
