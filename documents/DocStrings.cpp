/*
 * Puts the message texts, captions and titles of the documents into the program's string table.
 * Each entry of one constant array pairs an id with its English text, and a single RegisterStrings
 * call hands over the whole array while static objects are being initialised. After that, code
 * elsewhere needs only the id: CFsmDoc, for example, passes IDS_ERROR_IN_EXPRESSION to GetString
 * and shows the result. No function here has to be called, and a new text needs its id in the
 * header and an entry in the array.
 */
#include "documents/DocStrings.h"

#include "model/support/StringTable.h"

namespace {
// Two kinds of placeholder occur, and a changed text must keep the kind and the numbers its user
// fills in: "%s" is filled by order, "%1" and "%2" by number, so only the numbered ones may change
// places in a sentence. Spaces at the ends belong to the text, because some entries are fragments.
// CFsmDoc::OnSaveDocument joins "Expression error in file ", the path, a carriage return and "
// cannot save."; without the trailing space the path would stick to the word "file". Literals that
// follow each other without a comma form one text.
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
    {IDS_FILES_BUILT, "File(s) built succesfully !"},
    {IDS_PROJECT_PROPERTIES_CAPTION, "Project properties"},
    {IDS_XML_SUPPORT_NOT_COPIED,
     "The files \"vfsmml.dtd\" and \"vfsmml.xsl\" could not be copied to \"%1\"; the XML file was written "
     "without them."},
    {IDS_XML_BAD_FILE_NAME,
     "Object \"%1\" cannot be imported: its name would name a file outside the output directory."},
    {IDS_UNIT_WRITE_FAILED, "File \"%1\" could not be written: %2"},
    {IDS_XML_CANNOT_OPEN, "Cannot open xml file"},
    {IDS_XML_NOT_VFSMML, "Not valid VFSM XML file"},
    {IDS_XML_INVALID_TYPE, "Invalid document type"},
    {IDS_XML_INVALID_UNIT, "Invalid document contetnts"},
    {IDS_XML_EXPORT_FAILED, "The XML file \"%1\" could not be written."},
    {IDS_XML_PROJECT_FILE, "\"%1\" describes a whole project; it is imported as a project, not as one file."},
    {IDS_XML_STATE_DROPPED, "State \"%1\" is described more than once; only its first description is kept."},
    {IDS_XML_INVALID_CONTENTS, "Invalid document contents"},
    {IDS_XML_OVERWRITE, "File \"%1\" already exists. Overwrite ?"},
    {IDS_XML_MEMBER_NAME_REFUSED,
     "\"%1\" is not imported: its name would name a file outside the chosen folder."},
    {IDS_XML_MEMBER_DUPLICATE, "\"%1\" is described more than once; only its first description is imported."},
    {IDS_XML_EXPORT_FAILED_FOR, "ERROR! XML export failed for \"%1\" file"},
    {IDS_XML_TYPE_UNKNOWN, "There is no object type \"%1\"; its objects are not imported."},
    {IDS_XML_IMPORT_UNDONE, "The import was undone, the folder is as it was. Not written: %1"},
    {IDS_XML_NAME_NOT_HELD,
     "The file is not imported: %1 holds \"%2\", a name with characters that windows-1250 cannot hold."},
    {IDS_XML_TEXT_NOT_HELD,
     "Warning: %1 holds \"%2\"; the characters that windows-1250 cannot hold became \"?\"."},
    {IDS_STRING_RESOURCES_TITLE, "String resources"},
    {IDS_MEMBER_OUTPUT_CLASH,
     "\"%1\" cannot be added to the project: its generated files would replace those of \"%2\", whose name "
     "differs from it only in the extension or the letter case."},
    {IDS_MEMBER_OUTPUT_CLASH_ERROR,
     "Error: The member files \"%1\" and \"%2\" write the same generated files. Remove or rename one of "
     "them."},
    {IDS_XML_UNDEFINED_BYTES,
     "Some characters in \"%1\" are not characters of windows-1250; they were written "
     "as \"?\"."},
    {IDS_PRJ_MEMBER_MISSING,
     "File %1 does not exist.\nYou must specify a new location.\nIf you do not specify a new location this "
     "file "
     "will be REMOVED from the project !\n\nDo you want to specify a new location ? "},
    {IDS_PRJ_DIFFERENT_TYPE, "File has different type!\nYou must choose a file of the same type as the original"},
    {IDS_PRJ_PREFIX_DUPLICATES,
     "Prefix duplicates were found in  project files. Use Project/Edit menu option to get more information."},
    {IDS_PRJ_NOT_SCANNED, "Not scanned!! Error in Property Window or operation canceled by user!"},
    {IDS_PRJ_PROPERTY_WND_ERROR, "Error in property window. After repair use Project|Scan all for changes"},
    {IDS_PRJ_CLOSE_ALL_DOCS, "Close all document windows ?"},
    {IDS_PRJ_CONFIG_EXPORT_FAILED, "ERROR! Configuration export failed"},
    {IDS_PRJ_NO_STRING_RESOURCES, "Warning: Resource string file not found!"},
    {IDS_PRJ_NEW_LOCATION_TITLE, "New location for %1"},
    {IDS_PRJ_APPLY_TO_ALL, "Apply To All"},
    {IDS_PRJ_ALREADY_MEMBER, "%1 is already a member of the project."},
    {IDS_PRJ_NO_SUCH_FILE, "File %1 does not exist."},
    {IDS_PRJ_NOT_MEMBER, "%1 is not a member of the project."},
};
// The variable exists so that its initialiser runs the registration. It has to stay below the
// array, since objects of one source file are initialised in the order of their definition. The
// order between source files is not fixed, so a static initialiser elsewhere must not count on
// these texts being present yet.
const bool s_registered = RegisterStrings(kDocStrings);
} // namespace
