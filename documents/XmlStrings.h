#pragma once
// String ids of the texts that the XML export and import and the unit build show.

#include "platform/core/Types.h"

enum : UINT {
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
};
