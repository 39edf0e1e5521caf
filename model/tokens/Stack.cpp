/*
 * Keeps tokens last in, first out; Pop and Top test for emptiness before touching the vector.
 */
#include "model/tokens/Stack.h"

#include "platform/core/Exceptions.h"

CToken CStack::Pop() {
    if (m_items.empty())
        throw CInvalidArgException();
    CToken top = m_items.back();
    m_items.pop_back();
    return top;
}

CToken CStack::Top() const {
    if (m_items.empty())
        throw CInvalidArgException();
    return m_items.back();
}
