// The unit's part of the "vfsmml" XML: writing, reading, and the unit's own XML file.

#include "documents/DocLock.h"
#include "documents/DocStrings.h"
#include "documents/UnitDoc.h"
#include "documents/XmlSupport.h"
#include "model/ModelStrings.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/types/DictTypes.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"
#include "platform/core/UiServices.h"

#include <memory>
#include <vector>

namespace {

using xml_read::TextOf;

std::string NameOf(const CXmlNode& node) {
    std::string name;
    node.GetName(name);
    return name;
}

// The type's value names translate between numbers and text. Writing and reading both go through
// them, so a value comes back as the same number only if the object's type is the same both times.
CValueName* ValuesOfType(WORD type) {
    return g_DictTypes.GetType(type);
}

void WarnDropped(const std::string& name, const std::string& object) {
    Ui().MessageBox(FormatString2(GetString(IDS_XML_NAME_DROPPED), name, object), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void CUnitDoc::WriteXml(CXMLWriter& writer) {
    CDocLock lock(&GetLock());
    CIdDict& ids = *GetIdDict();
    CCurrentIdDictScope current(&ids);
    if (!IsNestedXml()) {
        WriteXmlDescription(writer);
        writer.Element("Prefix", GetPrefix());
    }

    // The input names of each object in the names' sorted order ("always" has no object).
    const CInputDict& inputs = GetInputDict();
    // One pass sorts the names into a list per object slot, which saves a search through all
    // inputs for each object. A name on slot 2 lands in namesOf[2]. The bounds test keeps out
    // names whose slot lies outside the dictionary, and slots without names keep an empty list.
    std::vector<std::vector<const CInputName*>> namesOf(ids.GetSlotCount());
    for (WORD slot : inputs.SortedSlots()) {
        const CInputName* name = inputs.GetInputAt(slot);
        if (name != nullptr && name->GetIdSlotAt(0) < namesOf.size())
            namesOf[name->GetIdSlotAt(0)].push_back(name);
    }
    for (WORD slot : ids.SortedSlots()) {
        CIdName* object = ids.GetIdAt(slot);
        writer.StartElement("IOid");
        object->WriteXml(writer);
        CValueName* values = ValuesOfType(object->GetType());
        for (const CInputName* name : namesOf[slot]) {
            writer.StartElement("Input");
            if (name->GetInit())
                writer.Element("Init", "TRUE");
            writer.Element("Name", name->GetName());
            // The value is written as text in the terms of the object's type, not as a bare
            // number.
            writer.Element("Value", values->OutputValueToText(name->GetValueAt(0)));
            writer.EndElement();
        }
        writer.EndElement();
    }
    writer.WriteLine({});
}

void CUnitDoc::WriteXmlDescription(CXMLWriter& writer) {
    if (GetName().empty())
        return;
    writer.StartElement("Description");
    writer.WriteCData(GetName());
    writer.EndElement();
}

BOOL CUnitDoc::ReadXml(CXmlNode& node) {
    CDocLock lock(&GetLock());
    CIdDict& ids = *GetIdDict();
    CCurrentIdDictScope current(&ids);
    CInputDict& inputs = GetInputDict();

    // Each of these elements may be absent; the title, description or prefix then stays as it was.
    CXmlNode child;
    if (node.FindChild("Type", child))
        SetTitle(TextOf(child));
    if (node.FindChild("Description", child)) {
        std::string description = ReadBlockText(child);
        RestoreLineEnds(description);
        SetName(std::move(description));
    }
    if (node.FindChild("Prefix", child))
        SetPrefix(TextOf(child));

    CXmlNode element;
    if (!node.FindChild("IOid", element))
        return TRUE;
    // Counts only the objects that were accepted, so a dropped one leaves no gap: of A, B and C
    // with B refused, A gets position 0 and C position 1.
    WORD position = 0;
    // Follows the siblings directly after the first object and stops at the first one that is not
    // an "IOid"; objects behind such an element are not read.
    do {
        auto object = std::make_unique<CIdName>();
        object->ReadXml(element);
        // Name and type are copied out now because the unique_ptr is empty after the release
        // below, while both are still needed for the input names and the messages.
        const std::string objectName = object->GetName();
        const WORD type = object->GetType();
        const WORD slot = ids.InsertAt(position, object.get());
        if (slot == kNoSlot) {
            // Its names must not attach to another object: it is left out with them.
            Ui().MessageBox(FormatString1(GetString(IDS_XML_OBJECT_DROPPED), objectName),
                            MB_OK | MB_ICONEXCLAMATION);
            // In a do-while loop this jumps to the condition, which still moves on to the next
            // sibling, so one refused object does not end the reading.
            continue;
        }
        object.release();
        ++position;
        CValueName* values = ValuesOfType(type);
        CXmlNode input;
        for (BOOL more = element.FindChild("Input", input); more;
             more = element.FindNextSibling("Input", input)) {
            // The name is tied to the object's new slot from the start, since slots are given out
            // by this document and the order in the file decides them. Name and value are
            // placeholders until the element is read.
            auto name = std::make_unique<CInputName>(std::string(), slot, 0, FALSE, FALSE);
            name->ReadXml(input);
            // The value is written with the output value names of the object's type.
            name->SetValue(static_cast<WORD>(values->OutputValueFromText(input.GetChildText("Value"))));
            // Kept for the warning: the name object has been moved away by the time AddOwned
            // reports a refusal.
            const std::string text = name->GetName();
            if (inputs.AddOwned(std::move(name)) == kNoSlot)
                WarnDropped(text, objectName);
        }
    } while (element.GetNextSibling(element) && NameOf(element) == "IOid");
    return TRUE;
}

BOOL CUnitDoc::ExportXml() {
    const std::string base = GetOutputBasePath(TRUE);
    if (base.empty() || !EnsureFileDirectory(base))
        return FALSE;
    const std::string path = base + ".xml";
    CopyXmlSupportFilesFor(path);
    // The type written into the file is the base name of the XML file itself, and ReadXml takes it
    // back as the document title.
    std::string type;
    GetFileBaseName(path, type);
    return WriteXmlFile(path, [&](CXMLWriter& writer) {
        WriteXmlFrameHead(writer);
        writer.StartElement("vfsmml");
        writer.StartElement("VFSM");
        writer.AddAttribute("type", "unit");
        writer.Element("Type", type);
        WriteXml(writer);
        return TRUE;
    });
}
