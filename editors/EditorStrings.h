#pragma once
// String ids and command ids of the unit, template and string-resource windows; the texts are in
// resources/strings.txt and resources/commands.txt.

#include "platform/core/Types.h"

enum : UINT {
    IDS_UNIT_CANNOT_DELETE_CMD = 19,
    IDS_UNIT_NO_CMD_OBJECT = 80,
    IDS_TMPL_VALUE_OUT_OF_RANGE = 210,
    IDS_TMPL_NAME_EXISTS_INSERT = 212,
    IDS_TMPL_NAME_EXISTS_MODIFY = 213,
    IDS_UNIT_ID_EXISTS_INSERT = 214,
    IDS_UNIT_ID_EXISTS_MODIFY = 216,
    IDS_TMPL_VALUE_USED = 238,
    IDS_TMPL_INIT_STATE_FIXED = 400,

    // This program's own.
    IDS_RES_BAD_NAME = 9860,  // an Id that the file's reader would not take
    IDS_RES_EMPTY_TEXT = 9861, // a String left empty
    IDS_RES_CODE_PAGE = 9841,  // pasted characters replaced by "?" (the text fields' own notice)
};

enum : UINT {
    // The unit window's form buttons and their commands.
    ID_UNIT_INSERT_BUTTON = 102,
    ID_UNIT_MODIFY_BUTTON = 103,
    ID_UNIT_APPEND = 107,
    ID_UNIT_DELETE_BUTTON = 109,
    ID_UNIT_MOVE_UP = 110,
    ID_UNIT_MOVE_DOWN = 111,
    ID_UNIT_COMMANDS = 7040,
    ID_UNIT_INSERT = 32820,
    ID_UNIT_MODIFY = 32821,
    ID_UNIT_DELETE = 32822,
    // Build, Change prefix, Save and Save As are the documents' (PrefixDoc.h, Document.h).
    ID_FILE_PRINT = 57607,
    // The template window's buttons.
    ID_TMPL_STATE_ADD = 231,
    ID_TMPL_STATE_MODIFY = 232,
    ID_TMPL_STATE_DELETE = 234,
    ID_TMPL_COMMAND_ADD = 233,
    ID_TMPL_COMMAND_MODIFY = 235,
    ID_TMPL_COMMAND_DELETE = 236,
    // The string resources' Edit menu.
    ID_RES_INSERT = 32928,
    ID_RES_ADD = 32929,
    ID_RES_DELETE = 32930,
    ID_RES_MOVE_UP = 32933,
    ID_RES_MOVE_DOWN = 32934,
};

// The window kinds the three views report.
enum : int { VIEW_KIND_UNIT = 6, VIEW_KIND_TEMPLATE = 7, VIEW_KIND_STRING_RESOURCES = 11 };
