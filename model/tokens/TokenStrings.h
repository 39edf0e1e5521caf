#pragma once
// String ids of the messages that parsing and checking token lists give (texts in TokenStrings.cpp).

#include "platform/core/Types.h"

enum : UINT {
    IDS_TOKEN_UNKNOWN_NAME = 200,
    IDS_TOKEN_IGNORE_ALONE = 201,
    IDS_TOKEN_ONE_STATE_NAME = 202,
    IDS_TOKEN_STATE_EXISTS = 203,
    IDS_TOKEN_ALWAYS_ALONE = 204,

    // Build check of a list; a condition error is 250 + its code.
    IDS_CHECK_BASE = 250,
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
};

// Puts the texts into the string table (done at start-up; callable again at no cost). The token list
// calls it too, so that the texts are linked in wherever token lists are.
bool RegisterTokenStrings();
