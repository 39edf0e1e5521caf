#pragma once
// The parsed libxml2 document that a CXmlDoc and its nodes share, and the conversion of its UTF-8
// texts into the 8-bit bytes of the model. Only the reader's own sources include this.

#include "platform/core/CodePage.h"

#include <libxml/tree.h>

#include <string>

struct XmlDocHolder {
    // The code page is the one the texts are turned into (see CXmlDoc::Parse).
    XmlDocHolder(xmlDocPtr doc, CodePage codePage);
    ~XmlDocHolder();
    XmlDocHolder(const XmlDocHolder&) = delete;
    XmlDocHolder& operator=(const XmlDocHolder&) = delete;

    // UTF-8 into the code page of the texts; a character it lacks becomes "?".
    std::string ToBytes(const xmlChar* utf8) const;

    xmlDocPtr m_doc;
    CodePage m_codePage;
};

// Node kinds the readers see; the DTD and the parser's own markers stay hidden.
bool IsVisibleXmlNode(const xmlNode* node);
xmlNode* FirstVisibleXmlChild(const xmlNode* node);
xmlNode* NextVisibleXmlSibling(const xmlNode* node);
