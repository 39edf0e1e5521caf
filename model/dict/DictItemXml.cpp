// The XML elements of the dictionary items. Items that refer to an object find it, its type and its
// template through the current object-id dictionary.

#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/support/ParseNumber.h"
#include "model/services/Template.h"
#include "model/support/TextHelpers.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"

#include <string>

namespace {
// Null when no id dictionary is current as well as when the slot yields no object, so callers need
// one check for both.
const CIdName* CurrentObject(WORD idSlot) {
    CIdDict* pIdDict = GetCurrentIdDict();
    return pIdDict != nullptr ? pIdDict->GetIdAt(idSlot) : nullptr;
}

// The object's type descriptor; an unknown object has the descriptor of type 0.
CValueName* ValuesOf(WORD idSlot) {
    const CIdName* pId = CurrentObject(idSlot);
    return g_DictTypes.GetType(pId != nullptr ? pId->GetType() : WORD(TYPE_NOTYPE));
}

// The template named by the object's description, or null.
const ITemplate* TemplateOf(const CIdName* pId) {
    if (pId == nullptr || pId->GetDescription().empty())
        return nullptr;
    return FindTemplateByName(pId->GetDescription());
}

// The element is written only for a set flag; ReadInit takes its absence as FALSE, so the two
// agree.
void WriteInit(CXMLWriter& writer, BOOL init) {
    if (init)
        writer.Element("Init", "TRUE");
}

// Only the text TRUE, in upper or lower case, sets the flag; a missing element or any other text
// gives FALSE.
BOOL ReadInit(CXmlNode& node) {
    CXmlNode init;
    if (!node.FindChild("Init", init))
        return FALSE;
    std::string text;
    init.GetText(text);
    return EqualsNoCase(text, "TRUE") ? TRUE : FALSE;
}
} // namespace

// --- output names ---

void COutName::WriteXml(CXMLWriter& writer) {
    writer.StartElement("Output");
    writer.Element("Name", GetName());
    std::string value;
    const CIdName* pId = CurrentObject(m_nIdSlot);
    // Only a command object is looked up as a template, so the description of an object of another
    // type is never taken for a template name.
    const ITemplate* pTemplate = pId != nullptr && pId->GetType() == TYPE_CMD_OUT ? TemplateOf(pId) : nullptr;
    // The template's number is used only when the template has a command at m_nValue. Otherwise
    // the type descriptor turns the value into text.
    if (pTemplate != nullptr && pTemplate->GetCommands().GetAt(m_nValue) != nullptr)
        value = std::to_string(pTemplate->GetCommandValue(m_nValue));
    else
        value = ValuesOf(m_nIdSlot)->OutputValueToText(m_nValue);
    writer.Element("Value", value);
    writer.EndElement();
}

// The object slot must be set before this call, because a value that is not a number is translated
// by the descriptor of that object's type. A number is stored as it stands, without asking the
// descriptor.
int COutName::ReadXml(CXmlNode& node) {
    StoreName(node.GetChildText("Name"));
    std::string text = node.GetChildText("Value");
    int number = 0;
    if (ParseInt(text, &number))
        m_nValue = static_cast<WORD>(number);
    else
        m_nValue = static_cast<WORD>(ValuesOf(m_nIdSlot)->OutputValueFromText(text));
    return 1;
}

// --- input names ---

void CInputName::WriteXml(CXMLWriter& writer) {
    writer.StartElement("Input");
    WriteInit(writer, m_bInit);
    writer.Element("Name", GetName());
    std::string value = ValuesOf(GetIdSlotAt(0))->InputValueToText(GetValueAt(0));
    writer.Element("Value", m_bNegated ? "~" + value : value);
    writer.EndElement();
}

int CInputName::ReadXml(CXmlNode& node) {
    m_bInit = ReadInit(node);
    StoreName(node.GetChildText("Name"));
    int value = ValuesOf(GetIdSlotAt(0))->InputValueFromText(node.GetChildText("Value"));
    // A negative result carries the negation: -1 becomes a negated 0 and -4 a negated 3. The shift
    // by one is what lets the value 0 be negated too.
    if (value < 0) {
        m_bNegated = TRUE;
        value = -(value + 1);
    }
    m_nValue = static_cast<WORD>(value);
    return 1;
}

// --- names on machine objects ---

void CFsmName::WriteXml(CXMLWriter& writer) {
    const WORD pair = static_cast<WORD>(m_nXmlPair);
    // Cleared as soon as it is read, so the choice of a pair holds for one call and the next write
    // without a choice takes the first pair.
    m_nXmlPair = 0;
    const WORD value = GetPairValue(pair);
    const ITemplate* pTemplate = TemplateOf(CurrentObject(GetPairObject(pair)));
    // The text is the state's name when the template is found and the bare number otherwise. The
    // Id attribute below carries the number in both cases, so the element can be read back without
    // the template.
    std::string content = pTemplate != nullptr ? pTemplate->GetStateName(value) : std::to_string(value);
    if (m_bNegated)
        content = "~" + content;
    writer.StartElement("Input");
    WriteInit(writer, m_bInit);
    writer.Element("Name", GetName());
    // An element with an attribute and a text on one line.
    writer.WriteLine("<Value Id=\"" + std::to_string(value) + "\">" + CXMLWriter::EscapeElementText(content) +
                     "</Value>");
    writer.EndElement();
}

int CFsmName::ReadXml(CXmlNode& node) {
    m_bInit = ReadInit(node);
    StoreName(node.GetChildText("Name"));
    CXmlNode valueNode;
    if (!node.FindChild("Value", valueNode))
        throw CXmlException("XML element missing: Value");
    const int idAttribute = valueNode.GetAttributeInt("Id");
    const bool hasId = idAttribute != CXmlNode::kMissingInt;
    std::string text;
    valueNode.GetText(text);
    // The mark is cut off before the text is parsed or looked up; "~3" is read as the number 3
    // with the negation set.
    if (!text.empty() && text[0] == '~') {
        m_bNegated = TRUE;
        text.erase(0, 1);
    }
    // The first pair tells the object when there is one, otherwise the slot of the base class
    // does. One of them must be set before reading, or the template cannot be found.
    const WORD idSlot = m_pairs.empty() ? m_nIdSlot : PairObject(m_pairs[0]);
    const ITemplate* pTemplate = TemplateOf(CurrentObject(idSlot));
    int number = 0;
    const bool isNumber = ParseInt(text, &number);
    int value = 0;
    // With a numeric text or no template, the Id attribute wins over the text: Id 5 with the text
    // "3" gives 5.
    if (isNumber || pTemplate == nullptr) {
        value = hasId ? idAttribute : number;
    } else {
        // With a template the state's name wins over the Id. If the name now belongs to state 5
        // and the attribute says 2, the value is 5. An unknown name falls back to the Id, and to 0
        // when there is none.
        WORD state = pTemplate->GetStateIdByName(text);
        value = state != 0xFFFF ? state : (hasId ? idAttribute : 0);
    }
    m_nValue = static_cast<WORD>(value);
    // Replaces the whole list, so one pair is left after reading and it agrees with m_nValue.
    m_pairs.assign(1, MakePair(idSlot, m_nValue));
    return 1;
}

// --- objects ---

void CIdName::WriteXml(CXMLWriter& writer) {
    writer.Element("Name", GetName());
    writer.Element("Type", g_DictTypes.GetTypeName(m_nType));
    if (!m_strDescription.empty())
        writer.Element("Description", m_strDescription);
}

int CIdName::ReadXml(CXmlNode& node) {
    std::string type = node.GetChildText("Type");
    int code = g_DictTypes.FindType(type);
    // A type name that is not found is kept as 0xFFFF and reading goes on.
    m_nType = code < 0 ? WORD(0xFFFF) : static_cast<WORD>(code);
    // The type is set before the name, so an owner told of the renaming already sees the new type.
    StoreName(node.GetChildText("Name"));
    CXmlNode description;
    // Without the element the item keeps the description it had.
    if (node.FindChild("Description", description))
        description.GetText(m_strDescription);
    return 1;
}
