#pragma once
// String ids of every text the documents show; the texts are in DocStrings.cpp.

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
    IDS_BAD_OBJECTS = 8012,      // "%s": the file's path
    IDS_FILES_BUILT = 250,       // "File(s) built succesfully !"

    // The caption of the project description's editor.
    IDS_PROJECT_PROPERTIES_CAPTION = 9730,

    // XML export and import, and the unit build.
    // The export wrote its file but not the support files beside it; %1 the directory.
    IDS_XML_SUPPORT_NOT_COPIED = 9701,
    // An imported command-input object whose name cannot name its command files; %1 the name.
    IDS_XML_BAD_FILE_NAME = 9703,
    // A file of the unit build could not be written; %1 the file, %2 why.
    IDS_UNIT_WRITE_FAILED = 9704,
    // The import of one file (the application's Import command).
    IDS_XML_CANNOT_OPEN = 9710,
    IDS_XML_NOT_VFSMML = 9711,
    IDS_XML_INVALID_TYPE = 9712,
    IDS_XML_INVALID_UNIT = 9713,
    // The XML file of a document could not be written; %1 the file.
    IDS_XML_EXPORT_FAILED = 9714,
    // A project's XML given where one machine or unit is imported; %1 the file.
    IDS_XML_PROJECT_FILE = 9715,
    // A second "State" element of the same name; %1 the name.
    IDS_XML_STATE_DROPPED = 9716,
    // The project's XML: its import and its export by the configuration build.
    IDS_XML_INVALID_CONTENTS = 9950, // "Invalid document contents"
    IDS_XML_OVERWRITE = 9951,        // %1 the file that exists
    // A machine or unit whose name would name a file outside the chosen folder; %1 the name.
    IDS_XML_MEMBER_NAME_REFUSED = 9952,
    // A second machine or unit of the same name (ignoring case); %1 the name.
    IDS_XML_MEMBER_DUPLICATE = 9953,
    // A member whose project XML could not be written; %1 the file name.
    IDS_XML_EXPORT_FAILED_FOR = 9954,
    // A "predefined" element of a type the project does not know; %1 the type name.
    IDS_XML_TYPE_UNKNOWN = 9955,
    // A file of the import could not be written and the folder was put back; %1 the file and why.
    IDS_XML_IMPORT_UNDONE = 9956,
    // A name that windows-1250 cannot hold refuses the import; %1 the element and line, %2 the text.
    IDS_XML_NAME_NOT_HELD = 9970,
    // A free text lost characters that windows-1250 cannot hold; %1 the element and line, %2 the text.
    IDS_XML_TEXT_NOT_HELD = 9971,

    // String resources and member files.
    IDS_STRING_RESOURCES_TITLE = 9800,
    // A member refused because its generated files would be another's; %1 the file, %2 the other.
    IDS_MEMBER_OUTPUT_CLASH = 9801,
    // The same, found in a project that already holds both; %1 and %2 the two files.
    IDS_MEMBER_OUTPUT_CLASH_ERROR = 9802,
    // The XML file holds "?" for bytes that windows-1250 leaves undefined; %1 the file.
    IDS_XML_UNDEFINED_BYTES = 9721,
    // The project document.
    IDS_PRJ_MEMBER_MISSING = 75, // %1 the member's full path
    IDS_PRJ_DIFFERENT_TYPE = 76,
    IDS_PRJ_PREFIX_DUPLICATES = 188,
    IDS_PRJ_NOT_SCANNED = 522,
    IDS_PRJ_PROPERTY_WND_ERROR = 523,
    IDS_PRJ_CLOSE_ALL_DOCS = 527,
    IDS_PRJ_CONFIG_EXPORT_FAILED = 9900,
    IDS_PRJ_NO_STRING_RESOURCES = 9901,
    // The file chooser for a missing member; %1 the file name.
    IDS_PRJ_NEW_LOCATION_TITLE = 9902,
    IDS_PRJ_APPLY_TO_ALL = 9906,
    // %1 the file.
    IDS_PRJ_ALREADY_MEMBER = 9903,
    IDS_PRJ_NO_SUCH_FILE = 9904,
    IDS_PRJ_NOT_MEMBER = 9905,
};
