#include "model/xml/XmlDoc.h"

#include "model/xml/XmlDocHolder.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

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

// An encoding's name upper case and without separators: "iso-8859-2" is "ISO88592".
std::string NormalizedEncodingName(std::string_view name) {
    std::string normalized;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            normalized += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return normalized;
}

// The encoding named by the XML declaration at the start of the bytes, normalized; empty when
// there is none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    const std::string_view declaration = bytes.substr(0, std::min(bytes.find("?>"), bytes.size()));
    std::size_t at = declaration.find("encoding", 5);
    if (at != std::string_view::npos)
        at = declaration.find_first_of("\"'", at);
    if (at == std::string_view::npos)
        return {};
    const std::size_t close = declaration.find(declaration[at], at + 1);
    return NormalizedEncodingName(
        declaration.substr(at + 1, close == std::string_view::npos ? close : close - at - 1));
}

// Whether the declared encoding may be ignored: the bytes are 7-bit (and hold no NUL, as UTF-16
// would) and the encoding gives them their ASCII meaning, so reading them as UTF-8 gives the same
// characters without running a converter over the whole file.
bool IsAsciiCompatible(const std::string& declared) {
    const auto startsWith = [&declared](const char* prefix) { return declared.rfind(prefix, 0) == 0; };
    return startsWith("ISO8859") || startsWith("LATIN") || startsWith("WINDOWS125") || startsWith("CP125") ||
           declared == "USASCII" || declared == "ASCII" || declared == "UTF8";
}

// Whether the bytes are 7-bit and hold no NUL.
bool IsSevenBit(std::string_view bytes) {
    // Eight bytes at a time: a word holds a byte of 0x80 or above, or a zero byte, when one of
    // these bits is set.
    constexpr std::uint64_t kLow = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (((word | ((word - kLow) & ~word)) & kHigh) != 0)
            return false;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) - 1u >= 0x7fu) // 0, or 0x80 and above
            return false;
    return true;
}

bool EncodingIsMoot(std::string_view bytes, const std::string& declared) {
    return IsAsciiCompatible(declared) && IsSevenBit(bytes);
}

// The parser reads a file piece by piece: it then never holds the whole file (nor, as libxml2 does
// with bytes in memory, a copy of it) beside the tree it builds.
int ReadChunk(void* context, char* buffer, int length) {
    try {
        return static_cast<int>(
            static_cast<CDiskFile*>(context)->Read(buffer, static_cast<std::size_t>(length)));
    } catch (...) {
        return -1;
    }
}

int CloseNothing(void*) {
    return 0;
}

// The older writers declared iso-8859-2 but wrote the model's windows-1250 bytes unconverted: their
// files give back exactly those bytes when the parser's characters are turned back into iso-8859-2.
CodePage CodePageOfTexts(const std::string& normalizedEncoding) {
    const std::string& name = normalizedEncoding;
    const bool iso8859_2 = name == "ISO88592" || name == "LATIN2" || name == "L2" || name == "ISOIR101" ||
                           name == "CSISOLATIN2" || name == "ISO885921987";
    return iso8859_2 ? CodePage::Iso8859_2 : CodePage::Windows1250;
}

} // namespace

// --- XmlDocHolder ---

XmlDocHolder::XmlDocHolder(xmlDocPtr doc, CodePage codePage) : m_doc(doc), m_codePage(codePage) {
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
    // A first read finds the declared encoding and whether the bytes are all 7-bit; the parser reads
    // the file again.
    std::string declared;
    bool moot = false;
    std::unique_ptr<CDiskFile> file;
    try {
        CDiskFile scan(path);
        std::vector<char> chunk(1 << 20);
        std::size_t n = scan.Read(chunk.data(), chunk.size());
        declared = DeclaredEncoding(std::string_view(chunk.data(), n));
        moot = IsAsciiCompatible(declared);
        for (; n > 0 && moot; n = scan.Read(chunk.data(), chunk.size()))
            moot = IsSevenBit(std::string_view(chunk.data(), n));
        file = std::make_unique<CDiskFile>(path);
    } catch (const CException& e) {
        m_strError = e.what();
        return FALSE;
    }
    return Parse(declared, moot, [&](xmlParserCtxtPtr ctxt, int options) {
        return xmlCtxtReadIO(ctxt, ReadChunk, CloseNothing, file.get(), path.c_str(), nullptr, options);
    });
}

BOOL CXmlDoc::LoadFromMemory(const std::string& bytes) {
    m_doc.reset();
    m_strError.clear();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        m_strError = "file too large";
        return FALSE;
    }
    const std::string declared = DeclaredEncoding(bytes);
    return Parse(declared, EncodingIsMoot(bytes, declared), [&](xmlParserCtxtPtr ctxt, int options) {
        return xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                 options);
    });
}

BOOL CXmlDoc::Parse(const std::string& declared, bool moot,
                    const std::function<xmlDocPtr(xmlParserCtxtPtr, int)>& read) {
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
        int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
        if (moot)
            options |= XML_PARSE_IGNORE_ENC;
        doc = read(ctxt, options);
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
    // The parser keeps the name it honoured; when it was told to ignore it, the declaration's own.
    const char* honoured = reinterpret_cast<const char*>(doc->encoding);
    m_doc = std::make_shared<XmlDocHolder>(
        doc, CodePageOfTexts(moot ? declared : NormalizedEncodingName(honoured != nullptr ? honoured : "")));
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

namespace {

std::string NameBeside(const XmlDocHolder& doc, const xmlNode* element) {
    if (element->parent == nullptr)
        return {};
    for (const xmlNode* sibling = element->parent->children; sibling != nullptr; sibling = sibling->next) {
        if (sibling != element && sibling->type == XML_ELEMENT_NODE &&
            xmlStrEqual(sibling->name, reinterpret_cast<const xmlChar*>("Name"))) {
            xmlChar* text = xmlNodeGetContent(sibling);
            std::string name = doc.ToBytes(text);
            xmlFree(text);
            return name;
        }
    }
    return {};
}

void CollectLostTexts(const XmlDocHolder& doc, const xmlNode* element, const std::string& path,
                      const std::string& parent, std::vector<CXmlLostText>& out) {
    const std::string name = doc.ToBytes(element->name);
    const std::string where = path.empty() ? name : path + "/" + name;
    const auto lost = [&](const xmlChar* utf8) {
        bool lacking = false;
        if (utf8 != nullptr)
            CodePageFromUtf8(reinterpret_cast<const char*>(utf8), doc.m_codePage, &lacking);
        return lacking;
    };
    for (const xmlAttr* attr = element->properties; attr != nullptr; attr = attr->next) {
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr));
        if (lost(value)) {
            const std::string attribute = doc.ToBytes(attr->name);
            out.push_back({where + "@" + attribute,
                           name,
                           parent,
                           attribute,
                           {},
                           CodePageShowingCodes(reinterpret_cast<const char*>(value), doc.m_codePage),
                           xmlGetLineNo(element)});
        }
        xmlFree(value);
    }
    std::string text;
    bool textLost = false;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE)
            continue;
        if (lost(child->content)) {
            textLost = true;
            text += reinterpret_cast<const char*>(child->content);
        }
    }
    if (textLost)
        out.push_back({where,
                       name,
                       parent,
                       {},
                       NameBeside(doc, element),
                       CodePageShowingCodes(text, doc.m_codePage),
                       xmlGetLineNo(element)});
    for (const xmlNode* child = element->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            CollectLostTexts(doc, child, where, name, out);
}

} // namespace

std::vector<CXmlLostText> CXmlDoc::FindLostTexts() const {
    std::vector<CXmlLostText> out;
    if (m_doc == nullptr)
        return out;
    // Below the root: its name is the same in every file.
    for (const xmlNode* root = reinterpret_cast<xmlNode*>(m_doc->m_doc)->children; root != nullptr;
         root = root->next) {
        if (root->type != XML_ELEMENT_NODE)
            continue;
        for (const xmlNode* child = root->children; child != nullptr; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                CollectLostTexts(*m_doc, child, {}, m_doc->ToBytes(root->name), out);
    }
    return out;
}
