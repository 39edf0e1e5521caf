#pragma once
// String ids of the name dictionary dialogs; the texts are in resources/strings.txt.

#include "platform/core/Types.h"

enum : UINT {
    IDS_EDIT_NOT_TERMINATED = 209,
    IDS_VALUE_OUT_OF_RANGE = 210,
    IDS_NAME_USED_IN_TABLES = 211,
    IDS_NAME_INSERT_EXISTS = 212,
    IDS_NAME_MODIFY_EXISTS = 213,
    IDS_ID_INSERT_EXISTS = 214,
    IDS_ID_USED_IN_NAMES = 215,
    IDS_ID_MODIFY_REFUSED = 216,
    IDS_ITEMS_CHANGED = 218,
    IDS_TEMPLATE_CHANGED = 240,
    IDS_FIXED_STATE = 402,
    IDS_OWN_COMMAND_OBJECT = 403,
    IDS_TEMPLATE_NOT_IN_PROJECT = 504,
    IDS_INVALID_NAME = 8007,
};

// Control ids the openers name as the initial focus.
enum : WORD {
    IDC_ID_NAME = 106,
    IDC_ID_DESCRIPTION = 108,
    IDC_STATE_NAME = 119,
    kNoSelection = 0xFFFF,
    kLastRow = 0xFFFE,
};
