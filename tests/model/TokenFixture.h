#pragma once
// A small machine for token-list tests: three plain dictionaries and the state-name lists of its
// state tables, standing in for the machine's document.

#include "model/dict/Dict.h"
#include "model/dict/DictItem.h"
#include "model/services/MachineContext.h"
#include "model/tokens/TokenList.h"

#include <memory>
#include <string>
#include <vector>

class CFakeMachine : public IMachineContext {
public:
    // Inputs get "Always" in slot 0, as a machine's input dictionary has it.
    explicit CFakeMachine(bool withAlways = true) {
        if (withAlways)
            AddName(0, "Always");
    }

    CDict* GetDict(int dictKind) const override {
        return dictKind >= 0 && dictKind < 3 ? m_dicts[dictKind].get() : nullptr;
    }
    std::vector<const CTokenList*> GetStateNameLists() const override { return m_stateLists; }

    WORD AddName(int dictKind, const std::string& name) {
        return m_dicts[dictKind]->AddOwned(std::make_unique<CDictItem>(name));
    }
    void AddNames(int dictKind, const std::vector<std::string>& names) {
        for (const auto& n : names)
            AddName(dictKind, n);
    }
    // A state table whose state-name cell holds the text.
    const CTokenList& AddStateTable(const std::string& stateName) {
        auto list = std::make_unique<CTokenList>(this, FIELD_STATE_NAME);
        list->Parse(stateName, TRUE, FALSE);
        m_tables.push_back(std::move(list));
        m_stateLists.push_back(m_tables.back().get());
        return *m_tables.back();
    }
    void AddStateList(const CTokenList* list) { m_stateLists.push_back(list); }

private:
    std::unique_ptr<CDict> m_dicts[3] = {std::make_unique<CDict>(), std::make_unique<CDict>(),
                                         std::make_unique<CDict>()};
    std::vector<std::unique_ptr<CTokenList>> m_tables;
    std::vector<const CTokenList*> m_stateLists;
};

// A compact picture of a list's tokens: a name as its text, operators and brackets as their
// character, white space as "_", raw characters as "~c", the keyword as "IGN", anything else as "?".
inline std::string DescribeTokens(const CTokenList& list) {
    std::string out;
    for (int i = 0; i < list.GetSize(); ++i) {
        CToken t = list.GetAt(i);
        if (!out.empty())
            out += ' ';
        if (t.IsName()) {
            std::string name;
            list.GetTokenText(name, i);
            out += name;
        } else if (t.IsOperator() || t.IsBracket())
            out += t.GetChar();
        else if (t.IsSpace())
            out += '_';
        else if (t.IsRaw())
            out += std::string("~") + t.GetChar();
        else if (t.IsKeyword())
            out += "IGN";
        else
            out += '?';
    }
    return out;
}

inline std::string FormatOf(const CTokenList& list) {
    std::string text;
    list.Format(text);
    return text;
}
