#include "platform/qt/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace {

std::mutex g_mutex;
std::thread g_thread;

} // namespace

void StartFontWarmUp() {
    std::lock_guard<std::mutex> lock(g_mutex);
    static bool started = false;
    if (started)
        return;
    started = true;
    // FcInit keeps the configuration it reads for the whole process; Qt's font database takes it
    // from there.
    g_thread = std::thread([] { FcInit(); });
}

void WaitForFontWarmUp() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread.joinable())
        g_thread.join();
}
