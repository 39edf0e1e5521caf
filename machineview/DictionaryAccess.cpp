/*
 * Keeps two process-wide pointers to installed window implementations; both start as null, so
 * callers must be ready for null from the getters.
 */
#include "machineview/DictionaryAccess.h"

namespace {
IDictionaryDialogs* g_dialogs = nullptr;
IStateListChooser* g_stateList = nullptr;
} // namespace

void SetDictionaryDialogs(IDictionaryDialogs* dialogs) {
    g_dialogs = dialogs;
}
IDictionaryDialogs* GetDictionaryDialogs() {
    return g_dialogs;
}

void SetStateListChooser(IStateListChooser* chooser) {
    g_stateList = chooser;
}
IStateListChooser* GetStateListChooser() {
    return g_stateList;
}
