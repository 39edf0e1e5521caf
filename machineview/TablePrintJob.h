#pragma once
// The state of a table print job between preparing and ending it: the copies of the tables to
// print, where the job stands in them and in the dictionaries.

#include "model/dict/DictPrintPos.h"
#include "model/table/Table.h"
#include "platform/core/CommandIds.h"

#include <memory>
#include <vector>

struct CFsmView::CTablePrintJob {
    std::vector<std::unique_ptr<CTable>> tables; // copies, in print order
    size_t next = 0;
    int page = 1;
    bool dictionariesPending = true;
    std::unique_ptr<CDictPrintPos> dictPos = std::make_unique<CDictPrintPos>();
    int continuedLines = 0; // lines of the next table printed on earlier pages
    int tablesPrinted = 0;
    bool onePerPage = false;
};
