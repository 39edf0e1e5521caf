/*
 * Supplies the wording of the model's messages, questions and table headings and enters it into
 * the shared string table. One constant table pairs the ids with their texts, and a single
 * function hands that table over. A namespace-scope initialiser calls the function during static
 * initialisation, and start-up code may call it again, since the first result is kept and the
 * table is entered only once.
 */
#include "model/ModelStrings.h"

#include "model/support/StringTable.h"

namespace {
// The placeholders differ by message and must stay as they are: some texts number their arguments
// (%1, %2), others take printf-style %s in order. The two alarm texts are formatted twice: the
// first pass fills in the token and turns %%s into %s, which the second pass replaces with the
// alarm's name. Check messages are found by arithmetic, so code 3 gives 250 + 3 = 253, the state
// without a name. Codes 9, 10 and 16 have no text here, as 259, 260 and 266 are not in the table.
const CStringEntry kModelStrings[] = {
    {IDS_INIT_RENAMED, "State Name \"Init\" changed to \"Init-Old\" \n during conversion!"},
    {IDS_INIT_ADDED, "State Name \"Init\" automatically added during conversion\n you must use this name for "
                     "the Init state\""},
    {IDS_CHANGE_VFSM_OBJECT, "Do You want change name of VFSM ObjectID to another ObjectID?"},
    {IDS_XML_OBJECT_DROPPED, "Object \"%1\" cannot be added to the dictionary; it is left out with its input "
                             "and output names."},
    {IDS_XML_NAME_DROPPED, "Name \"%1\" of object \"%2\" cannot be added to the dictionary; it is left out."},
    {IDS_RTF_ID_NAME, "Name"},
    {IDS_RTF_ID_TYPE, "Object Type"},
    {IDS_RTF_ID_DESCRIPTION, "Description"},
    {IDS_RTF_IN_TITLE, "Input name dictionary"},
    {IDS_RTF_IN_NAME, "Name"},
    {IDS_RTF_IN_OBJECT, "I/O Object ID"},
    {IDS_RTF_IN_VALUE, "Input Value"},
    {IDS_RTF_IN_INIT, "Init"},
    {IDS_RTF_OUT_TITLE, "Output name dictionary"},
    {IDS_RTF_OUT_OBJECT, "I/O Object ID"},
    {IDS_RTF_OUT_VALUE, "Output Value"},
    {IDS_RTF_OUT_NAME, "Name"},
    {IDS_RTF_STATE_TITLE, "State name dictionary"},
    {IDS_RTF_STATE_NAME, "Name"},
    {IDS_RTF_ID_TITLE, "Object ID dictionary"},
    {IDS_PRINT_ID_TITLE, "I/O Objects"},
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
    {IDS_COND_TOO_DEEP_FOR_XML, "ERROR: The expression is nested too deeply to be written to XML"},
    {IDS_MSG_NOT_SET_ERROR, "ERROR Object %s: Property \"%s\" NOT SET"},
    {IDS_MSG_DEFAULT_VALUE_WARNING, "WARNING Object %s: Property \"%s\" has default value"},
    {IDS_MSG_NOT_SET_WARNING, "WARNING Object %s: Property \"%s\" NOT SET"},
    {IDS_OBJECT_NAME_USED, "Can't modify - object with specified name already exists!"},
    {IDS_INVALID_SHORT, "Invalid short value"},
    {IDS_INVALID_INT, "Invalid integer value"},
    {IDS_INVALID_UINT, "Invalid unsigned integer value"},
    {IDS_INVALID_USHORT, "Invalid unsigned short value"},
    {IDS_INVALID_FLOAT, "Invalid float value"},
    {IDS_INVALID_ELEMENT, "Invalid element"},
    {IDS_INVALID_BOOL, "Invalid boolean value"},
    {IDS_MUST_BE_POSITIVE_FLOAT, "Must be positive float"},
    {IDS_OBJECT_NAME_EMPTY, "Object name cannot be empty"},
    {IDS_ONE_CHARACTER_ONLY, "Please enter no more than one character."},
    {IDS_MSG_CONFIG_NOT_QUOTABLE,
     "ERROR Object %s: Property \"%s\" holds a quotation mark or a line break and is "
     "written empty"},
    {IDS_MSG_XML_OUT_OF_RANGE,
     "WARNING Object %s: Property \"%s\" is out of range in the XML file; the default "
     "value is kept"},
    {IDS_OBJECTS_DROPPED_ON_LOAD,
     "%1 object(s) of the type \"%2\" were dropped while the project file was read: "
     "this version of the file keeps no such objects in that place."},
    {IDS_MSG_FORMAT_MISMATCH, "WARNING Object %s: Format mismatch with object %s"},
    {IDS_MSG_ALARM_UNKNOWN_OBJECT, "ERROR Unknown object name (%s) in Text property for %%s object"},
    {IDS_MSG_ALARM_UNKNOWN_STRING, "ERROR Unknown resource string id (%s) in Text property for %%s object"},
};
// Initialised for its side effect, the registration. It stands below the table because objects of
// one source file are initialised in order, so the table is ready when the call reads it.
const bool s_registered = RegisterModelStrings();
} // namespace

bool RegisterModelStrings() {
    // A local static is initialised on the first call only, and the language makes that step
    // thread-safe. Later calls return the stored result, so a failed first registration is
    // reported again and not retried.
    static const bool registered = RegisterStrings(kModelStrings);
    return registered;
}
