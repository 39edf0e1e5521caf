#pragma once
// String ids of the unit, template and string-resource windows; the texts are in
// resources/strings.txt.

#include "platform/core/CommandIds.h"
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
