/*
 * Supplies the message texts for parsing and checking token lists, keyed by string id. One
 * function hands the whole table to the string table; it runs while static objects are initialised
 * and can be called from elsewhere too. Whichever call comes first registers the texts, and later
 * calls return the stored result.
 */
#include "model/tokens/TokenStrings.h"

#include "model/support/StringTable.h"

namespace {
// For a condition error the id is computed, so texts must stay with their numbers: code 13 gives
// 250 + 13 = 263, IDS_COND_AND.
const CStringEntry kTokenStrings[] = {
    {IDS_TOKEN_UNKNOWN_NAME, "Unknown name"},
    {IDS_TOKEN_IGNORE_ALONE, "\"Ignore\" keyword must stay alone!"},
    {IDS_TOKEN_ONE_STATE_NAME, "You must specify only one state name in this field!"},
    {IDS_TOKEN_STATE_EXISTS, "This state already exists!"},
    {IDS_TOKEN_ALWAYS_ALONE, "\"Always\" name must stay alone!"},
    {IDS_CHECK_STATE_WITHOUT_NAME, "ERROR: State without a name"},
    {IDS_CHECK_ACTION_WITHOUT_CONDITION, "ERROR: Input Action without a condition"},
    {IDS_CHECK_CONDITION_WITHOUT_ACTION, "ERROR: Condition without an input action"},
    {IDS_CHECK_BAD_IGNORE_LIST, "ERROR: Incorrect list of names to ignore"},
    {IDS_CHECK_TRANSITION_WITHOUT_CONDITION, "ERROR: Transition without a condition"},
    {IDS_CHECK_CONDITION_WITHOUT_TRANSITION, "ERROR: Condition without a transition"},
    {IDS_COND_RIGHT_BRACKET, "ERROR: Unexpected ' ) ' (right bracket)"},
    {IDS_COND_LEFT_BRACKET, "ERROR: Unexpected ' ( ' (left bracket)"},
    {IDS_COND_AND, "ERROR: Unexpected ' & ' (AND operator)"},
    {IDS_COND_OR, "ERROR: Unexpected ' | ' (OR operator)"},
    {IDS_COND_MISSING_NAME, "ERROR: Missing name in expresion"},
    {IDS_COND_MISSING_OPERATOR, "ERROR: Missing operator in expresion"},
    {IDS_COND_UNKNOWN, "UNKNOWN ERROR !!!"},
    {IDS_COND_TOO_MANY_NAMES, "ERROR: Too many different names in the expresion "},
    {IDS_TOKEN_TOO_MANY_TOKENS, "The text is too long for one field!"},
    {IDS_COND_TOO_LONG, "ERROR: The expanded expression is too long for one field"},
};
const bool s_registered = RegisterTokenStrings();
} // namespace

bool RegisterTokenStrings() {
    // A function-local static is initialised once, even when threads arrive together or a call
    // comes before s_registered is set.
    static const bool registered = RegisterStrings(kTokenStrings);
    return registered;
}
