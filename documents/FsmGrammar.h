#pragma once
// The grammar check of a machine's cells before a build, and the rewriting of its conditions in
// expanded form.

#include "platform/core/Types.h"

#include <vector>

class CTable;

// Checks every token list of the tables ("Always" first, then the state tables) in list order,
// each with the list before it in its table as partner. 0 when all are right; otherwise the string
// id of the first error, with the table index (0 the "Always" table) and the list index in that
// table's list order.
WORD CheckTablesGrammar(const std::vector<CTable*>& tables, WORD* table, WORD* list);

// Rewrites every input-action and transition condition of the table as a sum of products; a
// condition that cannot be expanded stays as it is.
void ExpandTableConditions(CTable& table);
