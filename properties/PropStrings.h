#pragma once
// String ids of the texts of the property grid, its editors and the panel; the texts are in
// resources/strings.txt.

#include "platform/core/Types.h"

enum : UINT {
    IDS_NAME_NO_SPACE = 2168,
    IDS_NAME_NOT_TYPE = 2169,

    // This program's own.
    IDS_PROP_LIST_ROW = 10040, // "List ->"
    IDS_TEXT_EDIT_TITLE = 10041,
    IDS_TABLE_ROWS_TITLE = 10042,
    IDS_SUBSTRINGS_TITLE = 10043,
    IDS_TABLE_ROWS_LIST = 10044,
    IDS_OBJECTS_LIST = 10045,
    IDS_SUBSTRINGS_LIST = 10046,
    IDS_INSERT_BUTTON = 10047,
    IDS_APPEND_BUTTON = 10048,
    IDS_MODIFY_BUTTON = 10049,
    IDS_DELETE_BUTTON = 10050,
};

// Command ids of the grid.
enum : UINT {
    ID_PROP_EMPTY = 32891, // the "Empty" entry of the value button's context menu
};
