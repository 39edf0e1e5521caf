/*
 * Holds the single host pointer behind the getter and setter.
 */
#include "machineview/MachineViewHost.h"

namespace {
IMachineViewHost* g_host = nullptr;
}

IMachineViewHost* MachineViewHost() {
    return g_host;
}

void SetMachineViewHost(IMachineViewHost* host) {
    g_host = host;
}
