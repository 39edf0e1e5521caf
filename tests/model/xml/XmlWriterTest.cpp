/*
 * Checks the exact text that the XML writer gives for a sequence of calls, and how a "x;y" text is
 * parsed into a point. Most tests open a writer on a memory file inside an inner block, issue
 * calls, and compare the bytes after the block, because the writer's destructor ends the open
 * elements and completes the output. The disk tests use a temporary directory with an earlier
 * "old" file to show when the target is replaced and when it is left alone. Return values are
 * checked along the way: 1 means a call was accepted, 0 that it was refused.
 */
#include "model/NumericLocale.h"
#include "model/XmlTestFiles.h"

#include "model/xml/XMLWriter.h"
#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies the file's bytes into a string, so that a failed comparison prints readable text and
// embedded zero bytes would still count.
std::string Bytes(const CMemFile& file) {
    return std::string(file.Data().begin(), file.Data().end());
}

TEST(XmlWriterTest, ExampleGivesFiveLines) {
    CMemFile file;
    {
        CXMLWriter writer;
        ASSERT_TRUE(writer.Open(file));
        // Each open element indents what is inside it by four spaces, so Type, two levels deep,
        // starts after eight.
        EXPECT_EQ(writer.StartElement("vfsmml"), 1);
        EXPECT_EQ(writer.StartElement("VFSM"), 1);
        EXPECT_EQ(writer.AddAttribute("type", "vfsm"), 1);
        EXPECT_EQ(writer.Element("Type", "x"), 1);
        EXPECT_EQ(writer.EndElement(), 1);
        EXPECT_EQ(writer.EndElement(), 1);
        EXPECT_EQ(writer.EndElement(), 0); // nothing open
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_EQ(Bytes(file), "<vfsmml>\r\n"
                           "    <VFSM type=\"vfsm\">\r\n"
                           "        <Type>x</Type>\r\n"
                           "    </VFSM>\r\n"
                           "</vfsmml>\r\n");
}

TEST(XmlWriterTest, EmptyElementsAndAttributesOnlyInAnOpenTag) {
    CMemFile file;
    {
        CXMLWriter writer;
        writer.Open(file);
        EXPECT_EQ(writer.AddAttribute("a", "1"), 0); // no tag open
        // A start tag stays open until content arrives. EndElement straight after StartElement can
        // therefore shorten it to <Name/>, while Element with an empty text writes the pair
        // <Name></Name>.
        writer.StartElement("Name");
        writer.EndElement();
        writer.Element("Name", "");
        writer.StartElement("P");
        EXPECT_EQ(writer.AddAttributeInt("n", -5), 1);
        AddPointAttribute(writer, 12, -5, "Pos");
        writer.ElementInt("I", -7);
        EXPECT_EQ(writer.AddAttribute("late", "x"), 0); // the start tag is closed
        // Doubles get six significant digits, so 1234567 becomes 1.23457e+06 and loses its last
        // digit, while 0.5 stays as it is.
        writer.ElementDouble("D", 1234567.0);
        writer.ElementDouble("E", 0.5);
        writer.ElementBool("B", 5);
        writer.ElementBool("F", 0);
        writer.WriteLineInt(42);
        // An empty line still gets the indentation of its level, four spaces here. The comment
        // after it starts at the margin although P is open.
        writer.WriteLine("");
        writer.Comment("note");
        // The destructor closes what is open.
    }
    EXPECT_EQ(Bytes(file), "<Name/>\r\n"
                           "<Name></Name>\r\n"
                           "<P n=\"-5\" Pos=\"12;-5\">\r\n"
                           "    <I>-7</I>\r\n"
                           "    <D>1.23457e+06</D>\r\n"
                           "    <E>0.5</E>\r\n"
                           "    <B>TRUE</B>\r\n"
                           "    <F>FALSE</F>\r\n"
                           "    42\r\n"
                           "    \r\n"
                           "<!-- note -->\r\n"
                           "</P>\r\n");
}

TEST(XmlWriterTest, EscapesOnceInTextsAndAttributes) {
    // EscapeText hands its input back unchanged. The escaping happens when the text is written, so
    // a caller that passes a text through both, as the T element below does, doesn't get &amp;lt;
    // for <.
    EXPECT_EQ(CXMLWriter::EscapeText("a<b>&\"c"), "a<b>&\"c");
    CMemFile file;
    {
        CXMLWriter writer;
        writer.Open(file);
        writer.StartElement("E");
        // Tab, CR and LF become character references because an XML parser would turn raw ones in
        // an attribute into spaces. The apostrophe stays, since the value stands in double quotes.
        writer.AddAttribute("v", "<&>\"\t\r\n'");
        writer.Element("T", CXMLWriter::EscapeText("a<b>&\"c'"));
        // Only the line feed is replaced, whatever precedes it, so an input of CR LF comes out as
        // CR CR LF.
        writer.Element("L", "1\n2\r\n3");
        writer.ElementCData("C", "<&>");
        // The sequence ]]> would end a CDATA section early, so a text that contains it is written
        // as escaped text without a section. WriteCData chooses in the same way.
        writer.ElementCData("X", "a]]>b");
        writer.WriteCData("<y>");
        writer.WriteCData("]]>");
        writer.WriteLine("<raw & line>");
        writer.Comment("<raw>");
        // Every line feed of a text becomes CR LF, wherever the text goes.
        writer.ElementCData("M", "a\nb");
        writer.WriteCData("c\r\nd");
        writer.WriteCData("e\n]]>");
        writer.WriteLine("f\ng");
        writer.Comment("h\ni");
    }
    EXPECT_EQ(Bytes(file), "<E v=\"&lt;&amp;&gt;&quot;&#9;&#13;&#10;'\">\r\n"
                           "    <T>a&lt;b&gt;&amp;&quot;c'</T>\r\n"
                           "    <L>1\r\n2\r\r\n3</L>\r\n"
                           "    <C><![CDATA[<&>]]></C>\r\n"
                           "    <X>a]]&gt;b</X>\r\n"
                           "    <![CDATA[<y>]]>\r\n"
                           "    ]]&gt;\r\n"
                           "    <raw & line>\r\n"
                           "<!-- <raw> -->\r\n"
                           "    <M><![CDATA[a\r\nb]]></M>\r\n"
                           "    <![CDATA[c\r\r\nd]]>\r\n"
                           "    e\r\n]]&gt;\r\n"
                           "    f\r\ng\r\n"
                           "<!-- h\r\ni -->\r\n"
                           "</E>\r\n");
}

TEST(XmlWriterTest, DocumentFrameOnDisk) {
    CXmlTempDir dir("xmlw");
    dir.Write("m.xml", "old");
    {
        CXMLWriter writer;
        ASSERT_TRUE(writer.Open(dir.File("m.xml")));
        writer.WriteLine("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>");
        writer.WriteLine("<?xml-stylesheet href=\"vfsmml.xsl\" type=\"text/xsl\"?>");
        writer.StartElement("vfsmml");
        // VFSM gets an attribute but no content, so the destructor ends it as <VFSM type="unit"/>,
        // and then closes vfsmml on a line of its own.
        writer.StartElement("VFSM");
        writer.AddAttribute("type", "unit");
        EXPECT_EQ(dir.Read("m.xml"), "old"); // replaced only when complete
    }
    EXPECT_EQ(dir.Read("m.xml"), "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n"
                                 "<?xml-stylesheet href=\"vfsmml.xsl\" type=\"text/xsl\"?>\r\n"
                                 "<vfsmml>\r\n"
                                 "    <VFSM type=\"unit\"/>\r\n"
                                 "</vfsmml>\r\n");
}

TEST(XmlWriterTest, NumbersIgnoreTheLocale) {
    // With a German numeric locale the C library formats 2.5 as "2,5". The writer has to give a
    // point regardless, or the file would depend on the user's settings.
    CGermanNumericLocale german;
    SKIP_WITHOUT_GERMAN_LOCALE(german);
    CMemFile file;
    {
        CXMLWriter writer;
        writer.Open(file);
        writer.ElementDouble("D", 2.5);
    }
    EXPECT_EQ(Bytes(file), "<D>2.5</D>\r\n");
}

TEST(XmlWriterTest, FailuresAreReported) {
    CXmlTempDir dir("xmlwfail");
    CXMLWriter noFile;
    // The directory "missing" doesn't exist, so opening fails. The writer then stays usable as an
    // object but refuses elements, and Close reports failure too.
    EXPECT_FALSE(noFile.Open(dir.File("missing/m.xml")));
    EXPECT_EQ(noFile.StartElement("a"), 0);
    EXPECT_FALSE(noFile.Close());

    dir.Write("m.xml", "old");
    {
        CXMLWriter writer;
        ASSERT_TRUE(writer.Open(dir.File("m.xml")));
        // The setting belongs to the class, not to one file, so it has to be reset to -1 at the
        // end of the block or it would reach later tests.
        CSafeFile::InjectWriteFailureAfter(20);
        EXPECT_EQ(writer.StartElement("vfsmml"), 1);
        // The bytes go to the file a piece at a time: the call that hands over the first piece
        // reports the failure, and every call after it.
        int calls = 0;
        // A line takes 37 bytes: 4 of indentation, 13 of tags, 18 of text and CR LF. The first 64
        // KB are thus full after about 1770 calls, well under the bound of 5000. The limit of
        // 100000 ends the loop if no failure is ever reported.
        while (writer.Element("Name", "a long enough text") == 1 && calls < 100000)
            ++calls;
        EXPECT_GT(calls, 0);
        EXPECT_LT(calls, 5000); // within the first piece of 64 KB
        EXPECT_FALSE(writer.IsOk());
        EXPECT_EQ(writer.Element("Name", "more"), 0);
        EXPECT_FALSE(writer.Close());
        CSafeFile::InjectWriteFailureAfter(-1);
    }
    EXPECT_EQ(dir.Read("m.xml"), "old");
}

TEST(ParsePointTextTest, Cases) {
    struct Case {
        const char* text;
        BOOL ok;
        int x, y;
    };
    // A semicolon is required, but the numbers around it are read leniently: leading blanks and a
    // sign are accepted, reading stops at the first other character, no digits give 0, and values
    // out of range are clamped to the limits of int. In "1;2;3" the second number ends at the next
    // semicolon.
    const Case cases[] = {
        {"10;20", TRUE, 10, 20},   {"10", FALSE, 0, 0},
        {"x;y", TRUE, 0, 0},       {"", FALSE, 0, 0},
        {" -3;+4px", TRUE, -3, 4}, {"1;2;3", TRUE, 1, 2},
        {";", TRUE, 0, 0},         {"99999999999;-99999999999", TRUE, 2147483647, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // The start value (-1, -1) occurs in no expected result, so it shows that a refused text
        // leaves the point untouched.
        CPoint p(-1, -1);
        EXPECT_EQ(ParsePointText(c.text, &p), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(p, CPoint(c.x, c.y)) << c.text;
        } else {
            EXPECT_EQ(p, CPoint(-1, -1)) << c.text;
        }
    }
}

} // namespace
