/*
 * Writes the property lines of objects to the configuration file and reports doubtful values on
 * the way. The writers share one pattern: test the value, add a message if needed, then write the
 * line regardless, so a missing value still leaves its key in the file. Quoted property lines go
 * through WriteConfigQuotedLine, which relies on CheckConfigQuotable. Messages go to the current
 * project's list; without a list they are dropped and the output is the same.
 */
#include "model/objects/ConfigText.h"

#include "model/ModelStrings.h"
#include "model/objects/GenericElement.h"
#include "model/objects/ObjectRows.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/support/ParseNumber.h"
#include "platform/core/File.h"

namespace {
DWORD MessageProperty(int id) {
    return static_cast<DWORD>(id);
}

void NotSet(const std::string& key, int id, const CGenericElement& element, int warningFlag) {
    CArrayForPrjMessages* messages = ProjectMessages();
    if (messages == nullptr)
        return;
    // Flag 0 makes an error, any other value a warning.
    if (warningFlag == 0)
        messages->AddNotSetError(element, key, MessageProperty(id));
    else
        messages->AddNotSetWarning(element, key, MessageProperty(id));
}

void DefaultValue(const std::string& key, int id, const CGenericElement& element) {
    if (CArrayForPrjMessages* messages = ProjectMessages())
        messages->AddDefaultValueWarning(element, key, MessageProperty(id));
}

void WriteKey(CTextOutput& out, const std::string& key) {
    out << "  " << key << " = ";
}
} // namespace

// A quotation mark is refused in both modes, a line break only on single-line values, where a lone
// \r or \n is enough. The result does not depend on whether there is a message list.
BOOL CheckConfigQuotable(const std::string& key, int id, const std::string& text,
                         const CGenericElement& element, BOOL multiLine) {
    const bool quote = text.find('"') != std::string::npos;
    const bool lineBreak = !multiLine && text.find_first_of("\r\n") != std::string::npos;
    if (!quote && !lineBreak)
        return TRUE;
    if (CArrayForPrjMessages* messages = ProjectMessages())
        messages->AddObjectMessage(PRJMSG_ERROR, IDS_MSG_CONFIG_NOT_QUOTABLE, element, key,
                                   MessageProperty(id));
    return FALSE;
}

void WriteConfigQuotedLine(CTextOutput& out, const std::string& key, int id, const std::string& text,
                           const CGenericElement& element, BOOL multiLine) {
    WriteKey(out, key);
    out << '"';
    // Both quotes are written outside this test, so a refused text still gives a complete line.
    if (CheckConfigQuotable(key, id, text, element, multiLine))
        out << text;
    out << "\"\n";
}

// Writes neither key nor indent: the caller must have begun the head line already.
void WriteConfigHeadName(CTextOutput& out, const CGenericElement& element) {
    out << '"';
    if (CheckConfigQuotable("Name", static_cast<int>(PROPID_NAME), element.GetName(), element))
        out << element.GetName();
    out << "\"\n";
}

void CheckConfigText(const std::string& key, int id, const std::string& text, const CGenericElement& element,
                     int warningFlag) {
    if (text.empty())
        NotSet(key, id, element, warningFlag);
}

void WriteConfigText(CTextOutput& out, const std::string& key, int id, const std::string& text,
                     const CGenericElement& element, int warningFlag) {
    // An empty text passes the later quoting check, so it is reported once, as not set, and
    // written as empty quotes.
    CheckConfigText(key, id, text, element, warningFlag);
    WriteConfigQuotedLine(out, key, id, text, element);
}

void WriteConfigOptionalText(CTextOutput& out, const std::string& key, int id, const std::string& text,
                             const CGenericElement& element) {
    if (text.empty())
        DefaultValue(key, id, element);
    WriteConfigQuotedLine(out, key, id, text, element);
}

void WriteConfigNumber(CTextOutput& out, const std::string& key, int id, WORD number,
                       const CGenericElement& element) {
    if (number == 0)
        DefaultValue(key, id, element);
    WriteKey(out, key);
    out << static_cast<unsigned>(number) << "\n";
}

std::string FormatConfigFloat(float value) {
    // Six significant digits: 0.1 gives 0.1, and 1234567 gives 1.23457e+06.
    return FormatGeneral(value, 6);
}

void WriteConfigFloat(CTextOutput& out, const std::string& key, int id, float value,
                      const CGenericElement& element, float defaultValue) {
    // The comparison is exact: with a default of 1, the value 1.0000001 is written as 1 but adds
    // no message.
    if (value == defaultValue)
        DefaultValue(key, id, element);
    WriteKey(out, key);
    out << FormatConfigFloat(value) << "\n";
}

void WriteConfigIndex(CTextOutput& out, const std::string& key, int id, WORD value,
                      const CGenericElement& element, int warningFlag) {
    // Only 65535 means not set; 0 is an ordinary index here and adds no message, unlike in
    // WriteConfigNumber.
    if (value == 0xFFFF)
        NotSet(key, id, element, warningFlag);
    WriteKey(out, key);
    if (value != 0xFFFF)
        out << static_cast<unsigned>(value);
    out << "\n";
}

void WriteConfigIndexOrZero(CTextOutput& out, const std::string& key, int id, WORD value,
                            const CGenericElement& element, int warningFlag) {
    // An unset value and a real 0 give the same line, so this message is all that tells them
    // apart.
    if (value == 0xFFFF)
        NotSet(key, id, element, warningFlag);
    WriteKey(out, key);
    out << static_cast<unsigned>(value == 0xFFFF ? 0 : value) << "\n";
}
