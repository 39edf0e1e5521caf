/*
 * Adds the messages of the dictionaries to the string table under their ids, without any call from
 * elsewhere.
 */
#include "model/dict/DictStrings.h"

#include "model/support/StringTable.h"

namespace {
const CStringEntry kDictStrings[] = {
    {IDS_INIT_RENAMED, "State Name \"Init\" changed to \"Init-Old\" \n during conversion!"},
    {IDS_INIT_ADDED, "State Name \"Init\" automatically added during conversion\n you must use this name for "
                     "the Init state\""},
    {IDS_CHANGE_VFSM_OBJECT, "Do You want change name of VFSM ObjectID to another ObjectID?"},
    {IDS_XML_OBJECT_DROPPED, "Object \"%1\" cannot be added to the dictionary; it is left out with its input "
                             "and output names."},
    {IDS_XML_NAME_DROPPED, "Name \"%1\" of object \"%2\" cannot be added to the dictionary; it is left out."},
};
// The initialiser is there for its effect: it registers the table while the static variables are
// set up. The table stands above it, so it is ready by then.
const bool s_registered = RegisterStrings(kDictStrings);
} // namespace
