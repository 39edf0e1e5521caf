// A stand-in for the run-time library's header, declaring only what the generated headers name.
#ifndef VFSM_H
#define VFSM_H

#include <cstddef>
#include <vector>

using std::vector;

typedef int (*p1Func)(int* pOwner);
typedef const unsigned short* SET;

class CSet {
public:
    CSet(int universe, SET items, std::size_t count) : m_universe(universe), m_items(items), m_count(count) {}

private:
    int m_universe;
    SET m_items;
    std::size_t m_count;
};
typedef const CSet* pSet;

#endif
