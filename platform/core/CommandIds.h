/*
 * Expands one list of name and number pairs twice at compile time: into the enumerators that code
 * registers and routes by, and into a table of spelled names that CommandIdOfName searches. The
 * number then travels through RouteCommand to OnCmdMsg, which compares numbers and never names.
 * The remaining enums are plain constants outside the list, so their names cannot be looked up as
 * text. All enumerators are unscoped: they convert to UINT or int without a cast, but their names
 * share the global namespace. The enumerators must be declared before the name table, which takes
 * its values from them.
 */
#pragma once
// The numbers the windows, the documents and the model share: every command id by its one name,
// the window kinds and the views' update hints. The command table (resources/commands.txt) gives
// each command its text, prompt, shortcut and icon; tests/gui/CommandTableTest.cpp holds the two to
// each other.

#include "platform/core/Types.h"

#include <string_view>

// One line per command: X(name, id). Every id here has its row in the command table and every row
// of the table its name here.
#define PENDRAL_COMMANDS(X)                                                                       \
    /* File */                                                                                    \
    X(ID_FILE_NEW, 57600)                                                                         \
    X(ID_FILE_OPEN, 57601)                                                                        \
    X(ID_FILE_CLOSE, 57602)                                                                       \
    X(ID_FILE_SAVE, 57603)                                                                        \
    X(ID_FILE_SAVE_AS, 57604)                                                                     \
    X(ID_FILE_PRINT_SETUP, 57606)                                                                 \
    X(ID_FILE_PRINT, 57607)                                                                       \
    X(ID_FILE_PRINT_PREVIEW, 57609)                                                               \
    X(ID_FILE_MRU_FILE1, 57616)                                                                   \
    X(ID_FILE_MRU_FILE2, 57617)                                                                   \
    X(ID_FILE_MRU_FILE3, 57618)                                                                   \
    X(ID_FILE_MRU_FILE4, 57619)                                                                   \
    X(ID_RECENT_PROJECT1, 32827)                                                                  \
    X(ID_RECENT_PROJECT2, 32828)                                                                  \
    X(ID_RECENT_PROJECT3, 32829)                                                                  \
    X(ID_RECENT_PROJECT4, 32830)                                                                  \
    X(ID_FILE_SAVE_ALL, 32833)                                                                    \
    X(ID_IMPORT_XML, 32922)                                                                       \
    X(ID_APP_EXIT, 57665)                                                                         \
    /* Project */                                                                                 \
    X(ID_PROJECT_NEW, 32816)                                                                      \
    X(ID_PROJECT_OPEN, 32817)                                                                     \
    X(ID_PROJECT_EDIT, 32818)                                                                     \
    X(ID_PROJECT_SAVE, 32823)                                                                     \
    X(ID_PROJECT_SAVE_AS, 32824)                                                                  \
    X(ID_PROJECT_BUILD_CONFIGURATION, 32825)                                                      \
    X(ID_PROJECT_SCAN, 32831)                                                                     \
    X(ID_PROJECT_VFSM_FILES, 32832)                                                               \
    X(ID_BUILD_ALL, 32834)                                                                        \
    X(ID_PROJECT_PROPERTIES, 32844)                                                               \
    X(ID_PROJECT_UNIT_FILES, 32845)                                                               \
    X(ID_STRING_RESOURCES, 32923)                                                                 \
    X(ID_PROJECT_DESCRIPTION, 32924)                                                              \
    /* Messages */                                                                                \
    X(ID_NEXT_MESSAGE, 32841)                                                                     \
    X(ID_PREV_MESSAGE, 32842)                                                                     \
    X(ID_SHOW_MESSAGES, 32843)                                                                    \
    X(ID_COPY_CONTENTS, 32920)                                                                    \
    X(ID_SAVE_CONTENTS, 32921)                                                                    \
    /* The project window */                                                                      \
    X(ID_PRJ_COPY_NAME, 32850)                                                                    \
    X(ID_PRJ_WHERE_USED, 32854)                                                                   \
    X(ID_PRJ_MARK_NOT_USED, 32856)                                                                \
    /* Help */                                                                                    \
    X(ID_HELP_PENDRAL, 57666)                                                                     \
    X(ID_HELP_FALMERE, 32901)                                                                     \
    X(ID_HELP_GRELTO, 32902)                                                                      \
    X(ID_HELP_HOSTREL, 32939)                                                                     \
    X(ID_APP_ABOUT, 57664)                                                                        \
    X(ID_CONTEXT_HELP, 57669)                                                                     \
    X(ID_HELP_INDEX, 57670)                                                                       \
    X(ID_HELP_USING, 57671)                                                                       \
    X(ID_AUTOSAVE_SETTINGS, 32855)                                                                \
    X(ID_AUTOSAVE, 5000)                                                                          \
    X(ID_CUSTOMIZE_TOOLS, 32894)                                                                  \
    X(ID_TOOL1, 32895)                                                                            \
    X(ID_TOOL2, 32896)                                                                            \
    X(ID_TOOL3, 32897)                                                                            \
    X(ID_TOOL4, 32898)                                                                            \
    X(ID_TOOL5, 32899)                                                                            \
    X(ID_TOOL6, 32900)                                                                            \
    X(ID_TOOL7, 33200)                                                                            \
    X(ID_TOOL8, 33201)                                                                            \
    X(ID_TOOL9, 33202)                                                                            \
    X(ID_TOOL10, 33203)                                                                           \
    X(ID_TOOL11, 33204)                                                                           \
    X(ID_TOOL12, 33205)                                                                           \
    X(ID_TOOL13, 33206)                                                                           \
    X(ID_TOOL14, 33207)                                                                           \
    /* Edit */                                                                                    \
    X(ID_EDIT_CUT, 57635)                                                                         \
    X(ID_EDIT_COPY, 57634)                                                                        \
    X(ID_EDIT_PASTE, 57637)                                                                       \
    /* Window */                                                                                  \
    X(ID_WINDOW_CASCADE, 57650)                                                                   \
    X(ID_WINDOW_TILE, 57651)                                                                      \
    /* The machine's windows */                                                                   \
    X(ID_FSM_BUILD, 33100)                                                                        \
    X(ID_ROW_INSERT, 32769)                                                                       \
    X(ID_ROW_APPEND, 32770)                                                                       \
    X(ID_ROW_DELETE, 32771)                                                                       \
    X(ID_ROW_MOVE_UP, 32892)                                                                      \
    X(ID_ROW_MOVE_DOWN, 32893)                                                                    \
    X(ID_STATE_APPEND, 32776)                                                                     \
    X(ID_STATE_INSERT, 32777)                                                                     \
    X(ID_STATE_DELETE, 32778)                                                                     \
    X(ID_STATE_COPY, 33109)                                                                       \
    X(ID_STATE_CUT, 33110)                                                                        \
    X(ID_STATE_PASTE, 33111)                                                                      \
    X(ID_STATE_CLEAR_BUFFER, 33112)                                                               \
    X(ID_DEBUG_VIEW, 32812)                                                                       \
    X(ID_EXPAND_EXPRESSIONS, 33114)                                                               \
    X(ID_VALID_NAME, 32803)                                                                       \
    X(ID_NAME_LIST_INPUT, 33140)                                                                  \
    X(ID_NAME_LIST_OUTPUT, 33141)                                                                 \
    X(ID_NAME_LIST_STATE, 33142)                                                                  \
    X(ID_INSERT_IGNORE, 33116)                                                                    \
    X(ID_FIND_STRING, 32814)                                                                      \
    X(ID_DICT_INPUT, 32795)                                                                       \
    X(ID_DICT_STATE, 32796)                                                                       \
    X(ID_DICT_OUTPUT, 32797)                                                                      \
    X(ID_DICT_OBJECT, 32798)                                                                      \
    X(ID_GENERATE_TEMPLATE, 33121)                                                                \
    X(ID_CHANGE_TEMPLATE, 33122)                                                                  \
    X(ID_CHANGE_FONT, 33123)                                                                      \
    X(ID_EM_MULTIPLE, 32785)                                                                      \
    /* Pictures of the tables and the diagrams, the dictionaries as Rich Text */                  \
    X(ID_STATE_PICTURE_COPY, 32838)                                                               \
    X(ID_STATE_PICTURE_SAVE, 32839)                                                               \
    X(ID_DIAGRAM_PICTURE_COPY, 32865)                                                             \
    X(ID_DIAGRAM_PICTURE_SAVE, 32867)                                                             \
    X(ID_DICTIONARIES_RTF, 32868)                                                                 \
    X(ID_SAVE_ALL_PICTURES, 32869)                                                                \
    /* The state-transition diagram */                                                            \
    X(ID_DIAGRAM_PRINTER_ZOOM_IN, 32857)                                                          \
    X(ID_DIAGRAM_PRINT, 32859)                                                                    \
    X(ID_DIAGRAM_PRINT_SETUP, 32860)                                                              \
    X(ID_DIAGRAM_ZOOM_ALL, 32861)                                                                 \
    X(ID_DIAGRAM_PRINTER_ZOOM_OUT, 32864)                                                         \
    X(ID_DIAGRAM_PRINT_PAGE_VIEW, 32866)                                                          \
    X(ID_DIAGRAM_PAGE_LINES, 32888)                                                               \
    X(ID_DIAGRAM_FIT_TO_PAGE, 32889)                                                              \
    X(ID_DIAGRAM_RESTORE_DEFAULTS, 32890)                                                         \
    /* The machine diagram of the project */                                                      \
    X(ID_SMS_DIAGRAM_COPY, 32871)                                                                 \
    X(ID_SMS_DIAGRAM_SAVE, 32872)                                                                 \
    X(ID_SMS_DIAGRAM_GRID, 32873)                                                                 \
    X(ID_SMS_DIAGRAM_GRID_SETTINGS, 32874)                                                        \
    X(ID_SMS_DIAGRAM_DEFAULTS, 32875)                                                             \
    X(ID_SMS_DIAGRAM_PAGE_LINES, 32877)                                                           \
    X(ID_SMS_DIAGRAM_SHOW_CMD_IN, 32878)                                                          \
    X(ID_SMS_DIAGRAM_SHOW_CMD_OUT, 32879)                                                         \
    X(ID_SMS_DIAGRAM_SHOW_VFSM_OUTPUTS, 32880)                                                    \
    X(ID_SMS_DIAGRAM_SHOW_VFSM_INPUTS, 32881)                                                     \
    X(ID_SMS_DIAGRAM_SELECTION_SETTINGS, 32882)                                                   \
    X(ID_SMS_DIAGRAM_FIT_TO_PAGE, 32883)                                                          \
    X(ID_SHOW_SMS_DIAGRAM, 32884)                                                                 \
    X(ID_SMS_DIAGRAM_PRINTER_ZOOM_IN, 32885)                                                      \
    X(ID_SMS_DIAGRAM_PRINTER_ZOOM_OUT, 32886)                                                     \
    X(ID_SMS_DIAGRAM_ZOOM_ALL, 32887)                                                             \
    X(ID_SMS_DIAGRAM_LABELS, 32937)                                                               \
    X(ID_SMS_DIAGRAM_ARRANGE_LABELS, 32938)                                                       \
    /* The unit's and the template's windows */                                                   \
    X(ID_DOC_BUILD, 32768)                                                                        \
    X(ID_CHANGE_PREFIX, 32790)                                                                    \
    X(ID_UNIT_INSERT_BUTTON, 102)                                                                 \
    X(ID_UNIT_MODIFY_BUTTON, 103)                                                                 \
    X(ID_UNIT_APPEND, 107)                                                                        \
    X(ID_UNIT_DELETE_BUTTON, 109)                                                                 \
    X(ID_UNIT_MOVE_UP, 110)                                                                       \
    X(ID_UNIT_MOVE_DOWN, 111)                                                                     \
    X(ID_UNIT_COMMANDS, 7040)                                                                     \
    X(ID_UNIT_INSERT, 32820)                                                                      \
    X(ID_UNIT_MODIFY, 32821)                                                                      \
    X(ID_UNIT_DELETE, 32822)                                                                      \
    /* The string resources */                                                                    \
    X(ID_RES_INSERT, 32928)                                                                       \
    X(ID_RES_ADD, 32929)                                                                          \
    X(ID_RES_DELETE, 32930)                                                                       \
    X(ID_RES_MOVE_UP, 32933)                                                                      \
    X(ID_RES_MOVE_DOWN, 32934)                                                                    \
    /* The property grid's context menu */                                                        \
    X(ID_PROP_EMPTY, 32891)

// Each X line of the list becomes one enumerator, for example "ID_FILE_NEW = 57600,". The list is
// a single macro joined by backslashes, so its headings have to be block comments: a line comment
// there would swallow the commands after it. A line added at the end needs a backslash on the line
// before it. The name is macro-expanded here, so a macro of the same name defined earlier would be
// replaced by its value and break the enum.
#define PENDRAL_COMMAND_ENUMERATOR(name, id) name = id,
// The numbers are written out and do not follow from position, so lines may be moved within the
// list without changing a command. A name used twice fails to compile, but a number used twice
// does not; two commands with one number could not be told apart by OnCmdMsg, so check a new
// number against the whole list. The fixed underlying type is the UINT that OnCommand and
// RouteCommand take. The trailing comma left by the last line is allowed in an enum.
enum : UINT { PENDRAL_COMMANDS(PENDRAL_COMMAND_ENUMERATOR) };
#undef PENDRAL_COMMAND_ENUMERATOR

// The tools' commands: the first six on the fixed ids, the ones beyond on a range of their own.
enum : UINT {
    // Both bounds belong to the range, which suits OnCommandRange, where first and last are
    // inclusive. The range depends on the numbers from ID_TOOL1 to ID_TOOL6 being consecutive,
    // 32895 to 32900; subtracting ID_TOOL_FIRST from an id then gives an index from 0 to 5.
    ID_TOOL_FIRST = ID_TOOL1,
    // This range cannot grow upwards, because the next number, 32901, already belongs to
    // ID_HELP_FALMERE. Moving the bound up to it would let a range handler for the tools take that
    // help command whenever it is asked first.
    ID_TOOL_LAST = ID_TOOL6,
    // One range from the first tool to the last would also cover unrelated commands lying between
    // the two blocks, among them ID_COPY_CONTENTS (32920) and ID_FSM_BUILD (33100). Code that
    // handles the tools therefore has to register or test both ranges. To continue the index of
    // the first block, add its six entries: 33200 gives 0 + 6 = 6.
    ID_TOOL_EXTRA_FIRST = ID_TOOL7,
    // The second block holds eight ids, so the last one, 33207, has index 7 + 6 = 13 and the tools
    // number fourteen in total. Another tool needs its own line in the command list and this bound
    // moved to it, with the numbers kept consecutive.
    ID_TOOL_EXTRA_LAST = ID_TOOL14,
};

// The buttons of one window's form: they route like commands but stand in no menu, so the table
// does not hold them, and another window's form may use the same number.
enum : UINT {
    // The project window.
    ID_PRJ_NEW = 103,
    // Of the numbers in this enum, 103 is the one that the command list uses as well, for
    // ID_UNIT_MODIFY_BUTTON. RouteCommand stops at the first target that handles a number, so
    // targets of these two windows must not stand in one chain: the earlier one would take the
    // other's button. The compiler does not report such an overlap, since the names differ.
    ID_PRJ_DELETE = 104,
    ID_PRJ_PROPERTIES = 105,
    // The project window's numbers are scattered (103 to 105, then 219, 318 and 319), so its
    // buttons are to be registered one by one or in their short runs, not as one range from lowest
    // to highest, which would also take in the template window's 231 to 236.
    ID_PRJ_DUPLICATE = 219,
    ID_PRJ_VFSM = 318,
    ID_PRJ_FILTER = 319,
    // The template window.
    ID_TMPL_STATE_ADD = 231,
    // State and command buttons are interleaved in the run from 231 to 236: the states have 231,
    // 232 and 234, the commands 233, 235 and 236. A range handler can serve the whole run, but not
    // one of the two groups alone.
    ID_TMPL_STATE_MODIFY = 232,
    ID_TMPL_COMMAND_ADD = 233,
    ID_TMPL_STATE_DELETE = 234,
    ID_TMPL_COMMAND_MODIFY = 235,
    ID_TMPL_COMMAND_DELETE = 236,
    // The main frame takes it and does nothing.
    ID_NO_HANDLER = 6017,
};

// One row of the name table. It is a plain aggregate, which lets the macro below fill it with
// braces in the order name, id and lets the whole table be a compile-time constant. Swapping the
// two members would break that initialization.
struct CCommandName {
    // A view without a copy of the text. In the table it points at a string literal, which lives
    // as long as the program, so a row may be copied or kept freely; a row built over a temporary
    // string would be left dangling.
    std::string_view name;
    UINT id;
};

// The # operator turns the name into text before macro expansion, so the row for ID_FILE_NEW
// becomes {"ID_FILE_NEW", ID_FILE_NEW}. The second use of the name is the enumerator declared
// above, which is why the id parameter is ignored here: the number has one source, and the table
// cannot disagree with the enum.
#define PENDRAL_COMMAND_NAME(name, id) CCommandName{#name, name},
// Being inline gives the program one table instead of a private copy in each source file, and lets
// the inline lookup function below refer to the same object everywhere. The size follows from the
// list, so a new command needs no count adjusted. Rows stand in list order, which is sorted
// neither by name nor by number; a binary search would therefore fail.
inline constexpr CCommandName kCommandNames[] = {PENDRAL_COMMANDS(PENDRAL_COMMAND_NAME)};
#undef PENDRAL_COMMAND_NAME

// The command of that name ("ID_FILE_NEW"); 0 for a name that is none.
constexpr UINT CommandIdOfName(std::string_view name) {
    // A linear search with an exact comparison: case counts and blanks are not trimmed, so
    // "ID_FILE_OPEN" gives 57601 from the second row while "id_file_open" runs through the table
    // and gives 0. The first match is also the sole one, because a repeated name would not have
    // compiled as an enumerator. With a constant argument the search can run at compile time.
    for (const CCommandName& command : kCommandNames)
        if (command.name == name)
            return command.id;
    // Zero can stand for failure because no command in the list has it; the lowest number is 102,
    // and a new command must not take 0. Names declared outside the list, such as ID_PRJ_NEW or
    // ID_TOOL_FIRST, end here too, although they are valid identifiers in code.
    return 0;
}

// The window kinds: the string id of each window's template. A view reports its kind, and the main
// frame shows that kind's menus, toolbar and panels (the command table's "menu" and "toolbar" lines).
enum : int {
    // Zero is kept apart from the real window kinds, so a view that reports it leaves the menus as
    // they are.
    KIND_NONE = 0, // a view that does not switch the menus
    // The numbers have gaps: 2, 3, 5 to 8, 11, then 2134, 2135 and 2159. A kind is therefore a key
    // to compare or look up, not an index into an array or a bound for a loop. Since these are ids
    // of strings, renumbering one here would part it from its string.
    KIND_MAIN_FRAME = 2,
    KIND_FSM_TABLE = 3,
    KIND_PROJECT = 5,
    KIND_UNIT = 6,
    KIND_TEMPLATE = 7,
    KIND_MESSAGES = 8,
    KIND_STRING_RESOURCES = 11,
    KIND_MACHINE_DIAGRAM = 2134,
    KIND_NO_CHILD = 2135,
    KIND_FSM_DIAGRAM = 2159,
};

// The hints a document's UpdateAllViews passes to its views' OnUpdate.
enum : int {
    // A view must not take this hint for one without an argument: from the project, pHint may
    // carry the new box. The hint numbers of the two kinds of document overlap, so a number has a
    // meaning only together with the document that sent it.
    HINT_ALL = 0, // everything may have changed; from the project, pHint a box just added
    // A machine document.
    HINT_FSM_TABLE_EDITED = 1, // the sender's table has new contents
    // Hints are whole values, not flags. Both 10 and 1234 contain the bit of value 2, so a test
    // with & would take them for HINT_PRJ_OBJECT_CHANGED; compare with == or a switch.
    HINT_FSM_ROWS_CHANGED = 10, // the sender's table lost or gained rows: no transition stays selected
    // The print setup dialogs' notices, which a machine document passes on as hints too.
    HINT_PRINT_ZOOM = 100,    // the zoom or the page fitting changed
    // The print notices reach the views through the same parameter as a machine document's own
    // hints, so 100 and 200 have to stay different from 1 and 10. A new hint for machine documents
    // must avoid these two as well.
    HINT_PRINT_PRINTER = 200, // another printer was chosen
    // The project.
    HINT_PRJ_BOX_REMOVED = 1,       // pHint, the machine diagram's box, goes
    // The type behind pHint changes with the number: a box for 1, an object for 2. A view has to
    // test the hint before it casts the pointer. The value 1 is also HINT_FSM_TABLE_EDITED, so one
    // switch cannot have case labels for both names; handlers for the project and for machine
    // documents need to be separate.
    HINT_PRJ_OBJECT_CHANGED = 2,    // pHint, an object, was renamed or given new properties
    // This number does not continue the sequence after 2, so the project's hints cannot be tested
    // as a range: one from 1 to 1234 would also include 10, 100 and 200, which belong to machine
    // documents.
    HINT_PRJ_CONNECTIONS = 1234,    // the machine diagram's connections were made anew
};
