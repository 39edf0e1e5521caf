#include "platform/qt/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace {

std::mutex g_mutex;
// Joined at the latest when the program ends, whichever way start-up went.
struct CWarmUpThread {
    std::thread thread;
    ~CWarmUpThread() {
        if (thread.joinable())
            thread.join();
    }
} g_warmUp;

} // namespace

void StartFontWarmUp() {
    std::lock_guard<std::mutex> lock(g_mutex);
    static bool started = false;
    if (started)
        return;
    started = true;
    // FcInit keeps the configuration it reads for the whole process; Qt's font database takes it
    // from there.
    g_warmUp.thread = std::thread([] { FcInit(); });
}

void WaitForFontWarmUp() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_warmUp.thread.joinable())
        g_warmUp.thread.join();
}
