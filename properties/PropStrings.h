#pragma once
// String ids of the texts of the property grid, its editors and the panel; the texts are in
// resources/strings.txt.

#include "platform/core/CommandIds.h"
#include "platform/core/Types.h"

enum : UINT {
    IDS_NAME_NO_SPACE = 2168,
    IDS_NAME_NOT_TYPE = 2169,
    IDS_OBJECT_MODIFIED = 291,
    IDS_OBJECT_NOT_MODIFIED = 292,
    IDS_OBJECT_MUST_HAVE_NAME = 294,
    IDS_OBJECT_SAVE_QUESTION = 295,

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
    // The object pages of the floating properties window.
    IDS_ADD_OBJECT_QUESTION = 10390,
    IDS_ENTER_INTEGER = 10391,
    IDS_ENTER_INTEGER_BETWEEN = 10392,
    IDS_ENTER_NUMBER = 10393,
    IDS_ENTER_AT_MOST_CHARS = 10394,
    IDS_NOT_SELECTED = 10395,
    IDS_PROPERTIES_CAPTION = 10396,
    IDS_CHOOSE_FSM_QUESTION = 10397,
    IDS_CHOOSE_FSM_TITLE = 10398,
};
