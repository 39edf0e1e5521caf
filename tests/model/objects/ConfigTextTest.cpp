/*
 * Runs the helpers that write one configuration line against a single object and compares both the
 * emitted text and the messages left behind. The first test is driven by a table: a row holds a
 * lambda that calls one writer, the expected line and the expected message, and one loop runs the
 * rows against the shared object. Two further tests call the check and the section writers
 * directly. The message list belongs to the fixture and collects across calls, so a test has to
 * empty it, or know that it is empty, before it counts messages.
 */
#include "model/ObjectFixture.h"

#include "model/objects/ConfigText.h"

#include <functional>
#include <vector>

namespace {

class ConfigTextTest : public ObjectFixture {
protected:
    CGenericElement* m_object = nullptr;
    void SetUp() override { m_object = AddObject(5, "Start"); }
};

// The writer is called with a fresh output and the object named "Start". When the severity is 0
// the message text is never read, which is why those rows can leave it null.
struct LineCase {
    const char* what;
    std::function<void(CTextOutput&, const CGenericElement&)> write;
    const char* line;
    WORD severity; // 0: no message
    const char* message;
};

TEST_F(ConfigTextTest, LinesAndTheirChecks) {
    // The last argument differs by writer. For texts and indexes 0 makes an unset value an error
    // and 1 a warning, while for floats it is the default value, so 2.5 written against 2.5 still
    // produces its line but warns. Index 65535 means no index: the plain writer leaves the value
    // blank and the OrZero variant writes 0.
    const LineCase cases[] = {
        {"text", [](CTextOutput& o, const CGenericElement& e) { WriteConfigText(o, "Unit", 5, "V", e, 0); },
         "  Unit = \"V\"\r\n", 0, nullptr},
        {"empty required text",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigText(o, "Unit", 5, "", e, 0); },
         "  Unit = \"\"\r\n", PRJMSG_ERROR, "ERROR Object Start: Property \"Unit\" NOT SET"},
        {"empty recommended text",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigText(o, "Unit", 5, "", e, 1); },
         "  Unit = \"\"\r\n", PRJMSG_WARNING, "WARNING Object Start: Property \"Unit\" NOT SET"},
        {"empty optional text",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigOptionalText(o, "Unit", 5, "", e); },
         "  Unit = \"\"\r\n", PRJMSG_WARNING, "WARNING Object Start: Property \"Unit\" has default value"},
        {"number", [](CTextOutput& o, const CGenericElement& e) { WriteConfigNumber(o, "Cat", 7, 65535, e); },
         "  Cat = 65535\r\n", 0, nullptr},
        {"number 0", [](CTextOutput& o, const CGenericElement& e) { WriteConfigNumber(o, "Cat", 7, 0, e); },
         "  Cat = 0\r\n", PRJMSG_WARNING, "WARNING Object Start: Property \"Cat\" has default value"},
        {"float 1.5",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigFloat(o, "Lo", 8, 1.5F, e, 0); },
         "  Lo = 1.5\r\n", 0, nullptr},
        {"float 3.0",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigFloat(o, "Lo", 8, 3.0F, e, 0); },
         "  Lo = 3\r\n", 0, nullptr},
        {"float small",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigFloat(o, "Lo", 8, 1e-5F, e, 0); },
         "  Lo = 1e-05\r\n", 0, nullptr},
        {"float default",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigFloat(o, "Lo", 8, 2.5F, e, 2.5F); },
         "  Lo = 2.5\r\n", PRJMSG_WARNING, "WARNING Object Start: Property \"Lo\" has default value"},
        {"index", [](CTextOutput& o, const CGenericElement& e) { WriteConfigIndex(o, "Val", 9, 3, e, 0); },
         "  Val = 3\r\n", 0, nullptr},
        {"index none",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigIndex(o, "Val", 9, 65535, e, 0); },
         "  Val = \r\n", PRJMSG_ERROR, "ERROR Object Start: Property \"Val\" NOT SET"},
        {"index none or zero",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigIndexOrZero(o, "Val", 9, 65535, e, 1); },
         "  Val = 0\r\n", PRJMSG_WARNING, "WARNING Object Start: Property \"Val\" NOT SET"},
        {"quote in a text",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigText(o, "Unit", 5, "a\"b", e, 0); },
         "  Unit = \"\"\r\n", PRJMSG_ERROR,
         "ERROR Object Start: Property \"Unit\" holds a quotation mark or a line break and is written empty"},
        {"line break in a single-line text",
         [](CTextOutput& o, const CGenericElement& e) { WriteConfigOptionalText(o, "Unit", 5, "a\r\nb", e); },
         "  Unit = \"\"\r\n", PRJMSG_ERROR,
         "ERROR Object Start: Property \"Unit\" holds a quotation mark or a line break and is written empty"},
        {"line break in a multi-line text",
         [](CTextOutput& o, const CGenericElement& e) {
             // The final TRUE permits line breaks. The bare \n held in the text comes out as \r\n,
             // and no message is raised.
             WriteConfigQuotedLine(o, "Text", 108, "a\nb", e, TRUE);
         },
         "  Text = \"a\r\nb\"\r\n", 0, nullptr},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one message list. Without this reset the count of 1 below would include
        // messages from earlier rows.
        Messages().RemoveAll();
        EXPECT_EQ(ConfigText([&](CTextOutput& out) { c.write(out, *m_object); }), c.line);
        if (c.severity == 0) {
            EXPECT_EQ(Messages().GetSize(), 0);
            continue;
        }
        // Has to stop the test on a wrong count, since the next line dereferences the first entry.
        ASSERT_EQ(Messages().GetSize(), 1);
        const CPrjMessage& message = *Messages().GetAt(0);
        EXPECT_EQ(message.m_nSeverity, c.severity);
        EXPECT_EQ(message.m_strText, c.message);
        EXPECT_EQ(message.m_object, m_object->GetRef());
    }
}

TEST_F(ConfigTextTest, APercentInANameStaysAPercent) {
    // Both the object name and the property name contain printf conversions. They must reach the
    // message unchanged, so neither may end up inside a format string. The id 3 travels
    // separately, in the property field of the message.
    m_object->SetName("100%s");
    CheckConfigText("Key%d", 3, "", *m_object, 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ERROR Object 100%s: Property \"Key%d\" NOT SET"});
    EXPECT_EQ(Messages().GetAt(0)->m_nProperty, 3U);
}

TEST_F(ConfigTextTest, HeadLinesOfTheTypeSections) {
    AddObject(12, "Out");
    AddObject(0, "Free");
    // The sections follow the type number, 0, 5 and 12, although the objects were added in the
    // order 5, 12, 0. Types without objects leave no heading.
    const std::string text = ConfigText([&](CTextOutput& out) { EXPECT_EQ(m_table.WriteConfig(out), 18); });
    EXPECT_EQ(text, "\r\n//Configuration for NoType object(s)\r\nNOTYPE Name = \"Free\"\r\n"
                    "\r\n//Configuration for Di object(s)\r\nDI Name = \"Start\"\r\n"
                    "\r\n//Configuration for OFun object(s)\r\nOFUN Name = \"Out\"\r\n");
    EXPECT_EQ(Messages().GetSize(), 0);

    // A quotation mark would end the quoted name early, so the name is written empty and reported.
    // The list was just found empty, so the single message comes from this call.
    m_object->SetName("Sta\"rt");
    const std::string quoted = ConfigText([&](CTextOutput& out) { m_object->WriteConfig(out); });
    EXPECT_EQ(quoted, "DI Name = \"\"\r\n");
    EXPECT_EQ(Messages().GetSize(), 1);
}

} // namespace
