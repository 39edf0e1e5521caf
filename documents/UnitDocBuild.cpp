// The unit build: the name and object list (.iod), the header with the unit's object and command
// enumerations (.h), and the unit's XML file.

#include "documents/DocStrings.h"
#include "documents/UnitDoc.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/types/DictTypes.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The first vsnprintf only measures and uses up args, so the second needs its own copy of the
// list. The buffer gets one byte more than the text for the terminating zero, cut off again
// afterwards: "%4d\t" with 7 measures 5, is written into 6 and ends as 5 characters. An empty or
// failed format gives an empty string.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (needed > 0) {
        out.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(needed));
    }
    va_end(again);
    return out;
}

// Goes from a position in the dictionary's order to a slot and then to the item. Callers use the
// result without a null test, so the position must be below GetCount().
const CIdName* ObjectAt(const CIdDict& ids, WORD position) {
    return ids.GetIdAt(ids.GetSlotAt(position));
}

const CInputName* NameAt(const CInputDict& inputs, WORD position) {
    return inputs.GetInputAt(inputs.GetSlotAt(position));
}

} // namespace

void WriteUnitObjectList(const CIdDict& ids, const std::string&, CTextOutput& out) {
    out << "\nB  #\tName    - Object List -\t\tType\tDescription\n";
    for (WORD position = 0; position < ids.GetCount(); ++position) {
        const CIdName* object = ObjectAt(ids, position);
        // The widths pad but do not cut: a name longer than 25 characters is written whole and
        // pushes the later columns to the right.
        out << Format("%4d\t%-25s\t%4d\t", position + 1, object->GetName().c_str(), object->GetType())
            << object->GetDescription() << "\n";
    }
}

void WriteUnitCommandList(const CIdDict&, const CInputDict& inputs, const std::string& prefix,
                          CTextOutput& out) {
    out << "\nC  #\tName    - Cmd List -      \t  Value\n";
    // Position 0 is left to "always", so the first real command is number 1 and the position
    // serves as the printed number without adding one.
    for (WORD position = 1; position < inputs.GetCount(); ++position) {
        const CInputName* name = NameAt(inputs, position);
        out << Format("%4d\t%sC_%-25s\t%5d\n", position, prefix.c_str(), name->GetName().c_str(),
                      name->GetValueAt(0));
    }
    out << "\n";
}

void WriteUnitObjectEnum(const CIdDict& ids, const std::string& prefix, CTextOutput& out) {
    if (ids.GetCount() == 0)
        return;
    out << "typedef enum\n{\n";
    for (WORD position = 0; position < ids.GetCount(); ++position) {
        out << "  " << prefix << "B_" << ObjectAt(ids, position)->GetName();
        // Only the first enumerator gets a value and C counts on from it: three objects become 1,
        // 2 and 3, the same numbers the object list prints. Both loops must therefore walk the
        // dictionary in the same order.
        if (position == 0)
            out << " = 1";
        if (position + 1 < ids.GetCount())
            out << ",";
        out << "\n";
    }
    out << "} ObjectID_" << prefix << ";\n\n";
}

void WriteUnitCommandEnums(const CIdDict& ids, const CInputDict& inputs, const std::string& prefix,
                           CTextOutput& out) {
    if (inputs.GetCount() == 0)
        return;
    for (WORD position = 0; position < ids.GetCount(); ++position) {
        const WORD slot = ids.GetSlotAt(position);
        const CIdName* object = ids.GetIdAt(slot);
        if (object->GetType() != TYPE_CMD)
            continue;
        out << "typedef enum\n{\n";
        bool first = true;
        for (WORD n = 1; n < inputs.GetCount(); ++n) {
            const CInputName* name = NameAt(inputs, n);
            // Input names refer to their object by slot, not by position, which is why the slot is
            // kept from the outer loop. One enumeration is filled per command object by running
            // through all the names again.
            if (name->GetIdSlotAt(0) != slot)
                continue;
            // How many names will match is not known in advance, so the separator is written
            // before each later entry instead of after the current one.
            if (!first)
                out << ",\n";
            first = false;
            out << "  " << prefix << "C_" << name->GetName() << " = "
                << static_cast<int>(name->GetValueAt(0));
        }
        out << "\n} CMD_NAMES_" << prefix << "_" << object->GetName() << ";\n\n";
    }
}

bool CUnitDoc::WriteBuildFile(const std::string& path,
                              void (CUnitDoc::*body)(CTextOutput&, const std::string&),
                              const std::string& prefix) {
    // Closing inside the try block means that an error raised while finishing the file is reported
    // like one raised while writing it.
    try {
        CTextOutput out(path);
        (this->*body)(out, prefix);
        out.Close();
        return true;
    } catch (const CException& error) {
        std::string text = FormatString1(GetString(IDS_UNIT_WRITE_FAILED), path);
        // FormatString1 fills in the path only; the error text goes into the second placeholder
        // here. A message without that placeholder is shown as it is.
        const std::size_t at = text.find("%2");
        if (at != std::string::npos)
            text.replace(at, 2, error.what());
        Ui().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

void CUnitDoc::WriteIodFile(CTextOutput& out, const std::string& prefix) {
    out << "H " << out.GetFilePath() << "\n";
    WriteUnitObjectList(GetIdDictRef(), prefix, out);
    WriteUnitCommandList(GetIdDictRef(), GetInputDict(), prefix, out);
}

void CUnitDoc::WriteHeaderFile(CTextOutput& out, const std::string& prefix) {
    out << "/*    " << out.GetFilePath() << "    */\n";
    // The guard is named after the prefix, so "UNT" gives _UNT_H, and two headers with the same
    // prefix would hide each other when included together.
    out << "#ifndef _" << prefix << "_H\n\n";
    WriteUnitObjectEnum(GetIdDictRef(), prefix, out);
    WriteUnitCommandEnums(GetIdDictRef(), GetInputDict(), prefix, out);
    out << "#define _" << prefix << "_H\n#endif\n";
}

int CUnitDoc::Build() {
    if (!CheckOutputClash())
        return BUILD_FAILED;
    const std::string base = GetOutputBasePath(FALSE);
    if (base.empty() || !EnsureFileDirectory(base))
        return BUILD_FAILED;
    // The prefix as stored: a new unit builds with "UNT" before it was ever asked for one.
    const std::string prefix = GetStoredPrefix();
    // The files are written in turn and the first failure stops the build: without the .iod no .h
    // is tried, and without both no XML. Files already written stay on disk.
    if (!WriteBuildFile(base + ".iod", &CUnitDoc::WriteIodFile, prefix) ||
        !WriteBuildFile(base + ".h", &CUnitDoc::WriteHeaderFile, prefix))
        return BUILD_FAILED;
    return ExportXml() ? BUILD_OK : BUILD_XML_FAILED;
}

void CUnitDoc::GetOutputFiles(std::vector<std::string>& files) {
    const std::string base = GetOutputBasePath(FALSE);
    // Appends to the caller's list without clearing it, and names the .iod file alone, although
    // the build also writes a header and an XML file.
    if (!base.empty())
        files.push_back(base + ".iod");
}
