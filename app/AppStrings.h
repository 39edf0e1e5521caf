#pragma once
// String ids of the texts the windows show; the texts are in resources/strings.txt.

#include "platform/core/CommandIds.h"
#include "platform/core/Types.h"

enum : UINT {
    IDS_MAINFRAME_TITLE = 2,
    IDS_EDIT_PROJECT_MENU = 129,
    IDS_DOC_FSM_TABLE = 3,
    IDS_DOC_PROJECT = 5,
    IDS_DOC_UNIT = 6,
    IDS_DOC_TEMPLATE = 7,
    IDS_DOC_STRING_RESOURCES = 11,
    IDS_DOC_FSM_DIAGRAM = 2159,
    IDS_FILE_EXISTS_OVERWRITE = 32919,
    IDS_IDLE_MESSAGE = 57345,
    IDS_FIELD_KIND_FIRST = 59142, // + the table cursor's field kind
    IDS_FAILED_TO_CREATE_DOCUMENT = 61700,
    IDS_FAILED_TO_LAUNCH_HELP = 61703,

    // This program's own.
    IDS_NO_PROJECT_DOCUMENT = 9840,
    IDS_PASTE_CHARACTERS_REPLACED = 9841,
    IDS_HELP_FILE_MISSING = 9842,
    IDS_HELP_VIEWER_FAILED = 9843,
    IDS_PROGRAM_NOT_STARTED = 9844,
    IDS_RECENT_FILES_MENU = 9845,
    IDS_RECENT_PROJECTS_MENU = 9846,
    IDS_RECENT_LIST_EMPTY = 9847,
    IDS_STRING_RESOURCES_NOT_MADE = 9848, // "StringRes.txt" could not be made in the project's folder
    IDS_FOLDER_NOT_MADE = 9849, // %1 the folder
    IDS_BACKUP_NOT_WRITTEN = 9850, // %1 the backup file
    IDS_AUTOSAVE_PERIOD_RANGE = 9851,
    IDS_NAME_LISTS_TITLE = 10030,
    IDS_OBJECT_PROPERTIES_TITLE = 10031,
    IDS_PROJECT_FILTER = 10032,
};
