#pragma once
// String ids of the messages that the generators show (texts in BuildStrings.cpp).

#include "platform/core/Types.h"

#include <string>

enum : UINT {
    IDS_BUILD_CMD_TEMPLATE_MISSING = 280,  // %1 description, %2 object name
    IDS_BUILD_BAD_COMMAND_VALUE = 281,     // %1 output name
    IDS_BUILD_VFSM_TEMPLATE_MISSING = 283, // %1 description, %2 object name
    IDS_BUILD_BAD_STATE_VALUE = 284,       // %1 input name
    IDS_BUILD_NO_DESCRIPTION = 285,        // %1 object name

    // A command-input object whose files cannot be written under its name.
    IDS_BUILD_BAD_COMMAND_FILE_NAME = 9601, // %1 object name
    IDS_BUILD_COMMAND_FILE_TAKEN = 9602,    // %1 object name, %2 the file
    // A generated file could not be written: %1 the file error's text.
    IDS_BUILD_WRITE_FAILED = 9603,

    // The string-resource compiler: %1 the file (and %2 why it could not be written).
    IDS_BUILD_RES_CANNOT_OPEN = 9810,
    IDS_BUILD_RES_TOO_MANY = 9811,
    IDS_BUILD_RES_CANNOT_WRITE = 9812,
    // %1 the name, %2 the source file.
    IDS_BUILD_RES_DUPLICATE = 9813,

    // The comment block of "spec.cpp": "%s" the file name, the date, the project file's name.
    IDS_BUILD_SPEC_CPP_COMMENT = 8005,

    // Build all: the configuration build wrote no file; a member (%1 its file name) failed.
    IDS_BUILD_ALL_NO_CONFIGURATION = 9960,
    IDS_BUILD_ALL_EXPORT_FAILED = 9961,
};

// Puts the texts into the string table (done at start-up; callable again at no cost).
bool RegisterBuildStrings();
// The text of the id (registering the texts first).
std::string GetBuildString(UINT id);
