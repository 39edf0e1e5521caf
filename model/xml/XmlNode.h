#pragma once
// One node of a loaded XML document, with the few navigation and text operations that the readers
// use. Names are compared exactly and case-sensitively. A node keeps its document alive.
//
// An operation that needs a node and meets an empty one throws CXmlException; the document imports
// catch it and fail with their own message.

#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct _xmlNode;
struct XmlDocHolder;

class CXmlException : public CException {
public:
    explicit CXmlException(std::string what) { m_what = std::move(what); }
};

class CXmlNode {
public:
    CXmlNode() = default;
    // Copies share the node; the child-name map is built anew.
    CXmlNode(const CXmlNode& other) : m_doc(other.m_doc), m_pNode(other.m_pNode) {}
    CXmlNode& operator=(const CXmlNode& other);
    virtual ~CXmlNode() = default;

    BOOL IsNull() const { return m_pNode == nullptr; }
    // Element name; "#text", "#cdata-section", "#comment" for the other kinds of node.
    void GetName(std::string& out) const;
    // A text or CDATA node's text; for any other node the text of its first child, found the same
    // way; empty without a first child.
    void GetText(std::string& out) const;
    // Empty when there is no such attribute.
    void GetAttribute(std::string& out, const std::string& name) const;
    // The attribute as a whole decimal number; 10000000 when missing, empty or not a number.
    int GetAttributeInt(const std::string& name) const;
    static constexpr int kMissingInt = 10000000;

    // out becomes the first child (empty when none); TRUE when there is one.
    BOOL GetFirstChild(CXmlNode& out) const;
    // out (which may be this node) becomes the next sibling (empty when none); TRUE when there is one.
    BOOL GetNextSibling(CXmlNode& out) const;
    // Steps inout along its following siblings to the next one with the name; FALSE (inout empty) at
    // the end.
    BOOL FindNextSibling(const std::string& name, CXmlNode& inout) const;
    // The first child with the name; FALSE and out empty when none.
    BOOL FindChild(const std::string& name, CXmlNode& out) const;
    // The same through a map of the children's names built on first use: where several children
    // share a name, this finds the last.
    BOOL FindChildByMap(const std::string& name, CXmlNode& out);

    // Convenience for readers: the text of the named child; throws CXmlException when it is missing.
    std::string GetChildText(const std::string& name) const;

    // For a reader that is done with this element: takes it out of its document and frees it with
    // all it holds, so that a large file's tree shrinks while what it describes is built. Any other
    // CXmlNode of it or of a node inside it (a parent's name map too) must not be used again. This
    // node becomes empty; an empty node stays as it is.
    void ReleaseFromDocument();

private:
    friend class CXmlDoc;
    CXmlNode(std::shared_ptr<XmlDocHolder> doc, _xmlNode* pNode) : m_doc(std::move(doc)), m_pNode(pNode) {}
    std::shared_ptr<XmlDocHolder> m_doc;
    _xmlNode* m_pNode = nullptr;
    std::map<std::string, _xmlNode*> m_childMap;
    bool m_bMapBuilt = false;

    _xmlNode* Need(const char* operation) const;
    void Set(const std::shared_ptr<XmlDocHolder>& doc, _xmlNode* pNode);
};

// The text of an element that the writer laid out as a block (the start tag, the text on a line of
// its own, the end tag, as the machine's description is written): its CDATA section, or its text
// without the line break and indentation that the layout put around it.
std::string ReadBlockText(const CXmlNode& element);

// Lenient reads for the document imports: a missing node or attribute reads as empty.
namespace xml_read {
std::string TextOf(const CXmlNode& node);
// The text of the named child, empty when there is none; present says whether there was one.
std::string ChildText(const CXmlNode& node, const char* name, bool* present = nullptr);
std::string AttributeOf(const CXmlNode& node, const char* name);
// The children with the name, in document order.
std::vector<CXmlNode> ChildrenNamed(const CXmlNode& node, const char* name);
} // namespace xml_read
