/*
 * Loads XML from memory or from temporary files, walks it through CXmlNode and checks the names,
 * texts and attributes that come out. A CXmlDoc is loaded first, its FindChild gives the root
 * element, and further nodes are reached from there through out parameters. A search that fails
 * leaves its out node null, and using a null node throws CXmlException. Texts are expected as
 * windows-1250 bytes, apart from files declared as iso-8859-2, whose bytes stay as they are. One
 * test writes its input with CXMLWriter, and the last watches a directory through Linux inotify to
 * see which files the parser opens.
 */
#include "model/XmlTestFiles.h"

#include "model/support/TextHelpers.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlNode.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

// Test bodies put after this line may hold windows-1250 bytes directly.
const char* const kDecl = "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n";

// The root element of a document given as text.
CXmlNode LoadRoot(CXmlDoc& doc, const std::string& body, const std::string& rootName = "vfsmml") {
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a node does not allow. After a failed load the caller therefore still gets a node, and it is
    // null.
    EXPECT_TRUE(doc.LoadFromMemory(std::string(kDecl) + body)) << doc.GetLastError();
    CXmlNode root;
    EXPECT_TRUE(doc.FindChild(rootName, root));
    return root;
}

// Returns the out parameter of GetName as a value, so a check fits on one line. A null node throws
// here.
std::string NameOf(const CXmlNode& node) {
    std::string name;
    node.GetName(name);
    return name;
}

std::string TextOf(const CXmlNode& node) {
    std::string text;
    node.GetText(text);
    return text;
}

TEST(XmlReaderTest, FirstAndLastChildOfAName) {
    CXmlDoc doc;
    CXmlNode root = LoadRoot(doc, "<vfsmml>\r\n    <Action>a</Action>\r\n    <Other/>\r\n"
                                  "    <Action>b</Action>\r\n</vfsmml>\r\n");
    CXmlNode found;
    ASSERT_TRUE(root.FindChild("Action", found));
    EXPECT_EQ(TextOf(found), "a");
    // With two children of one name, FindChild gives the first and FindChildByMap the last.
    ASSERT_TRUE(root.FindChildByMap("Action", found));
    EXPECT_EQ(TextOf(found), "b");
    // The out node held the second Action until now. A failed search must clear it, so that no
    // earlier result is taken for a match.
    EXPECT_FALSE(root.FindChild("action", found)); // names are case-sensitive
    EXPECT_TRUE(found.IsNull());
    EXPECT_FALSE(root.FindChildByMap("Missing", found));
    EXPECT_TRUE(found.IsNull());
    // The node may be its own out.
    CXmlNode self = root;
    EXPECT_TRUE(self.FindChildByMap("Other", self));
    EXPECT_EQ(NameOf(self), "Other");
}

TEST(XmlReaderTest, WhiteSpaceBetweenElementsIsNoNode) {
    CXmlDoc doc;
    CXmlNode root =
        LoadRoot(doc, "<vfsmml>\r\n  <!-- c -->\r\n  <A> </A>\r\n  <B>\r\n    <C>t</C>\r\n  </B>\r\n"
                      "  <D></D><E/>\r\n</vfsmml>");
    CXmlNode child;
    ASSERT_TRUE(root.GetFirstChild(child));
    EXPECT_EQ(NameOf(child), "#comment");
    // The same node is start and result, which lets a loop step along siblings with one variable.
    ASSERT_TRUE(child.GetNextSibling(child));
    EXPECT_EQ(NameOf(child), "A");
    EXPECT_EQ(TextOf(child), " "); // all an element holds stays its text
    ASSERT_TRUE(child.GetNextSibling(child));
    EXPECT_EQ(NameOf(child), "B");
    EXPECT_EQ(TextOf(child), "t"); // the text of the first child, followed down
    CXmlNode c;
    ASSERT_TRUE(child.GetFirstChild(c));
    EXPECT_EQ(NameOf(c), "C");
    CXmlNode text;
    ASSERT_TRUE(c.GetFirstChild(text));
    EXPECT_EQ(NameOf(text), "#text");
    // A text node has no children. Being its own out parameter, it is null after this call.
    EXPECT_FALSE(text.GetFirstChild(text));
    ASSERT_TRUE(child.GetNextSibling(child));
    EXPECT_EQ(NameOf(child), "D");
    CXmlNode none;
    EXPECT_FALSE(child.GetFirstChild(none)); // start tag directly followed by its end tag
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(TextOf(child), "");
    // A copy moves on its own: d goes to E while child stays at D for the check that follows.
    CXmlNode d = child;
    EXPECT_TRUE(root.FindNextSibling("E", d)); // steps d along its siblings
    EXPECT_EQ(NameOf(d), "E");
    // The first call moves child from D to E and succeeds. The second starts from E, finds no
    // sibling and leaves child null.
    EXPECT_FALSE(child.GetNextSibling(child) && child.GetNextSibling(child));
    EXPECT_TRUE(child.IsNull());
}

// Texts are not joined: B holds "one" and then a CDATA section with "two", and its text is "one".
// Character references are resolved, so &#65; arrives as "A".
TEST(XmlReaderTest, TextIsTheFirstTextOrCData) {
    CXmlDoc doc;
    CXmlNode root = LoadRoot(doc, "<vfsmml><A><![CDATA[<&> x]]></A><B>one<![CDATA[two]]></B>"
                                  "<C>&lt;&amp;&gt;&quot;&#65;</C></vfsmml>");
    EXPECT_EQ(root.GetChildText("A"), "<&> x");
    EXPECT_EQ(root.GetChildText("B"), "one");
    EXPECT_EQ(root.GetChildText("C"), "<&>\"A");
    CXmlNode a;
    root.FindChild("A", a);
    CXmlNode cdata;
    a.GetFirstChild(cdata);
    EXPECT_EQ(NameOf(cdata), "#cdata-section");
    // GetChildText throws for a missing child, whereas FindChild answers false.
    EXPECT_THROW(root.GetChildText("Missing"), CXmlException);
}

// The whole text has to be a number, apart from blanks around it: " 7 " gives 7, but "12a" is
// refused. A refused, empty or absent attribute answers 10000000, and a number too large for an
// int is clamped to 2147483647.
TEST(XmlReaderTest, AttributesAndTheirNumbers) {
    CXmlDoc doc;
    CXmlNode root =
        LoadRoot(doc, "<vfsmml a=\"12a\" b=\"-5\" c=\"\" d=\" 7 \" e=\"x&amp;y\" f=\"99999999999\"/>");
    struct Case {
        const char* name;
        const char* text;
        int number;
    };
    const Case cases[] = {{"a", "12a", 10000000}, {"b", "-5", -5},        {"c", "", 10000000},
                          {"d", " 7 ", 7},        {"e", "x&y", 10000000}, {"f", "99999999999", 2147483647},
                          {"g", "", 10000000},    {"A", "", 10000000}};
    for (const Case& c : cases) {
        // Old content shows that an absent attribute empties the string and does not leave it as
        // it was.
        std::string text = "stale";
        root.GetAttribute(text, c.name);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(root.GetAttributeInt(c.name), c.number) << c.name;
    }
}

TEST(XmlReaderTest, EmptyNodesThrowOurException) {
    CXmlNode empty;
    EXPECT_TRUE(empty.IsNull());
    std::string out;
    CXmlNode other;
    EXPECT_THROW(empty.GetName(out), CXmlException);
    EXPECT_THROW(empty.GetText(out), CXmlException);
    EXPECT_THROW(empty.GetAttribute(out, "x"), CXmlException);
    EXPECT_THROW(empty.GetAttributeInt("x"), CXmlException);
    EXPECT_THROW(empty.GetFirstChild(other), CXmlException);
    EXPECT_THROW(empty.GetNextSibling(other), CXmlException);
    EXPECT_THROW(empty.FindChild("x", other), CXmlException);
    EXPECT_THROW(empty.FindChildByMap("x", other), CXmlException);
    // Here the start node is the second argument. The node other is null as well, since the calls
    // above threw before they could set it.
    EXPECT_THROW(other.FindNextSibling("x", empty), CXmlException);
}

TEST(XmlReaderTest, UnreadableDocuments) {
    CXmlTempDir dir("xmlr");
    CXmlDoc doc;
    EXPECT_FALSE(doc.Load(dir.File("missing.xml")));
    EXPECT_FALSE(doc.GetLastError().empty());
    dir.Write("bad.xml", std::string(kDecl) + "<vfsmml><a></vfsmml>");
    EXPECT_FALSE(doc.Load(dir.File("bad.xml")));
    // A syntax error has to say where it is, so the message must mention a line.
    EXPECT_NE(doc.GetLastError().find("line"), std::string::npos) << doc.GetLastError();
    CXmlNode root;
    // After a failed load the document answers false like an ordinary failed search and does not
    // throw.
    EXPECT_FALSE(doc.FindChild("vfsmml", root)); // nothing loaded
    EXPECT_TRUE(root.IsNull());
    EXPECT_FALSE(doc.LoadFromMemory(""));
    // XML 1.0 does not allow the control character 1, not even inside a text.
    EXPECT_FALSE(doc.LoadFromMemory("<a>\x01</a>"));
}

// Document and root are destroyed at the end of the inner block, so the remaining node has to hold
// on to what its text needs.
TEST(XmlReaderTest, NodesKeepTheirDocumentAlive) {
    CXmlNode name;
    {
        CXmlDoc doc;
        CXmlNode root = LoadRoot(doc, "<vfsmml><Name>kept</Name></vfsmml>");
        root.FindChild("Name", name);
    }
    EXPECT_EQ(TextOf(name), "kept");
}

// The DOCTYPE carries the same name as the root element and comes before it. A search that stopped
// there would return a node without the child Name.
TEST(XmlReaderTest, DoctypeIsNoChildOfTheDocument) {
    CXmlDoc doc;
    CXmlNode root =
        LoadRoot(doc, "<!DOCTYPE vfsmml [<!ELEMENT vfsmml ANY>]>\r\n<vfsmml><Name>n</Name></vfsmml>");
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(root.GetChildText("Name"), "n");
}

// What the writer wrote comes back byte for byte, except the five bytes windows-1250 leaves
// undefined, which the writer writes as "?".
TEST(XmlRoundTripTest, EightBitBytesSurvive) {
    std::string all;
    std::string defined;
    // Starts at 0x20 because XML 1.0 forbids most of the control characters below it.
    for (int c = 0x20; c <= 0xFF; ++c) {
        all += static_cast<char>(c);
        defined += c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98 ? '?' : static_cast<char>(c);
    }
    CXmlTempDir dir("xmlrt");
    {
        CXMLWriter writer;
        ASSERT_TRUE(writer.Open(dir.File("rt.xml")));
        writer.WriteLine(kDecl + std::string()); // already ends with CR LF: gives one empty line more
        writer.StartElement("vfsmml");
        // A parser turns literal line breaks and tabs in an attribute into blanks. They come back
        // unchanged below, so the writer has to write them as character references.
        writer.AddAttribute("breaks", "a\r\nb\tc\nd");
        writer.Element("Plain", "no undefined byte");
        // This check must stay ahead of the first write of all, which contains the undefined bytes
        // and sets the flag.
        EXPECT_FALSE(writer.ReplacedUndefinedBytes());
        writer.AddAttribute("all", all);
        writer.Element("Text", all);
        writer.ElementCData("CData", all);
        // "]]>" ends a CDATA section and cannot stand inside one. The text must still come back
        // whole from a single GetChildText, which returns just the first text or section.
        writer.ElementCData("Tricky", "x]]>y<&>");
        writer.Element("Lines", "one\r\ntwo");
        EXPECT_TRUE(writer.ReplacedUndefinedBytes());
        // The file has to be closed before the document below loads it.
        ASSERT_TRUE(writer.Close());
    }
    CXmlDoc doc;
    ASSERT_TRUE(doc.Load(dir.File("rt.xml"))) << doc.GetLastError();
    CXmlNode root;
    ASSERT_TRUE(doc.FindChild("vfsmml", root));
    std::string text;
    root.GetAttribute(text, "breaks");
    EXPECT_EQ(text, "a\r\nb\tc\nd");
    EXPECT_EQ(root.GetChildText("Text"), defined);
    EXPECT_EQ(root.GetChildText("CData"), defined);
    EXPECT_EQ(root.GetChildText("Tricky"), "x]]>y<&>");
    // A line break of a text comes back as an XML parser gives CR CR LF; the readers restore it.
    std::string lines = root.GetChildText("Lines");
    // The parser makes one LF of the single CR and another of the CR LF, so three bytes arrive as
    // two.
    EXPECT_EQ(lines, "one\n\ntwo");
    // Works in place and turns the pair of LF back into CR LF.
    RestoreLineEnds(lines);
    EXPECT_EQ(lines, "one\r\ntwo");
}

// The text in another encoding, by the C library's conversion.
std::string Encoded(const std::string& utf8, const char* encoding) {
    iconv_t convert = iconv_open(encoding, "UTF-8");
    // An encoding the C library does not know gives an empty string, which the caller's ASSERT
    // reports before anything is loaded.
    if (convert == reinterpret_cast<iconv_t>(-1))
        return {};
    // Four output bytes for each input byte, and 16 more for a prefix such as a byte order mark.
    std::string out(utf8.size() * 4 + 16, '\0');
    // iconv takes a pointer to non-const characters but does not change the input.
    char* src = const_cast<char*>(utf8.data());
    std::size_t srcLeft = utf8.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const bool ok = iconv(convert, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    iconv_close(convert);
    // dstLeft counts the unused bytes at the end. Five letters give a buffer of 36; as UTF-16 with
    // a byte order mark they use 12, leave 24, and the string shrinks to 12.
    out.resize(out.size() - dstLeft);
    // Output from a conversion that stopped halfway is dropped.
    return ok ? out : std::string();
}

// Whatever a file declares, its texts come in the model's windows-1250; only what that lacks is "?".
TEST(XmlReaderTest, TextsArriveInWindows1250WhateverTheFileDeclares) {
    // s caron, s acute, z acute, a ogonek, l caron: where windows-1250 and iso-8859-2 differ.
    const std::string letters = "\xC5\xA1\xC5\x9B\xC5\xBA\xC4\x85\xC4\xBE";
    const std::string letters1250 = "\x9A\x9C\x9F\xB9\xBE";
    std::string many;
    std::string many1250;
    for (int i = 0; i < 200; ++i) {
        many += letters + "\xE4\xB8\xAD"; // and a CJK character
        // The CJK character takes three bytes in UTF-8 but must become one "?", so a round of 13
        // bytes gives 6.
        many1250 += letters1250 + "?";
    }
    // The inputs are kept in UTF-8 and the expected results in windows-1250. Both an attribute and
    // a text are checked, as they are read through different calls.
    const struct {
        const char* encoding; // empty: no declaration
        std::string attribute;
        std::string text;
        std::string attribute1250;
        std::string text1250;
    } cases[] = {
        {"UTF-8", "\xC5\xA0", letters + "\xE2\x82\xAC", "\x8A", letters1250 + "\x80"},
        {"", "\xC5\xA0", letters, "\x8A", letters1250},
        {"UTF-16", "\xC5\xBD", letters, "\x8E", letters1250},
        {"ISO-8859-1", "\xC3\xA9", "\xC3\xB1", "\xE9", "?"}, // e acute is in windows-1250, n tilde not
        {"windows-1250", "\xC5\xA0", letters, "\x8A", letters1250},
        // More bytes per character in the file than in the result, and the other way round.
        {"GB18030", letters, many, letters1250, many1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string declaration =
            *c.encoding != 0 ? "<?xml version=\"1.0\" encoding=\"" + std::string(c.encoding) + "\"?>" : "";
        const std::string utf8 = declaration + "<v n=\"" + c.attribute + "\">" + c.text + "</v>";
        // The declaration is converted along with the content, as a real UTF-16 file would have
        // it. Without a declaration the bytes stay UTF-8, the default of XML.
        const std::string bytes = *c.encoding != 0 ? Encoded(utf8, c.encoding) : utf8;
        ASSERT_FALSE(bytes.empty());
        CXmlDoc doc;
        ASSERT_TRUE(doc.LoadFromMemory(bytes)) << doc.GetLastError();
        CXmlNode root;
        ASSERT_TRUE(doc.FindChild("v", root));
        std::string attribute;
        root.GetAttribute(attribute, "n");
        EXPECT_EQ(attribute, c.attribute1250);
        EXPECT_EQ(TextOf(root), c.text1250);
    }
}

// The older writers declared iso-8859-2 and wrote windows-1250 bytes as they were: they stay so.
TEST(XmlReaderTest, Iso8859_2FilesKeepTheirBytes) {
    // Includes the five bytes undefined in windows-1250, which must also come back unchanged here
    // and not as "?".
    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c)
        high += static_cast<char>(c);
    // Three spellings of one encoding, which must be recognised alike.
    for (const char* declared : {"iso-8859-2", "ISO_8859-2", "latin2"}) {
        SCOPED_TRACE(declared);
        CXmlDoc doc;
        ASSERT_TRUE(doc.LoadFromMemory("<?xml version=\"1.0\" encoding=\"" + std::string(declared) +
                                       "\"?><v n=\"" + high + "\">" + high + "</v>"))
            << doc.GetLastError();
        CXmlNode root;
        ASSERT_TRUE(doc.FindChild("v", root));
        std::string attribute;
        root.GetAttribute(attribute, "n");
        EXPECT_EQ(attribute, high);
        EXPECT_EQ(TextOf(root), high);
    }
}

// A file of 7-bit bytes reads the same whether or not its declaration is honoured, and a character
// reference still follows the declared encoding's rule (iso-8859-2 files come back in iso-8859-2).
TEST(XmlReaderTest, SevenBitFilesKeepTheRuleOfTheirDeclaration) {
    const struct {
        std::string declaration;
        // A byte above 0x7F here makes the file no longer pure 7-bit while the element stays the
        // same, so both kinds of file are held to one result.
        std::string tail; // after the element
        std::string text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>", "", "\xB9 \xA9"},
        {"<?xml version='1.0' encoding='Latin2' ?>", "", "\xB9 \xA9"},
        {"<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>", "<!-- \xB9 -->", "\xB9 \xA9"},
        {"<?xml version=\"1.0\" encoding=\"windows-1250\"?>", "", "\x9A \x8A"},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "", "\x9A \x8A"},
        {"<?xml version=\"1.0\"?>", "", "\x9A \x8A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration + c.tail);
        CXmlDoc doc;
        // The references name s caron and, as 352 = 0x160, S caron. These are 0xB9 and 0xA9 in
        // iso-8859-2 but 0x9A and 0x8A in windows-1250, so the bytes show which rule was applied.
        ASSERT_TRUE(doc.LoadFromMemory(c.declaration + "<v>&#x161; &#352;</v>" + c.tail)) << doc.GetLastError();
        CXmlNode root;
        ASSERT_TRUE(doc.FindChild("v", root));
        EXPECT_EQ(TextOf(root), c.text);
    }
}

// Watches a directory for any opening or reading of its files.
class CAccessWatch {
public:
    explicit CAccessWatch(const std::string& dir) {
        // Non-blocking, so that Touched can read until nothing is left and does not wait for a
        // further event.
        m_fd = inotify_init1(IN_NONBLOCK);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, dir.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~CAccessWatch() {
        if (m_fd >= 0)
            close(m_fd);
    }
    // Has to be checked first: without a descriptor Touched returns an empty list, which would
    // look like a directory left alone.
    bool Works() const { return m_fd >= 0; }
    // Reading removes the events, so a second call reports just what happened since the first.
    std::vector<std::string> Touched() const {
        std::vector<std::string> names;
        // Aligned for inotify_event, because the records are read in place through a cast pointer.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ssize_t n = read(m_fd, buffer, sizeof buffer);
            // Ends the loop when the queue is empty, which a non-blocking read reports as -1.
            if (n <= 0)
                break;
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                // The name is missing when the event concerns the watched directory itself.
                names.push_back(event->len > 0 ? event->name : "(directory)");
                // Records vary in length: a fixed header is followed by len bytes for the name and
                // its padding.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int m_fd = -1;
};

TEST(XmlReaderTest, ExternalEntitiesAndDtdsAreNeverRead) {
    CXmlTempDir dir("xmlxxe");
    // The referenced files get a directory of their own. The main document lies one level up, so
    // opening it raises no event in the watched directory.
    std::filesystem::create_directories(dir.Path() / "secret");
    std::string secretDir = (dir.Path() / "secret").string();
    dir.Write("secret/passwd", "SECRET-CONTENT");
    dir.Write("secret/vfsmml.dtd", "<!ENTITY leak \"DTD-CONTENT\">");
    dir.Write("secret/params.ent", "<!ENTITY leak2 \"PARAM-CONTENT\">");
    // Refers to outside content in five ways: an external DTD, a relative path, an absolute file
    // URL, a network address and a parameter entity that is expanded at once.
    dir.Write("evil.xml", std::string(kDecl) +
                              "<!DOCTYPE vfsmml SYSTEM \"secret/vfsmml.dtd\" [\r\n"
                              "<!ENTITY ext SYSTEM \"secret/passwd\">\r\n"
                              "<!ENTITY abs SYSTEM \"file://" +
                              secretDir +
                              "/passwd\">\r\n"
                              "<!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">\r\n"
                              "<!ENTITY % p SYSTEM \"secret/params.ent\">\r\n"
                              "%p;\r\n"
                              "]>\r\n"
                              "<vfsmml><Name>&ext;</Name><Abs>a&abs;</Abs><Net>&net;</Net>"
                              "<Attr v=\"x\"/></vfsmml>\r\n");
    // Created after the files are written, since writing opens them and would be recorded too.
    CAccessWatch watch(secretDir);
    ASSERT_TRUE(watch.Works());
    CXmlDoc doc;
    // References left unresolved must not make the load fail.
    ASSERT_TRUE(doc.Load(dir.File("evil.xml"))) << doc.GetLastError();
    std::vector<std::string> touched = watch.Touched();
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(touched.empty()) << touched.front();
    CXmlNode root;
    ASSERT_TRUE(doc.FindChild("vfsmml", root));
    EXPECT_EQ(root.GetChildText("Name"), "");
    // The text before the reference is kept, and nothing is put in place of the reference.
    EXPECT_EQ(root.GetChildText("Abs"), "a");
    EXPECT_EQ(root.GetChildText("Net"), "");
    CXmlNode name;
    root.FindChild("Name", name);
    CXmlNode ref;
    ASSERT_TRUE(name.GetFirstChild(ref));
    EXPECT_EQ(NameOf(ref), "ext"); // an entity reference, never its content
    // The reference has no child nodes through which the content could be reached.
    EXPECT_FALSE(ref.GetFirstChild(ref));
    // Asks again because a parser could fetch the content later, when the texts and nodes above
    // are read.
    EXPECT_TRUE(watch.Touched().empty()) << "touched while navigating";
}

} // namespace
