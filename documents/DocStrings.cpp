#include "documents/DocStrings.h"

#include "model/support/StringTable.h"

namespace {
const CStringEntry kDocStrings[] = {
    {IDS_CLOSE_WITHOUT_SAVING, "Error in expression. You can close without saving."},
    {IDS_EXPRESSION_ERROR_IN_FILE, "Expression error in file "},
    {IDS_CANNOT_SAVE, " cannot save."},
    {IDS_NO_PREFIX_ACCEPTED, "No prefix accepted for file "},
    {IDS_ERROR_IN_EXPRESSION, "Error in expression."},
    {IDS_NO_GRAPHIC_DATA, "No graphic data found. Using data -> graphic conversion"},
    {IDS_TABLE_VIEW_TITLE, "%s : State: %s"},
    {IDS_PREFIX_THREE_CHARACTERS, "Prefix must have only 3 characters"},
    {IDS_PREFIX_USED_ELSEWHERE, "Selected prefix is already used in different project file!"},
    {IDS_BUILD_FAILED, "Export failed!"},
    {IDS_BUILD_XML_FAILED, "XML file export failed!"},
    {IDS_BAD_OBJECTS, "File \"%s\" contains objects not allowed in this version"},
};
const bool s_registered = RegisterStrings(kDocStrings);
} // namespace
