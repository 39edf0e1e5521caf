/*
 * Walks a libxml2 tree through a raw node pointer paired with a shared holder that keeps the
 * document alive. Names and texts leave as bytes of the holder's code page, and searches compare
 * names in that form. The navigation methods fetch the neighbouring visible node and hand it to
 * Set, which replaces the target's node, document and child-name map together; Need guards the
 * operations against an empty node by throwing. ReadBlockText and the xml_read helpers are built
 * on these public operations and never touch the tree themselves.
 */
#include "model/xml/XmlNode.h"

#include "model/support/ParseNumber.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDocHolder.h"

#include <libxml/tree.h>

namespace {

// Joins prefix and local name as they are written in the file, so prefix "a" and name "b" give
// "a:b". The result is still UTF-8; callers convert it.
std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
    std::string result;
    if (ns != nullptr && ns->prefix != nullptr) {
        result = reinterpret_cast<const char*>(ns->prefix);
        result += ':';
    }
    if (name != nullptr)
        result += reinterpret_cast<const char*>(name);
    return result;
}

// A name without prefix in ASCII is given as it stands (no conversion changes it); null otherwise.
const char* PlainName(const xmlChar* name, const xmlNs* ns) {
    if (name == nullptr || (ns != nullptr && ns->prefix != nullptr))
        return nullptr;
    for (const xmlChar* p = name; *p != 0; ++p)
        if (*p >= 0x80)
            return nullptr;
    return reinterpret_cast<const char*>(name);
}

// The name that needs no conversion: the fixed names of text and comments, or a plain name.
const char* NameAsItStands(const xmlNode* node) {
    // The fixed names start with "#", which no XML element name can, so a search for an element
    // never meets a text or comment node by accident.
    switch (node->type) {
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    default:
        return PlainName(node->name, node->ns);
    }
}

std::string NodeName(const XmlDocHolder& doc, const xmlNode* node) {
    if (const char* name = NameAsItStands(node))
        return name;
    // The temporary string lives until the end of the full expression, so the pointer from c_str
    // stays valid while ToBytes reads it.
    return doc.ToBytes(reinterpret_cast<const xmlChar*>(QualifiedName(node->name, node->ns).c_str()));
}

// The searches compare names without building them.
bool NodeNameIs(const XmlDocHolder& doc, const xmlNode* node, const std::string& wanted) {
    if (const char* name = NameAsItStands(node))
        return wanted == name;
    // Only prefixed or non-ASCII names come this way. The comparison takes place after the
    // conversion, so wanted has to be in the document's code page, not in UTF-8.
    return NodeName(doc, node) == wanted;
}

bool AttributeNameIs(const XmlDocHolder& doc, const xmlAttr* attr, const std::string& wanted) {
    if (const char* name = PlainName(attr->name, attr->ns))
        return wanted == name;
    return doc.ToBytes(reinterpret_cast<const xmlChar*>(QualifiedName(attr->name, attr->ns).c_str())) ==
           wanted;
}

} // namespace

CXmlNode& CXmlNode::operator=(const CXmlNode& other) {
    // Self-assignment is left out so that a child map already built is kept.
    if (this != &other)
        Set(other.m_doc, other.m_pNode);
    return *this;
}

void CXmlNode::ReleaseFromDocument() {
    if (m_pNode == nullptr)
        return;
    // xmlFreeNode does not detach the node from its parent and siblings; without the unlinking
    // first, they would go on pointing at freed memory.
    xmlUnlinkNode(m_pNode);
    xmlFreeNode(m_pNode);
    m_pNode = nullptr;
    m_childMap.clear();
    m_bMapBuilt = false;
}

// A null node also drops the document, so an emptied node does not keep a whole tree alive. The
// map is cleared because it holds children of the previous node.
void CXmlNode::Set(const std::shared_ptr<XmlDocHolder>& doc, _xmlNode* pNode) {
    m_doc = pNode != nullptr ? doc : nullptr;
    m_pNode = pNode;
    m_childMap.clear();
    m_bMapBuilt = false;
}

_xmlNode* CXmlNode::Need(const char* operation) const {
    if (m_pNode == nullptr)
        throw CXmlException(std::string("XML node missing in ") + operation);
    return m_pNode;
}

void CXmlNode::GetName(std::string& out) const {
    out = NodeName(*m_doc, Need("GetName"));
}

void CXmlNode::GetText(std::string& out) const {
    const xmlNode* node = Need("GetText");
    // The text of the first text or CDATA content, following first children down.
    while (node != nullptr && node->type != XML_TEXT_NODE && node->type != XML_CDATA_SECTION_NODE)
        node = FirstVisibleXmlChild(node);
    // Only first children are followed, not their siblings: for an element that holds a child with
    // the text "x" and then the text "y", the result is "x".
    out = node != nullptr ? m_doc->ToBytes(node->content) : std::string();
}

void CXmlNode::GetAttribute(std::string& out, const std::string& name) const {
    const xmlNode* node = Need("GetAttribute");
    out.clear();
    // Only elements carry attributes; for other kinds of node the result stays empty.
    if (node->type != XML_ELEMENT_NODE)
        return;
    for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        if (!AttributeNameIs(*m_doc, attr, name))
            continue;
        // libxml2 allocates the joined value here and leaves it to the caller, hence the xmlFree
        // after the conversion.
        xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
        out = m_doc->ToBytes(value);
        xmlFree(value);
        return;
    }
}

int CXmlNode::GetAttributeInt(const std::string& name) const {
    std::string text;
    GetAttribute(text, name);
    int value = 0;
    // A missing attribute arrives as empty text, so it takes the same way out as an empty one.
    return !text.empty() && ParseInt(text, &value) ? value : kMissingInt;
}

BOOL CXmlNode::GetFirstChild(CXmlNode& out) const {
    xmlNode* child = FirstVisibleXmlChild(Need("GetFirstChild"));
    // The child is looked up before out changes, so out may be this node, as in a descent with one
    // variable.
    out.Set(m_doc, child);
    return child != nullptr;
}

BOOL CXmlNode::GetNextSibling(CXmlNode& out) const {
    xmlNode* next = NextVisibleXmlSibling(Need("GetNextSibling"));
    out.Set(m_doc, next); // out may be this node: m_doc is read before it changes
    return next != nullptr;
}

BOOL CXmlNode::FindNextSibling(const std::string& name, CXmlNode& inout) const {
    // The search starts from inout and uses inout's document; the object the method is called on
    // plays no part. An empty inout throws.
    for (xmlNode* next = NextVisibleXmlSibling(inout.Need("FindNextSibling")); next != nullptr;
         next = NextVisibleXmlSibling(next)) {
        if (NodeNameIs(*inout.m_doc, next, name)) {
            inout.Set(inout.m_doc, next);
            return TRUE;
        }
    }
    inout.Set(nullptr, nullptr);
    return FALSE;
}

BOOL CXmlNode::FindChild(const std::string& name, CXmlNode& out) const {
    for (xmlNode* child = FirstVisibleXmlChild(Need("FindChild")); child != nullptr;
         child = NextVisibleXmlSibling(child)) {
        if (NodeNameIs(*m_doc, child, name)) {
            out.Set(m_doc, child);
            return TRUE;
        }
    }
    out.Set(nullptr, nullptr);
    return FALSE;
}

// With children a, b, a, FindChild gives the first a and this the third. The map pays off when
// many names are looked up in one parent; it lasts until Set or ReleaseFromDocument clears it.
BOOL CXmlNode::FindChildByMap(const std::string& name, CXmlNode& out) {
    xmlNode* self = Need("FindChildByMap");
    if (!m_bMapBuilt) {
        m_childMap.clear();
        for (xmlNode* child = FirstVisibleXmlChild(self); child != nullptr;
             child = NextVisibleXmlSibling(child)) {
            m_childMap[NodeName(*m_doc, child)] =
                child; // a later child of the same name replaces an earlier one
        }
        m_bMapBuilt = true;
    }
    auto it = m_childMap.find(name);
    xmlNode* found = it != m_childMap.end() ? it->second : nullptr;
    std::shared_ptr<XmlDocHolder> doc = m_doc; // out may be this node
    out.Set(doc, found);
    return found != nullptr;
}

std::string CXmlNode::GetChildText(const std::string& name) const {
    CXmlNode child;
    if (!FindChild(name, child))
        throw CXmlException("XML element missing: " + name);
    std::string text;
    child.GetText(text);
    return text;
}

std::string ReadBlockText(const CXmlNode& element) {
    CXmlNode child;
    std::string name;
    std::string text;
    bool haveText = false;
    for (BOOL more = element.GetFirstChild(child); more; more = child.GetNextSibling(child)) {
        child.GetName(name);
        if (name == "#cdata-section") {
            // A CDATA section wins even over text met before it, and is returned with its line
            // breaks and spaces untouched.
            child.GetText(text);
            return text;
        }
        if (name == "#text" && !haveText) {
            child.GetText(text);
            haveText = true;
        }
    }
    // Layout: a line break and the inner indentation before, a line break and the outer one after.
    const std::size_t lastBreak = text.rfind('\n');
    // Text that does not end in a line break followed only by spaces was not laid out as a block
    // and is returned as it is.
    if (lastBreak == std::string::npos || text.find_first_not_of(' ', lastBreak + 1) != std::string::npos)
        return text;
    const std::size_t outer = text.size() - lastBreak - 1;
    // The end tag's indentation tells how deep the text must stand. With a step of 2 and an end
    // tag indented by 4, lead is a line break and 6 spaces.
    const std::string lead = "\n" + std::string(outer + CXMLWriter::kIndentStep, ' ');
    // The final break has to lie behind the whole lead, otherwise the length computed below would
    // wrap around. If lead is 7 long and the last break is at 9, two characters remain; at 7 the
    // block is empty.
    if (lastBreak < lead.size() || text.compare(0, lead.size(), lead) != 0)
        return text;
    return text.substr(lead.size(), lastBreak - lead.size());
}

namespace xml_read {

std::string TextOf(const CXmlNode& node) {
    std::string text;
    node.GetText(text);
    return text;
}

std::string ChildText(const CXmlNode& node, const char* name, bool* present) {
    CXmlNode child;
    const bool found = node.FindChild(name, child) != FALSE;
    if (present != nullptr)
        *present = found;
    return found ? TextOf(child) : std::string();
}

std::string AttributeOf(const CXmlNode& node, const char* name) {
    std::string text;
    node.GetAttribute(text, name);
    return text;
}

std::vector<CXmlNode> ChildrenNamed(const CXmlNode& node, const char* name) {
    std::vector<CXmlNode> children;
    CXmlNode child;
    // child is both the last match and the place to search on from, so each step continues behind
    // the element just copied.
    for (BOOL more = node.FindChild(name, child); more; more = node.FindNextSibling(name, child))
        children.push_back(child);
    return children;
}

} // namespace xml_read
