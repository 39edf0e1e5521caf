#pragma once
// String ids of the machine's views (table views and the diagram view); the texts are in
// resources/strings.txt.

#include "platform/core/CommandIds.h"
#include "platform/core/Types.h"

enum : UINT {
    IDS_ASK_DELETE_STATE = 54,
    IDS_INVALID_NAME_IN_FIELD = 61,
    IDS_DEBUG_VIEW_ACTIVE = 62,
    IDS_CONVERTED_BEFORE_098 = 169,
    IDS_CONVERTED_BEFORE_099 = 170,
    IDS_CHANGE_TEMPLATE_TO = 520,     // %1 the new template
    IDS_CHANGE_TEMPLATE_GENERIC = 521,

    // This program's own.
    IDS_TIP_FIRST = 9990, // + the field kind 0..8
    IDS_ARE_YOU_SURE = 9999,
    IDS_CHANGE_STATE_NAME = 10000,
    IDS_CANNOT_CHANGE_STATE_NAME = 10001,
    // The status text of a paste into a comment that lost characters (the text fields' own).
    IDS_CELL_PASTE_REPLACED = 9841,
};
