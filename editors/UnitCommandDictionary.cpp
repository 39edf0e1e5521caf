/*
 * Keeps the installed dictionary in one process-wide pointer, null until the setter is first
 * called.
 */
#include "editors/UnitCommandDictionary.h"

namespace {

IUnitCommandDictionary* g_unitCommands = nullptr;

} // namespace

IUnitCommandDictionary* UnitCommandDictionary() {
    return g_unitCommands;
}

void SetUnitCommandDictionary(IUnitCommandDictionary* dictionary) {
    g_unitCommands = dictionary;
}
