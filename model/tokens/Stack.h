#pragma once
// The token stack that turns a condition into the prefix order of its XML.

#include "model/tokens/Token.h"

#include <vector>

class CStack {
public:
    void Push(CToken token) { m_items.push_back(token); }
    // Both throw CInvalidArgException when the stack is empty.
    CToken Pop();
    CToken Top() const;
    bool IsEmpty() const { return m_items.empty(); }

private:
    std::vector<CToken> m_items; // the head is the last element
};
