// The XML building blocks every object type shares: the head of an Object element, one Property
// element, and the shared table of the properties of the object being read.
#include "model/ModelStrings.h"
#include "model/objects/GenericElement.h"
#include "model/objects/ObjectRows.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/support/ParseNumber.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"

#include <limits>

namespace {
// The properties of the object read last; one table for the whole program (UI thread only).
std::map<std::string, std::string>& SharedProperties() {
    // Each CollectXmlProperties call replaces the contents, so properties have to be read before
    // the next object is collected.
    static std::map<std::string, std::string> table;
    return table;
}

// The value of a property of the object read last, or null.
const std::string* FindSharedProperty(const std::string& name) {
    // The pointer handed back leads into the table and is valid only until the next
    // CollectXmlProperties clears it.
    const auto& table = SharedProperties();
    auto it = table.find(name);
    return it != table.end() ? &it->second : nullptr;
}

// Name must be written before Value, because CollectXmlProperties tells them apart by their order
// alone.
void WriteProperty(CXMLWriter& writer, const std::string& name, const std::string& value) {
    writer.StartElement("Property");
    writer.Element("Name", name);
    writer.Element("Value", value);
    writer.EndElement();
}
} // namespace

// Leaves the Object element open. A type writes its properties next and then calls
// WriteXmlObjectEnd, which closes it.
void CGenericElement::WriteXmlObjectHead(CXMLWriter& writer) {
    writer.StartElement("Object");
    WriteXmlObjectAttrs(writer);
    writer.Element("Name", GetName());
    // The Description element is written even when link and text are both empty. The link goes
    // first because an attribute has to be added before the element gets content.
    writer.StartElement("Description");
    if (!m_strLink.empty())
        writer.AddAttribute("link", m_strLink);
    if (!m_strDescription.empty()) {
        // Works on a copy, as UnescapeNewlines changes its argument and the object must keep its
        // own text.
        std::string text = m_strDescription;
        UnescapeNewlines(text);
        writer.WriteCData(text);
    }
    writer.EndElement();
}

// A hook for types with attributes on the Object element; the base writes none. It runs right
// after the element is started, before the name closes the chance to add attributes.
void CGenericElement::WriteXmlObjectAttrs(CXMLWriter&) {}

void CGenericElement::WriteXmlObjectEnd(CXMLWriter& writer) {
    writer.EndElement();
}

// Free text is escaped before it is written; the number and flag writers pass their digits and
// fixed words on as they are.
void CGenericElement::WriteXmlTextProperty(CXMLWriter& writer, const std::string& name,
                                           const std::string& text) {
    WriteProperty(writer, name, CXMLWriter::EscapeText(text));
}

void CGenericElement::WriteXmlIntProperty(CXMLWriter& writer, const std::string& name, int value) {
    WriteProperty(writer, name, std::to_string(value));
}

void CGenericElement::WriteXmlFloatProperty(CXMLWriter& writer, const std::string& name, double value) {
    // The writer's six digits where they read back to the same float, else the fewest that do.
    const float target = static_cast<float>(value);
    std::string text;
    // For example, 16777216 becomes 16777200 with six digits and 16777220 with seven, both
    // different floats, so the loop stops at eight. Nine digits identify every float, which makes
    // them the upper limit.
    for (int digits = 6; digits <= 9; ++digits) {
        text = FormatGeneral(target, digits);
        float back = 0;
        if (ParseFloat(text, &back) && back == target)
            break;
    }
    WriteProperty(writer, name, text);
}

void CGenericElement::WriteXmlBoolProperty(CXMLWriter& writer, const std::string& name, BOOL flag) {
    WriteProperty(writer, name, flag ? "TRUE" : "FALSE");
}

void CGenericElement::CollectXmlProperties(CXmlNode& objectNode) {
    auto& table = SharedProperties();
    // Cleared before the search, so an object without properties does not inherit those of the
    // object read before it.
    table.clear();
    CXmlNode property;
    if (!objectNode.FindChild("Property", property))
        return;
    do {
        // Name and value are taken by position, not by their element names.
        CXmlNode nameNode;
        // An element without children has no name and is skipped. One with a name but no second
        // child is stored with an empty value, so it still counts as present.
        if (property.GetFirstChild(nameNode)) {
            std::string name;
            std::string value;
            nameNode.GetText(name);
            CXmlNode valueNode;
            if (nameNode.GetNextSibling(valueNode))
                valueNode.GetText(value);
            // When a name occurs twice, the later value replaces the earlier one.
            table[name] = value;
        }
    } while (property.GetNextSibling(property));
}

const std::map<std::string, std::string>& CGenericElement::XmlProperties() {
    return SharedProperties();
}

// Empties the output when the property is missing, while the number and flag readers below leave
// theirs untouched, so a caller's default survives there.
BOOL CGenericElement::GetXmlTextProperty(const std::string& name, std::string& out) {
    const std::string* text = FindSharedProperty(name);
    out = text != nullptr ? *text : std::string();
    return text != nullptr ? TRUE : FALSE;
}

BOOL CGenericElement::GetXmlIntProperty(const std::string& name, int* out) {
    const std::string* text = FindSharedProperty(name);
    if (text != nullptr)
        *out = ReadLeadingInt(*text);
    return text != nullptr ? TRUE : FALSE;
}

BOOL CGenericElement::GetXmlFloatProperty(const std::string& name, float* out) {
    const std::string* text = FindSharedProperty(name);
    if (text != nullptr)
        *out = static_cast<float>(ReadLeadingDouble(*text));
    return text != nullptr ? TRUE : FALSE;
}

BOOL CGenericElement::GetXmlBoolProperty(const std::string& name, BYTE* out) {
    const std::string* text = FindSharedProperty(name);
    // Case does not matter, but only the word counts: "TRUE" gives 1, whereas "1" or "yes" gives
    // 0.
    if (text != nullptr)
        *out = EqualsNoCase(*text, "true") ? 1 : 0;
    return text != nullptr ? TRUE : FALSE;
}

// Both limits are allowed values. A missing property returns FALSE silently; one out of range adds
// a warning for this object to the project messages, if there is a list, and also returns FALSE.
// In both cases the output keeps its value.
BOOL CGenericElement::GetXmlRangedProperty(const std::string& name, long long minValue, long long maxValue,
                                           long long* out, UINT propertyId) const {
    const std::string* text = FindSharedProperty(name);
    if (text == nullptr)
        return FALSE;
    std::size_t end = 0;
    // Read in a wide type so the range check sees the real number: 65536 for a WORD is refused
    // here, where a direct cast would turn it into 0.
    const long long value = ReadLeadingInteger(*text, 0, &end);
    if (value < minValue || value > maxValue) {
        if (CArrayForPrjMessages* messages = ProjectMessages())
            messages->AddObjectMessage(PRJMSG_WARNING, IDS_MSG_XML_OUT_OF_RANGE, *this, name, propertyId);
        return FALSE;
    }
    *out = value;
    return TRUE;
}

namespace {
// A whole-number property in the width of T.
template <class T>
BOOL GetRangedAs(const CGenericElement& element, const std::string& name, T* out, UINT propertyId) {
    // The limits of T become the range, so the cast below cannot lose anything: a BYTE takes 0 to
    // 255, a short -32768 to 32767, and -1 is refused for both unsigned types.
    long long value = 0;
    if (!element.GetXmlRangedProperty(name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                      &value, propertyId))
        return FALSE;
    *out = static_cast<T>(value);
    return TRUE;
}
} // namespace

BOOL CGenericElement::GetXmlWordProperty(const std::string& name, WORD* out, UINT propertyId) const {
    return GetRangedAs(*this, name, out, propertyId);
}

BOOL CGenericElement::GetXmlShortProperty(const std::string& name, short* out, UINT propertyId) const {
    return GetRangedAs(*this, name, out, propertyId);
}

BOOL CGenericElement::GetXmlByteProperty(const std::string& name, BYTE* out, UINT propertyId) const {
    return GetRangedAs(*this, name, out, propertyId);
}

// Reads link and text from the element itself, not from the shared table, so it does not depend on
// CollectXmlProperties. Without a Description element both members keep their values.
void CGenericElement::ReadXmlDescription(CXmlNode& objectNode) {
    CXmlNode description;
    if (!objectNode.FindChild("Description", description))
        return;
    description.GetAttribute(m_strLink, "link");
    m_strDescription = ReadBlockText(description);
    RestoreLineEnds(m_strDescription);
}
