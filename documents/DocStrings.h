#pragma once
// String ids of the texts that the documents show.

#include "platform/core/Types.h"

enum : UINT {
    IDS_CLOSE_WITHOUT_SAVING = 57, // an edit does not parse; the document may close unsaved
    IDS_EXPRESSION_ERROR_IN_FILE = 58,
    IDS_CANNOT_SAVE = 59, // the end of 58 and 60
    IDS_NO_PREFIX_ACCEPTED = 60,
    IDS_ERROR_IN_EXPRESSION = 78,
    IDS_NO_GRAPHIC_DATA = 79,
    IDS_TABLE_VIEW_TITLE = 168, // "%s : State: %s"
    IDS_PREFIX_THREE_CHARACTERS = 184,
    IDS_PREFIX_USED_ELSEWHERE = 187,
    IDS_BUILD_FAILED = 8008,     // the build of a document failed
    IDS_BUILD_XML_FAILED = 8009, // the build succeeded, its XML file could not be written
    IDS_BAD_OBJECTS = 8012,       // "%s": the file's path
};
