/*
 * Exercises the behaviour shared by project objects: archive record, XML, references, property
 * grid, input checks and the name dialog. Elements that need an owner, a slot or other names to
 * clash with come from AddObject; the others are plain locals. Reading XML properties takes two
 * steps, as CollectXmlProperties gathers name and value pairs from a node and static getters then
 * look them up. Edits go through a grid filled from the element, are validated and then applied or
 * read back, while the fixture records messages, view updates and dialog runs.
 */
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/ObjectFixture.h"

#include "model/services/PropCtrl.h"
#include "model/support/PrjFileVersion.h"

#include <vector>

namespace {

class GenericElementTest : public ObjectFixture {};

// --- archive record ---

struct RecordCase {
    BYTE minor;
    // Tells whether the record of this version contains description and link after the name.
    bool withTexts;
};

TEST_F(GenericElementTest, RecordHoldsDescriptionAndLinkFromVersion13) {
    // Versions 12 and 13 sit on either side of the change in format; 4 and 15 show that it holds
    // further away from it.
    for (const RecordCase& c : std::vector<RecordCase>{{4, false}, {12, false}, {13, true}, {15, true}}) {
        SCOPED_TRACE(c.minor);
        // The scope has to cover both the store and the load, because the record itself carries no
        // version to tell the reader which fields follow.
        CPrjFileVersionScope version(0, c.minor);
        CGenericElement element("Pump");
        element.SetDescription("Main\r\npump");
        element.SetLink("doc.pdf");
        ArchiveBytes golden;
        golden.Str("Pump");
        if (c.withTexts)
            golden.Str("Main\r\npump").Str("doc.pdf");
        const auto bytes = StoreBytes([&](CArchive& ar) { element.Serialize(ar); });
        EXPECT_EQ(bytes, golden.Bytes());

        CGenericElement back;
        // An old record has no description to read, so the load must leave this text alone; from
        // version 13 on it is replaced.
        back.SetDescription("stale");
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_EQ(back.GetName(), "Pump");
        EXPECT_EQ(back.GetDescription(), c.withTexts ? "Main\r\npump" : "stale");
    }
}

TEST_F(GenericElementTest, ObjectInSlot9AtSortedPosition4IsStoredAs4AndComesBackThere) {
    // Nine objects take slots 0 to 8, so m gets slot 9, while only a1 to a4 precede it by name,
    // which makes its sorted position 4. Loading numbers the slots in stored order, so a reference
    // saved as the sorted one points at m again after the load.
    for (const char* name : {"a1", "a2", "a3", "a4", "z1", "z2", "z3", "z4", "z5"})
        AddObject(5, name);
    CGenericElement* m = AddObject(5, "m");
    EXPECT_EQ(m->GetRef(), CObjRef(5, 9));
    EXPECT_EQ(m->GetSortedRef(), CObjRef(5, 4));

    const auto bytes = StoreBytes([&](CArchive& ar) { m_table.Serialize(ar); });
    CPrjTypesDict loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetDict(5)->GetName(4), "m");
}

// --- XML ---

TEST_F(GenericElementTest, ObjectHeadWritesNameAndDescriptionOnlyWithTheirTexts) {
    struct Case {
        const char* description;
        const char* link;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "<Object>\r\n    <Name>P&amp;1</Name>\r\n    <Description/>\r\n</Object>\r\n"},
        {"", "a.pdf",
         "<Object>\r\n    <Name>P&amp;1</Name>\r\n    <Description link=\"a.pdf\"/>\r\n</Object>\r\n"},
        // The CR LF is written in text mode, as CR CR LF, which the reader turns back into CR LF.
        {"two\\nlines", "",
         "<Object>\r\n    <Name>P&amp;1</Name>\r\n    <Description>\r\n        <![CDATA[two\r\r\nlines]]>\r\n"
         "    </Description>\r\n</Object>\r\n"},
    };
    for (const Case& c : cases) {
        CGenericElement element("P&1");
        // The third case passes a backslash and an n, which have become a real line break by the
        // time the text is written.
        element.SetDescription(c.description);
        element.SetLink(c.link);
        const std::string xml = WriteXmlText([&](CXMLWriter& w) {
            element.WriteXmlObjectHead(w);
            element.WriteXmlObjectEnd(w);
        });
        EXPECT_EQ(xml, c.expected);
        CGenericElement back("y");
        // The same output is read back, which also shows that the line breaks and indentation
        // around the CDATA section do not end up in the description.
        CXmlNode root = ParseRoot(xml);
        back.ReadXmlDescription(root);
        EXPECT_EQ(back.GetLink(), c.link);
        EXPECT_EQ(back.GetDescription(), *c.description != 0 ? "two\r\nlines" : "");
    }
}

TEST_F(GenericElementTest, PropertyBlocksAndTheirReadBack) {
    const std::string xml = WriteXmlText([](CXMLWriter& w) {
        w.StartElement("Object");
        CGenericElement::WriteXmlTextProperty(w, "Text", "a<b");
        CGenericElement::WriteXmlIntProperty(w, "Count", -12);
        CGenericElement::WriteXmlFloatProperty(w, "Low", 2.5);
        CGenericElement::WriteXmlFloatProperty(w, "Fine", 0.1234567F);
        CGenericElement::WriteXmlBoolProperty(w, "On", TRUE);
        w.EndElement();
    });
    EXPECT_NE(xml.find("    <Property>\r\n        <Name>Text</Name>\r\n        <Value>a&lt;b</Value>\r\n"
                       "    </Property>\r\n"),
              std::string::npos);
    EXPECT_NE(xml.find("<Value>2.5</Value>"), std::string::npos);
    // Six digits would read back as another float.
    EXPECT_NE(xml.find("<Value>0.1234567</Value>"), std::string::npos);
    EXPECT_NE(xml.find("<Value>TRUE</Value>"), std::string::npos);

    CXmlNode root = ParseRoot(xml);
    // The getters are static and search what this call collected, not the node, so it has to come
    // before them.
    CGenericElement::CollectXmlProperties(root);
    std::string text;
    int count = 0;
    float low = 0;
    float fine = 0;
    BYTE on = 0;
    EXPECT_TRUE(CGenericElement::GetXmlTextProperty("Text", text));
    EXPECT_EQ(text, "a<b");
    EXPECT_TRUE(CGenericElement::GetXmlIntProperty("Count", &count));
    EXPECT_EQ(count, -12);
    EXPECT_TRUE(CGenericElement::GetXmlFloatProperty("Low", &low));
    EXPECT_EQ(low, 2.5F);
    EXPECT_TRUE(CGenericElement::GetXmlFloatProperty("Fine", &fine));
    EXPECT_EQ(fine, 0.1234567F);
    EXPECT_TRUE(CGenericElement::GetXmlBoolProperty("On", &on));
    EXPECT_EQ(on, 1);
    // A missing number leaves the caller's variable as it was, here 77, so a default can be set
    // beforehand. The text getter differs: it empties its string.
    count = 77;
    EXPECT_FALSE(CGenericElement::GetXmlIntProperty("Missing", &count));
    EXPECT_EQ(count, 77);
    EXPECT_FALSE(CGenericElement::GetXmlTextProperty("Missing", text));
    EXPECT_EQ(text, "");
}

TEST_F(GenericElementTest, PropertiesAreTakenByPositionAndTheLastOfANameWins) {
    // The first child is taken as the key and the second as the value, whatever their tags, so the
    // swapped pair yields v with value n. The enclosing tag does not matter either: Other supplies
    // a second k, which replaces 1 with 2. The leading Name has no children and adds nothing.
    CXmlNode root = ParseRoot("<Object><Name>x</Name>"
                              "<Property><Value>v</Value><Name>n</Name></Property>"
                              "<Property><Name>k</Name><Value>1</Value></Property>"
                              "<Other><Name>k</Name><Value>2</Value></Other>"
                              "</Object>");
    CGenericElement::CollectXmlProperties(root);
    const std::map<std::string, std::string> expected = {{"v", "n"}, {"k", "2"}};
    EXPECT_EQ(CGenericElement::XmlProperties(), expected);
}

TEST_F(GenericElementTest, XmlGettersReadAsTheCLibraryDoes) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        BYTE asBool;
    };
    // Numbers are read as far as they make sense: "  -42x" gives -42, and "1.5e2" gives 1 as an
    // integer but 150 as a float. Text without a number gives 0. For a flag only the word true
    // counts, in any case, so "1" reads as 0.
    const Case cases[] = {
        {"TRUE", 0, 0, 1}, {"true", 0, 0, 1},       {"True", 0, 0, 1},    {"1", 1, 1, 0},
        {"yes", 0, 0, 0},  {"  -42x", -42, -42, 0}, {"1.5e2", 1, 150, 0}, {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CXmlNode root = ParseRoot(std::string("<Object><Property><Name>p</Name><Value>") + c.text +
                                  "</Value></Property></Object>");
        CGenericElement::CollectXmlProperties(root);
        // Starting from 9, which no case expects, reveals a getter that finds the property but
        // does not write its result.
        int i = 9;
        float f = 9;
        BYTE b = 9;
        CGenericElement::GetXmlIntProperty("p", &i);
        CGenericElement::GetXmlFloatProperty("p", &f);
        CGenericElement::GetXmlBoolProperty("p", &b);
        EXPECT_EQ(i, c.asInt);
        EXPECT_EQ(f, c.asFloat);
        EXPECT_EQ(b, c.asBool);
    }
}

TEST_F(GenericElementTest, AnXmlValueWiderThanItsFieldKeepsTheDefaultWithOneWarning) {
    // The element belongs to a dictionary because the warning must identify it by reference and by
    // name.
    CGenericElement* element = AddObject(5, "In1");
    CXmlNode root = ParseRoot("<Object><Property><Name>Addr</Name><Value>70000</Value></Property>"
                              "<Property><Name>Ok</Name><Value>65535</Value></Property></Object>");
    CGenericElement::CollectXmlProperties(root);
    WORD addr = 7;
    WORD ok = 0;
    // 70000 does not fit into 16 bits, so addr keeps its 7 and a warning is added. The last
    // argument comes back as the message's property number. 65535 is the largest value that fits
    // and adds no message.
    EXPECT_FALSE(element->GetXmlWordProperty("Addr", &addr, 212));
    EXPECT_TRUE(element->GetXmlWordProperty("Ok", &ok, 213));
    EXPECT_EQ(addr, 7);
    EXPECT_EQ(ok, 65535);
    ASSERT_EQ(Messages().GetSize(), 1);
    EXPECT_EQ(Messages().GetAt(0)->m_nSeverity, PRJMSG_WARNING);
    EXPECT_EQ(Messages().GetAt(0)->m_nProperty, 212U);
    EXPECT_EQ(Messages().GetAt(0)->m_object, element->GetRef());
    EXPECT_NE(Messages().GetAt(0)->m_strText.find("In1"), std::string::npos);
}

TEST_F(GenericElementTest, DescriptionReadBackRestoresLineEnds) {
    CGenericElement element("x");
    element.SetDescription("before");
    // XML line-end rules turn the CR CR LF of a written file into two line feeds, which is what
    // this text holds. The pair must come back as a single CR LF, not as an empty line.
    CXmlNode root =
        ParseRoot("<Object><Description link=\"l.txt\"><![CDATA[a\n\nb]]></Description></Object>");
    element.ReadXmlDescription(root);
    EXPECT_EQ(element.GetDescription(), "a\r\nb");
    EXPECT_EQ(element.GetLink(), "l.txt");

    CXmlNode bare = ParseRoot("<Object><Name>x</Name></Object>");
    element.ReadXmlDescription(bare);
    EXPECT_EQ(element.GetLink(), "l.txt"); // without the element both stay
}

// --- references ---

TEST_F(GenericElementTest, ReferencesResolveOnlyWithOwnerAndLiveSlot) {
    CGenericElement* pump = AddObject(5, "Pump");
    CGenericElement* valve = AddObject(6, "Valve");
    // An element resolves references through the dictionary that owns it. This one has no owner,
    // so its own reference is null and it cannot resolve even a valid one.
    CGenericElement loose("Loose");
    EXPECT_EQ(pump->GetRef(), CObjRef(5, 0));
    EXPECT_TRUE(loose.GetRef().IsNull());
    EXPECT_EQ(pump->ResolveRef(valve->GetRef()), valve);
    EXPECT_EQ(loose.ResolveRef(valve->GetRef()), nullptr);
    EXPECT_EQ(pump->ResolveRef(CObjRef(6, 1)), nullptr); // empty slot
    EXPECT_EQ(pump->ResolveRef(CObjRef(1, 0)), nullptr); // no dictionary
    EXPECT_EQ(pump->ResolveRef(CObjRef()), nullptr);
    // References name a type and a slot, never a name, so they survive a rename.
    pump->SetName("Pump2");
    EXPECT_EQ(pump->GetRef(), CObjRef(5, 0)); // a rename keeps the slot
}

// --- property grid ---

TEST_F(GenericElementTest, BaseRowsInOrder) {
    CGenericElement* element = AddObject(12, "Out");
    element->SetDescription("a\r\nb");
    CPropCtrl grid;
    // Filling must clear the grid first; otherwise this row would make the count six instead of
    // five.
    grid.AddProp(1, "stale", "", PROP_TEXT);
    element->FillPropertyGrid(grid);
    struct Row {
        UINT id;
        const char* name;
        const char* text;
        int type;
    };
    // A line break appears in the grid as a backslash and an n, so a CR LF in the description is
    // shown as a\nb on one line. The type is shown in upper case.
    const Row expected[] = {
        {PROPID_GROUP, "Type", "OFUN", PROP_READONLY},  {PROPID_NAME, "Name", "Out", PROP_TEXT},
        {PROPID_GROUP, "Description", "", PROP_HEADER}, {PROPID_DESCRIPTION, "Text", "a\\nb", PROP_MULTILINE},
        {PROPID_LINK, "Link", "", PROP_MULTILINE},
    };
    ASSERT_EQ(grid.Rows().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CPropInfo& row = *grid.Rows()[i];
        EXPECT_EQ(row.m_nId, expected[i].id);
        EXPECT_EQ(row.m_strName, expected[i].name);
        EXPECT_EQ(row.m_value.text, expected[i].text);
        EXPECT_EQ(row.m_nType, expected[i].type);
    }
    EXPECT_TRUE(grid.Rows()[3]->m_bIndent);

    // The way back reverses the notation: the typed backslash and n are stored as CR LF.
    grid.FindProp(PROPID_DESCRIPTION)->m_value.text = "x\\ny";
    grid.FindProp(PROPID_LINK)->m_value.text = "l";
    EXPECT_TRUE(element->ReadBackEdits(grid, nullptr));
    EXPECT_EQ(element->GetDescription(), "x\r\ny");
    EXPECT_EQ(element->GetLink(), "l");
}

TEST_F(GenericElementTest, NameChecks) {
    CGenericElement* pump = AddObject(5, "Pump");
    // Limit belongs to another type than Pump, yet it blocks the name, so names must be unique
    // across types and not only within one dictionary.
    AddObject(11, "Limit");
    struct Case {
        const char* typed;
        BOOL accepted;
        const char* trimmed;
        const char* message;
    };
    // The text is trimmed in place, also when it is refused: three blanks come back as an empty
    // string. The emptiness check therefore works on the trimmed text, and " Pump " is recognised
    // as the element's own name.
    const Case cases[] = {
        {"  Motor  ", TRUE, "Motor", nullptr},
        {"   ", FALSE, "", "Object name cannot be empty"},
        {"Limit", FALSE, "Limit", "Can't modify - object with specified name already exists!"},
        {" Pump ", TRUE, "Pump", nullptr}, // its own name is not taken
        {"limit", TRUE, "limit", nullptr}, // names are exact
    };
    CPropCtrl grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages pile up from case to case, so they are cleared before each one.
        m_ui->Clear();
        std::string text = c.typed;
        EXPECT_EQ(pump->ValidateEdit(grid, PROPID_NAME, text), c.accepted);
        EXPECT_EQ(text, c.trimmed);
        if (c.message == nullptr)
            EXPECT_TRUE(m_ui->Messages().empty());
        else
            EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{c.message});
    }
    std::string other = "";
    EXPECT_TRUE(pump->ValidateEdit(grid, 7046, other)); // other rows pass
}

TEST_F(GenericElementTest, ApplyEditRenamesAndTellsTheViews) {
    CGenericElement* pump = AddObject(5, "Pump");
    CPropCtrl grid;
    pump->FillPropertyGrid(grid);
    // Applying the name it already has succeeds but must not trigger a view update.
    EXPECT_TRUE(pump->ApplyEdit(grid, PROPID_NAME, "Pump"));
    EXPECT_TRUE(m_project.ViewUpdates().empty()); // unchanged
    // Row and argument are given the same new name. The row has to exist, since the last check
    // shows that a grid without it makes the edit fail.
    grid.FindProp(PROPID_NAME)->m_value.text = "Motor";
    EXPECT_TRUE(pump->ApplyEdit(grid, PROPID_NAME, "Motor"));
    EXPECT_EQ(pump->GetName(), "Motor");
    ASSERT_EQ(m_project.ViewUpdates().size(), 1U);
    EXPECT_EQ(m_project.ViewUpdates()[0].hint, 2);
    // The renamed element itself travels with the update as its hint object.
    EXPECT_EQ(m_project.ViewUpdates()[0].pHint, pump);
    EXPECT_EQ(Dict(5).Find("Motor"), 0); // the name index follows
    CPropCtrl empty;
    EXPECT_FALSE(pump->ApplyEdit(empty, PROPID_NAME, "x"));
}

TEST_F(GenericElementTest, FormatChecks) {
    struct Case {
        const char* text;
        const char* format;
        BOOL ok;
        const char* message;
    };
    // Format names ignore case, and an unknown format accepts any text. A pfloat is first parsed
    // and then compared with zero, so "x" and "0" give different messages. The 16-bit formats also
    // check the range: 70000 exceeds 65535 and 40000 exceeds 32767.
    const Case cases[] = {
        {"anything", "string", TRUE, nullptr},
        {"ab", "char", FALSE, "Please enter no more than one character."},
        {"a", "UCHAR", TRUE, nullptr},
        {"1.5", "float", TRUE, nullptr},
        {"x", "float", FALSE, "Invalid float value"},
        {"0", "PFLOAT", FALSE, "Must be positive float"},
        {"x", "pfloat", FALSE, "Invalid float value"},
        {"-3", "long", TRUE, nullptr},
        {"3.5", "int", FALSE, "Invalid integer value"},
        {"-1", "uint", FALSE, "Invalid unsigned integer value"},
        {"-1", "ushort", FALSE, "Invalid unsigned short value"},
        {"70000", "ushort", FALSE, "Invalid unsigned short value"},
        {"40000", "short", FALSE, "Invalid short value"},
        {"rubbish", "unknown", TRUE, nullptr},
    };
    CGenericElement element("x");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.format);
        m_ui->Clear();
        EXPECT_EQ(element.ValidateValue(c.text, c.format), c.ok);
        if (c.message == nullptr)
            EXPECT_TRUE(m_ui->Messages().empty());
        else
            EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(GenericElementTest, RowReadersReportTheFailedRow) {
    CPropCtrl grid;
    grid.AddProp(1, "f", "x", PROP_TEXT);
    grid.AddProp(2, "u", "70000", PROP_TEXT);
    grid.AddProp(3, "c", "ab", PROP_TEXT);
    grid.AddProp(4, "s", "-5", PROP_TEXT);
    CGenericElement element("x");
    int failed = 0;
    float f = 0;
    WORD u = 0;
    std::string c;
    short s = 0;
    // Each reader looks up its row by id, checks the text and, on failure, shows a message and
    // puts the row id into failed, so the caller knows which row to return to.
    EXPECT_FALSE(element.ReadFloatRow(grid, 1, &f, &failed));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(element.ReadUShortRow(grid, 2, &u, &failed));
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(element.ReadCharRow(grid, 3, &c, &failed));
    EXPECT_EQ(failed, 3);
    EXPECT_TRUE(element.ReadShortRow(grid, 4, &s, &failed));
    EXPECT_EQ(s, -5);
    // Three messages for four reads: the valid -5 adds none.
    EXPECT_EQ(m_ui->Messages(),
              (std::vector<std::string>{"Invalid float value", "Invalid unsigned short value",
                                        "Please enter no more than one character."}));
    // The style also holds button bits, so the mask isolates the icon before the comparison.
    EXPECT_EQ(m_ui->History()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    // Empty text passes as an unsigned short, while 65536 is the first number too large.
    EXPECT_TRUE(CGenericElement::ValidateUShortText(""));
    EXPECT_FALSE(CGenericElement::ValidateUShortText("65536"));
}

TEST_F(GenericElementTest, GenericDialogTakesTheNameOnlyOnOk) {
    CGenericElement element("Old");
    // No name is queued, so the dialog counts as cancelled. Edit returns 1 here and after OK
    // alike, so the result does not tell whether the name changed.
    EXPECT_EQ(element.Edit(), 1);
    EXPECT_EQ(element.GetName(), "Old"); // cancelled
    m_dialogs->QueueName("New");
    EXPECT_EQ(element.Edit(), 1);
    EXPECT_EQ(element.GetName(), "New");
    // The second run must open with the name left after the cancelled one.
    EXPECT_EQ(m_dialogs->Runs()[1].text, "Old");
}

} // namespace
