/*
 * Walks the token lists that a table hands out, either stopping at the first grammar error or
 * expanding its condition lists in place.
 */
#include "documents/FsmGrammar.h"

#include "model/tokens/CondExpander.h"
#include "model/table/Table.h"
#include "model/tokens/TokenList.h"

WORD CheckTablesGrammar(const std::vector<CTable*>& tables, WORD* table, WORD* list) {
    std::vector<CTokenList*> lists;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        lists.clear();
        int inputCount = 0;
        int transCount = 0;
        tables[t]->GetTokenLists(lists, inputCount, transCount);
        // Starts at null for each table, so a first list is never paired with the last list of the
        // table before.
        const CTokenList* partner = nullptr;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (WORD code = lists[i]->Check(partner)) {
                if (table != nullptr)
                    *table = static_cast<WORD>(t);
                if (list != nullptr)
                    *list = static_cast<WORD>(i);
                return code;
            }
            partner = lists[i];
        }
    }
    // The output arguments are written only on an error; after 0 they still hold what the caller
    // put there.
    return 0;
}

void ExpandTableConditions(CTable& table) {
    std::vector<CTokenList*> lists;
    int inputCount = 0;
    int transCount = 0;
    table.GetTokenLists(lists, inputCount, transCount);
    for (CTokenList* list : lists)
        if (list->GetKind() == FIELD_INPUT_CONDITION || list->GetKind() == FIELD_TRANS_CONDITION)
            ExpandCondition(*list);
}
