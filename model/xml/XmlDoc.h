#pragma once
// A loaded "vfsmml" XML file, read with libxml2. Loading never touches the network, loads no DTD and
// no external entity, and substitutes no entity; text of white space only between elements is
// dropped, so that the first child of an element is its first child element.
//
// Texts and names are given in windows-1250, the model's code page, whatever the file declares
// (UTF-8, UTF-16, iso-8859-1, ...); a character it lacks becomes "?". A file that declares
// iso-8859-2 was written by the older writers with windows-1250 bytes unconverted: its bytes come
// back as they stand in the file.

#include "model/xml/XmlNode.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The deepest nesting of elements a written file may have: the parser refuses files nested more
// deeply than about this (without its option for huge files), and so do other readers.
inline constexpr std::size_t kXmlMaxDepth = 256;

struct _xmlDoc;
struct _xmlParserCtxt;

// A text of the loaded file that the model's code page cannot hold: an element's text or an
// attribute's value. Where is the path of element names below the root ("VFSM/State/Name"), with
// "@name" after it for an attribute; element and parent are the last two element names.
struct CXmlLostText {
    std::string where;
    std::string element;
    std::string parent;
    std::string attribute;   // empty for the element's text
    std::string siblingName; // the text of a "Name" element beside it (a property's name)
    std::string text;        // as the code page holds it, each lacking character as "<U+0416>"
    long line = 0;
};

class CXmlDoc {
public:
    CXmlDoc();
    virtual ~CXmlDoc();
    CXmlDoc(const CXmlDoc&) = delete;
    CXmlDoc& operator=(const CXmlDoc&) = delete;

    // TRUE when the file was read and is well-formed; an earlier document is dropped either way.
    BOOL Load(const std::string& path);
    // The same from bytes in memory.
    BOOL LoadFromMemory(const std::string& bytes);
    // What the parser reported when the last load failed.
    const std::string& GetLastError() const { return m_strError; }

    // The first child of the document node with that name (the root element); FALSE and an empty
    // out when there is none or nothing is loaded.
    BOOL FindChild(const std::string& name, CXmlNode& out) const;

    // Every text of the document that lost characters in its conversion, in document order; one
    // entry per element text (its text and CDATA nodes together) and per attribute.
    std::vector<CXmlLostText> FindLostTexts() const;

private:
    std::shared_ptr<XmlDocHolder> m_doc;
    // The declared encoding (normalised) and whether it may be ignored; read runs the parser with
    // the options and gives its document.
    BOOL Parse(const std::string& declared, bool moot,
               const std::function<_xmlDoc*(_xmlParserCtxt*, int)>& read);
    std::string m_strError;
};
