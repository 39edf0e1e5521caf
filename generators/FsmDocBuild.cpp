/*
 * Checks a machine document and, when its cells pass, hands its tables, dictionaries and prefix to
 * CFsmBuild, which writes the files. A document of another class, one without tables, a grammar
 * error or an empty base path gives 1 before CFsmBuild is started. A grammar error is shown in the
 * document's view when there is one, otherwise in a message box.
 */
#include "generators/FsmDocBuild.h"

#include "generators/FsmBuild.h"
#include "documents/FsmDoc.h"
#include "model/services/FsmViewServices.h"
#include "model/support/StringTable.h"
#include "model/table/Table.h"
#include "platform/core/UiServices.h"

namespace {
IFsmView* ErrorViewOf(CFsmDoc& doc) {
    return dynamic_cast<IFsmView*>(doc.GetErrorView());
}

// Without a window the faulty cell is named in a message box.
void ShowGrammarErrorWithoutView(const std::vector<CTable*>& tables, WORD table, WORD list, WORD code) {
    std::string text = GetString(code);
    if (text.empty())
        text = "Error " + std::to_string(code);
    std::string state;
    if (table > 0 && table < tables.size())
        tables[table]->GetStateName(state);
    text += " (table " + std::to_string(table) + (table == 0 ? " \"Always\"" : " \"" + state + "\"") +
            ", list " + std::to_string(list) + ")";
    Ui().MessageBox(text, MB_OK | MB_ICONSTOP);
}
} // namespace

int BuildFsmDoc(CPrefixDoc& base) {
    auto* doc = dynamic_cast<CFsmDoc*>(&base);
    if (doc == nullptr || doc->GetTableCount() == 0)
        return 1;
    const std::vector<CTable*> tables = doc->GetTables();
    WORD table = 0;
    WORD list = 0;
    if (WORD code = doc->CheckGrammar(&table, &list)) {
        if (IFsmView* view = ErrorViewOf(*doc))
            view->ShowErrorAt(table, list, 0, code);
        else
            ShowGrammarErrorWithoutView(tables, table, list, code);
        return 1;
    }
    const std::string basePath = doc->GetOutputBasePath(FALSE);
    if (basePath.empty())
        return 1;

    CMachineData data;
    data.pDicts = &doc->GetAllDict();
    data.tables = tables;
    data.prefix = doc->GetPrefix();
    // The view is looked up when an error needs it, not now. The captured pointer must stay valid
    // until WriteFiles returns.
    data.errorView = [doc]() { return ErrorViewOf(*doc); };
    return CFsmBuild(std::move(data)).WriteFiles(basePath);
}
