#pragma once
// What a token list needs of the machine its cell belongs to: the name dictionaries, and the
// state-name cells of the state tables (to refuse a state name that another state already uses).
// The machine's document implements it.

#include <vector>

class CDict;
class CTokenList;

class IMachineContext {
public:
    virtual ~IMachineContext() = default;
    // The machine's dictionary of a kind: 0 input names, 1 output names, 2 state names; null for
    // any other kind.
    virtual CDict* GetDict(int dictKind) const = 0;
    // The state-name list of every state table in table order, the "Always" table left out.
    virtual std::vector<const CTokenList*> GetStateNameLists() const = 0;
};
