#pragma once
// The scope guard of the document lock: locked for the scope, released on every exit.

#include "platform/core/Lock.h"

class CDocLock {
public:
    explicit CDocLock(CCriticalSection* pLock) : m_pLock(pLock) {
        if (m_pLock != nullptr)
            m_pLock->Lock();
    }
    ~CDocLock() {
        if (m_pLock != nullptr)
            m_pLock->Unlock();
    }
    CDocLock(const CDocLock&) = delete;
    CDocLock& operator=(const CDocLock&) = delete;

private:
    CCriticalSection* m_pLock;
};
