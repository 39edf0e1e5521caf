#pragma once
// String ids of the machine's views (table views and the diagram view); the texts are in
// resources/strings.txt.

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

// Commands of the machine's views.
enum : UINT {
    ID_FSM_BUILD = 33100,
    ID_ROW_INSERT = 32769,
    ID_ROW_APPEND = 32770,
    ID_ROW_DELETE = 32771,
    ID_ROW_MOVE_UP = 32892,
    ID_ROW_MOVE_DOWN = 32893,
    ID_STATE_INSERT = 32777,
    ID_STATE_APPEND = 32776,
    ID_STATE_DELETE = 32778,
    ID_STATE_COPY = 33109,
    ID_STATE_CUT = 33110,
    ID_STATE_PASTE = 33111,
    ID_STATE_CLEAR_BUFFER = 33112,
    ID_DEBUG_VIEW = 32812,
    ID_EXPAND_EXPRESSIONS = 33114,
    ID_VALID_NAME = 32803,
    ID_NAME_LIST_INPUT = 33140,
    ID_NAME_LIST_OUTPUT = 33141,
    ID_NAME_LIST_STATE = 33142,
    ID_INSERT_IGNORE = 33116,
    ID_DICT_INPUT = 32795,
    ID_DICT_OUTPUT = 32797,
    ID_DICT_STATE = 32796,
    ID_DICT_OBJECT = 32798,
    ID_GENERATE_TEMPLATE = 33121,
    ID_CHANGE_TEMPLATE = 33122,
    ID_CHANGE_FONT = 33123,
    ID_STATE_PICTURE_COPY = 32838,
    ID_STATE_PICTURE_SAVE = 32839,
    ID_DICTIONARIES_RTF = 32868,
    ID_SAVE_ALL_PICTURES = 32869,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
};
