// The coded table file and the state checks.

#include "generators/FsmBuild.h"

#include "generators/GeneratedFile.h"
#include "model/dict/AllDict.h"
#include "model/table/Table.h"
#include "model/tokens/TokenList.h"
#include "platform/core/File.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// The number that follows the code's letter; 0 when there is none.
std::size_t NumberAfterLetter(const std::string& code) {
    std::size_t value = 0;
    for (std::size_t i = 1; i < code.size() && code[i] >= '0' && code[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::size_t>(code[i] - '0');
        if (value > 0xFFFF)
            return 0; // no dictionary numbers that far
    }
    return value;
}

void GrowTo(std::vector<const CTable*>& list, std::size_t size) {
    if (list.size() < size)
        list.resize(size, nullptr);
}

std::string StateNameOf(const CTable* table) {
    std::string name;
    if (table != nullptr)
        table->GetStateName(name);
    return name;
}

void GrowTo(std::vector<bool>& flags, std::size_t size) {
    if (flags.size() < size)
        flags.resize(size, false);
}

// A single product of different names is its own expansion: the expansion writes the names of a
// term in the order in which they first appear. (An OR or a bracket can reorder the terms, and a
// name that occurs twice is written once, so those conditions are expanded.)
bool IsOwnExpansion(const CTokenList& list, std::vector<WORD>& names) {
    names.clear();
    for (DWORD code : list.GetData()) {
        const CToken token(code);
        if (token.IsName())
            names.push_back(token.GetValue());
        else if (!token.IsSpace() && !token.IsAnd())
            return false;
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

// The code of a list, as CTokenList::GetCode gives it for a copy of the list. A condition that
// needs expanding is expanded on a scratch copy, whose storage is reused from list to list.
void CodeOf(CTokenList& list, CTokenList& scratch, std::vector<WORD>& names, std::string& code) {
    if (list.GetKind() != FIELD_INPUT_CONDITION && list.GetKind() != FIELD_TRANS_CONDITION) {
        list.GetCode(code, TRUE); // changes only conditions
        return;
    }
    if (!IsOwnExpansion(list, names)) {
        scratch = list;
        scratch.GetCode(code, TRUE);
        return;
    }
    code.clear();
    if (list.IsEmpty())
        return;
    code += list.GetKindLetter();
    for (DWORD token : list.GetData())
        code += list.GetTokenCode(CToken(token));
}
} // namespace

BOOL CFsmBuild::IsBState(WORD position) const {
    const std::string* name = m_machine.pDicts->GetStateDict().GetNameAtSorted(position);
    return name != nullptr && name->compare(0, 3, "_B_") == 0 ? TRUE : FALSE;
}

BOOL CFsmBuild::WriteCodedTable(CTextOutput& out, const std::string& machineName) {
    std::vector<CTokenList*> lists;
    int inputCount = 0;
    int transCount = 0;
    std::string code;
    CTokenList scratch;
    std::vector<WORD> names;

    std::string alwaysCodes;
    m_machine.tables.front()->GetTokenLists(lists, inputCount, transCount);
    for (CTokenList* list : lists) {
        CodeOf(*list, scratch, names, code);
        alwaysCodes += code;
    }

    AddProjectError("FSM " + machineName);
    bool allOk = true;
    // The tables by state number (0 unused); their names are looked up only for a message.
    std::vector<const CTable*> stateTables(1);
    std::vector<bool> targets(1); // by state number: some next state names it
    std::string line;

    for (std::size_t t = 1; t < m_machine.tables.size(); ++t) {
        const CTable* table = m_machine.tables[t];
        bool hasExit = false;
        lists.clear();
        table->GetTokenLists(lists, inputCount, transCount);
        line.clear();
        for (CTokenList* list : lists) {
            CodeOf(*list, scratch, names, code);
            line += code;
            if (!code.empty() && code[0] == 'S') {
                const std::size_t k = NumberAfterLetter(code);
                GrowTo(stateTables, k + 1);
                stateTables[k] = table;
                GrowTo(targets, k + 1);
                if (k > 0 && IsBState(static_cast<WORD>(k - 1)))
                    line += 'B';
            } else if (!code.empty() && code[0] == 'N') {
                hasExit = true;
                const std::size_t k = NumberAfterLetter(code);
                GrowTo(targets, k + 1);
                targets[k] = true;
            }
            if (list->GetKind() == FIELD_EXIT_ACTION)
                line += alwaysCodes;
        }
        if (!hasExit) {
            AddProjectError("   Error:       " + StateNameOf(table) + " - state without exit");
            allOk = false;
        }
        line += '\n';
        out << line;
    }

    for (std::size_t i = 2; i < targets.size(); ++i) {
        if (targets[i])
            continue;
        const std::string name = i < stateTables.size() ? StateNameOf(stateTables[i]) : std::string();
        if (!name.empty())
            AddProjectError("   Error:       " + name + " - unreachable state");
        else
            AddProjectError("   Warning: The State Names Dictionary contains an unused state name");
        allOk = false;
    }
    if (allOk)
        AddProjectError("   All states are ok");
    out << "S\n";
    return TRUE;
}
