/*
 * Holds the English texts for the ids in XmlStrings.h and registers them with the string table,
 * where GetString looks them up.
 */
#include "documents/XmlStrings.h"

#include "model/support/StringTable.h"

namespace {
// FormatString1 and FormatString2 fill in %1 and %2, so a text's placeholders must match what its
// caller passes.
const CStringEntry kXmlStrings[] = {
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
};
// The variable exists for its initialiser, which registers the table during static initialisation,
// before main runs.
const bool s_registered = RegisterStrings(kXmlStrings);
} // namespace
