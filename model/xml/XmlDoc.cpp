#include "model/xml/XmlDoc.h"

#include "model/xml/XmlDocHolder.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cctype>
#include <climits>

namespace {

// Nothing is ever loaded from outside the file: no DTD, no external entity, no network.
xmlParserInputPtr RefuseExternal(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

class CExternalLoaderGuard {
public:
    CExternalLoaderGuard() : m_previous(xmlGetExternalEntityLoader()) {
        xmlSetExternalEntityLoader(RefuseExternal);
    }
    ~CExternalLoaderGuard() { xmlSetExternalEntityLoader(m_previous); }
    CExternalLoaderGuard(const CExternalLoaderGuard&) = delete;
    CExternalLoaderGuard& operator=(const CExternalLoaderGuard&) = delete;

private:
    xmlExternalEntityLoader m_previous;
};

bool IsXmlSpace(xmlChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsBlankText(const xmlNode* node) {
    if (node->type != XML_TEXT_NODE || node->content == nullptr)
        return false;
    for (const xmlChar* p = node->content; *p != 0; ++p) {
        if (!IsXmlSpace(*p))
            return false;
    }
    return true;
}

// Text of white space only between elements is layout, not content. Text that is all an element
// holds stays: it is the element's text.
void DropLayoutChildren(xmlNode* node) {
    bool hasElement = false;
    for (xmlNode* child = node->children; child != nullptr && !hasElement; child = child->next)
        hasElement = child->type == XML_ELEMENT_NODE;
    if (!hasElement)
        return;
    xmlNode* child = node->children;
    while (child != nullptr) {
        xmlNode* next = child->next;
        if (IsBlankText(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

// The parser's own end of an element, then the layout text of the element it completed: done while
// the element's children are fresh, instead of in a second walk over the whole tree.
void EndElementDroppingLayout(void* context, const xmlChar* localName, const xmlChar* prefix,
                              const xmlChar* uri) {
    xmlNode* element = static_cast<xmlParserCtxtPtr>(context)->node;
    xmlSAX2EndElementNs(context, localName, prefix, uri);
    if (element != nullptr)
        DropLayoutChildren(element);
}

} // namespace

// --- XmlDocHolder ---

namespace {
// The older writers declared iso-8859-2 but wrote the model's windows-1250 bytes unconverted: their
// files give back exactly those bytes when the parser's characters are turned back into iso-8859-2.
bool DeclaresIso8859_2(const xmlChar* encoding) {
    if (encoding == nullptr)
        return false;
    std::string name;
    for (const xmlChar* p = encoding; *p != 0; ++p)
        if (std::isalnum(*p))
            name += static_cast<char>(std::toupper(*p));
    return name == "ISO88592" || name == "LATIN2" || name == "L2" || name == "ISOIR101" ||
           name == "CSISOLATIN2" || name == "ISO885921987";
}
} // namespace

XmlDocHolder::XmlDocHolder(xmlDocPtr doc) : m_doc(doc) {
    if (doc != nullptr && DeclaresIso8859_2(doc->encoding))
        m_codePage = CodePage::Iso8859_2;
    if (doc != nullptr)
        doc->_private = this;
}

XmlDocHolder::~XmlDocHolder() {
    if (m_doc != nullptr)
        xmlFreeDoc(m_doc);
}

std::string XmlDocHolder::ToBytes(const xmlChar* utf8) const {
    if (utf8 == nullptr)
        return {};
    return CodePageFromUtf8(reinterpret_cast<const char*>(utf8), m_codePage);
}

bool IsVisibleXmlNode(const xmlNode* node) {
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
        return true;
    default:
        return false;
    }
}

xmlNode* FirstVisibleXmlChild(const xmlNode* node) {
    // An entity reference is opaque: its content is never substituted.
    if (node->type == XML_ENTITY_REF_NODE)
        return nullptr;
    xmlNode* child = node->children;
    while (child != nullptr && !IsVisibleXmlNode(child))
        child = child->next;
    return child;
}

xmlNode* NextVisibleXmlSibling(const xmlNode* node) {
    xmlNode* next = node->next;
    while (next != nullptr && !IsVisibleXmlNode(next))
        next = next->next;
    return next;
}

// --- CXmlDoc ---

CXmlDoc::CXmlDoc() = default;

CXmlDoc::~CXmlDoc() = default;

BOOL CXmlDoc::Load(const std::string& path) {
    m_doc.reset();
    m_strError.clear();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const CException& e) {
        m_strError = e.what();
        return FALSE;
    }
    return Parse(std::string(bytes.begin(), bytes.end()), path);
}

BOOL CXmlDoc::LoadFromMemory(const std::string& bytes) {
    return Parse(bytes, {});
}

BOOL CXmlDoc::Parse(const std::string& bytes, const std::string& url) {
    m_doc.reset();
    m_strError.clear();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        m_strError = "file too large";
        return FALSE;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        m_strError = "out of memory";
        return FALSE;
    }
    ctxt->sax->endElementNs = EndElementDroppingLayout;
    xmlDocPtr doc = nullptr;
    {
        CExternalLoaderGuard guard;
        // No XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_XINCLUDE: entities stay references and
        // nothing outside the bytes is read. Short texts are kept inside their nodes (compact): the
        // tree is only read, and the layout text below goes node by node.
        doc = xmlCtxtReadMemory(
            ctxt, bytes.data(), static_cast<int>(bytes.size()), url.empty() ? nullptr : url.c_str(), nullptr,
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT);
    }
    if (doc == nullptr || !ctxt->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(ctxt);
        m_strError = error != nullptr && error->message != nullptr ? error->message : "not well-formed";
        while (!m_strError.empty() && (m_strError.back() == '\n' || m_strError.back() == '\r'))
            m_strError.pop_back();
        if (error != nullptr && error->line > 0)
            m_strError = "line " + std::to_string(error->line) + ": " + m_strError;
        if (doc != nullptr)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return FALSE;
    }
    xmlFreeParserCtxt(ctxt);
    DropLayoutChildren(reinterpret_cast<xmlNode*>(doc)); // the elements below: as they ended
    m_doc = std::make_shared<XmlDocHolder>(doc);
    return TRUE;
}

BOOL CXmlDoc::FindChild(const std::string& name, CXmlNode& out) const {
    out = CXmlNode();
    if (m_doc == nullptr)
        return FALSE;
    for (xmlNode* child = FirstVisibleXmlChild(reinterpret_cast<xmlNode*>(m_doc->m_doc)); child != nullptr;
         child = NextVisibleXmlSibling(child)) {
        CXmlNode node(m_doc, child);
        std::string childName;
        node.GetName(childName);
        if (childName == name) {
            out = node;
            return TRUE;
        }
    }
    return FALSE;
}
