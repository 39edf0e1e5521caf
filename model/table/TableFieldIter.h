#pragma once
// Walks the cells of a table in field order: in a state table the state name, the entry, clear and
// exit actions, then each input row's condition and action, then each transition row's next state
// and condition; in the "Always" table each row's condition and action. Next gives null at the end.

#include <cstddef>
#include <vector>

class CField;
class CTable;

class CTableFieldIter {
public:
    explicit CTableFieldIter(const CTable* table);
    CField* Next();

protected:
    CTableFieldIter() = default;
    std::vector<CField*> m_fields;
    std::size_t m_next = 0;
};

class CAlwaysTableFieldIter : public CTableFieldIter {
public:
    explicit CAlwaysTableFieldIter(const CTable* table);
};
