#pragma once
// The parsed libxml2 document that a CXmlDoc and its nodes share, and the conversion of its UTF-8
// texts back to the 8-bit encoding of the file. Only the reader's own sources include this.

#include <libxml/tree.h>

#include <iconv.h>
#include <string>

struct XmlDocHolder {
    explicit XmlDocHolder(xmlDocPtr doc);
    ~XmlDocHolder();
    XmlDocHolder(const XmlDocHolder&) = delete;
    XmlDocHolder& operator=(const XmlDocHolder&) = delete;

    // UTF-8 to the 8-bit encoding; a character that encoding lacks becomes "?".
    std::string ToBytes(const xmlChar* utf8) const;

    xmlDocPtr m_doc;
    iconv_t m_convert = reinterpret_cast<iconv_t>(-1);
};

// Node kinds the readers see; the DTD and the parser's own markers stay hidden.
bool IsVisibleXmlNode(const xmlNode* node);
xmlNode* FirstVisibleXmlChild(const xmlNode* node);
xmlNode* NextVisibleXmlSibling(const xmlNode* node);
