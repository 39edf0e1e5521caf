/*
 * Guards shared state with a mutex that its owning thread may take again, each Lock needing its
 * own Unlock; the scope guard adds at most one hold and drops it on destruction.
 */
#pragma once
// The recursive lock (the framework's critical section) and its scope guard.

#include <mutex>

class CCriticalSection {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection& cs, bool lockNow = true) : m_cs(cs) {
        if (lockNow)
            Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
    void Lock() {
        if (!m_locked) {
            m_cs.Lock();
            m_locked = true;
        }
    }
    void Unlock() {
        // The flag keeps the destructor from releasing again after an early Unlock.
        if (m_locked) {
            m_cs.Unlock();
            m_locked = false;
        }
    }
    bool IsLocked() const { return m_locked; }

private:
    CCriticalSection& m_cs;
    bool m_locked = false;
};
