#pragma once
// String ids of every text the model shows; the texts are in ModelStrings.cpp.

#include "platform/core/Types.h"

enum : UINT {
    // Dictionaries.
    IDS_INIT_RENAMED = 166,        // an old state "Init" was renamed during conversion
    IDS_INIT_ADDED = 183,          // the init state was added during conversion
    IDS_CHANGE_VFSM_OBJECT = 217,  // replacing a machine-state pair by a name on another object
    IDS_XML_OBJECT_DROPPED = 9401, // an object of an imported machine could not be added
    IDS_XML_NAME_DROPPED = 9702,   // an imported input or output name was refused; %1 the name, %2 its object

    // Titles and column heads of the dictionaries' Rich Text tables.
    IDS_PRINT_ID_TITLE = 8001, // the printed object-id table
    IDS_RTF_ID_NAME = 220,
    IDS_RTF_ID_TYPE = 221,
    IDS_RTF_ID_DESCRIPTION = 222,
    IDS_RTF_IN_TITLE = 223,
    IDS_RTF_IN_NAME = 224,
    IDS_RTF_IN_OBJECT = 225,
    IDS_RTF_IN_VALUE = 226,
    IDS_RTF_IN_INIT = 227,
    IDS_RTF_OUT_TITLE = 228,
    IDS_RTF_OUT_OBJECT = 229,
    IDS_RTF_OUT_VALUE = 230,
    IDS_RTF_OUT_NAME = 231,
    IDS_RTF_STATE_TITLE = 232,
    IDS_RTF_STATE_NAME = 233,
    IDS_RTF_ID_TITLE = 317,

    // Token lists and conditions.
    IDS_TOKEN_UNKNOWN_NAME = 200,
    IDS_TOKEN_IGNORE_ALONE = 201,
    IDS_TOKEN_ONE_STATE_NAME = 202,
    IDS_TOKEN_STATE_EXISTS = 203,
    IDS_TOKEN_ALWAYS_ALONE = 204,

    // Build check of a list (kCheckMessageBase + its code).
    IDS_CHECK_STATE_WITHOUT_NAME = 253,
    IDS_CHECK_ACTION_WITHOUT_CONDITION = 254,
    IDS_CHECK_CONDITION_WITHOUT_ACTION = 255,
    IDS_CHECK_BAD_IGNORE_LIST = 256,
    IDS_CHECK_TRANSITION_WITHOUT_CONDITION = 257,
    IDS_CHECK_CONDITION_WITHOUT_TRANSITION = 258,
    IDS_COND_RIGHT_BRACKET = 261,
    IDS_COND_LEFT_BRACKET = 262,
    IDS_COND_AND = 263,
    IDS_COND_OR = 264,
    IDS_COND_MISSING_NAME = 265,
    IDS_COND_MISSING_OPERATOR = 267,
    IDS_COND_UNKNOWN = 268,
    IDS_COND_TOO_MANY_NAMES = 269,

    // A text that would give a list more tokens than it can store.
    IDS_TOKEN_TOO_MANY_TOKENS = 9501,
    // A condition whose expanded form would not fit into one list.
    IDS_COND_TOO_LONG = 9502,
    // A condition nested deeper than an XML reader accepts.
    IDS_COND_TOO_DEEP_FOR_XML = 9720,

    // Object checks of the builds.
    IDS_MSG_NOT_SET_ERROR = 177,
    IDS_MSG_DEFAULT_VALUE_WARNING = 178,
    IDS_MSG_NOT_SET_WARNING = 185,

    // I/O objects: the property grid and the configuration text.
    IDS_OBJECT_NAME_USED = 293,
    IDS_INVALID_SHORT = 2160,
    IDS_INVALID_INT = 2161,
    IDS_INVALID_UINT = 2162,
    IDS_INVALID_USHORT = 2163,
    IDS_INVALID_FLOAT = 2164,
    IDS_INVALID_ELEMENT = 2165,
    IDS_INVALID_BOOL = 2166,
    IDS_MUST_BE_POSITIVE_FLOAT = 2167,
    IDS_OBJECT_NAME_EMPTY = 9740,
    IDS_ONE_CHARACTER_ONLY = 9741,
    // A configuration value that cannot stand between quotes; %s the object, %s the key.
    IDS_MSG_CONFIG_NOT_QUOTABLE = 9742,
    // An XML value outside the width of its field; %s the object, %s the property.
    IDS_MSG_XML_OUT_OF_RANGE = 9743,
    // Objects of an old project file that no slot keeps; %1 their number, %2 the type name.
    IDS_OBJECTS_DROPPED_ON_LOAD = 9744,

    // Checks of the object types; %s the object, %s the other object.
    IDS_MSG_FORMAT_MISMATCH = 186,
    // An alarm text token that names nothing; %s the token, then %%s the alarm.
    IDS_MSG_ALARM_UNKNOWN_OBJECT = 9770,
    IDS_MSG_ALARM_UNKNOWN_STRING = 9771,
};

// The build check of a token list numbers its messages from here: the message of check code N is
// kCheckMessageBase + N. An offset, not a text of its own.
inline constexpr UINT kCheckMessageBase = 250;

// Puts the texts into the string table (done at start-up; callable again at no cost).
bool RegisterModelStrings();
