/*
 * Sends state machines and units through XML export, import and the stylesheet, and checks what
 * survives, what is dropped and what is refused. A round trip starts from a sample document,
 * exports it next to its path, imports the result and compares the two with Summary. Import tests
 * instead glue small texts together with MachineXml, State and Trans and write them to a file
 * before reading it back. Failures show as a null document or a FALSE result, together with the
 * messages the fixture collects.
 */
#include "UnitFixture.h"

#include "documents/XmlImport.h"
#include "documents/XmlSupport.h"
#include "model/ModelStrings.h"
#include "model/dict/CmdFromTmpl.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/dict/TmplCmdName.h"
#include "model/support/StringTable.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Table.h"
#include "model/xml/XMLWriter.h"

#include <climits>

namespace unittest {
namespace {

std::string CellText(const CField& field) {
    std::string text;
    field.GetText(text, 0);
    return text;
}

// What a round trip must keep of a machine: its dictionaries, its tables with their cell texts in
// order, and the diagram positions; one line each.
std::vector<std::string> Summary(const CFsmDoc& doc) {
    std::vector<std::string> lines;
    const CIdDict& ids = doc.GetIdDictRef();
    // p is a place in the dictionary's order, which GetSlotAt turns into a slot. Slots themselves
    // do not enter the text; references are written as object names. Two documents that number
    // their slots differently can therefore still give the same summary, while a changed order
    // shows up.
    for (WORD p = 0; p < ids.GetCount(); ++p) {
        const CIdName* id = ids.GetIdAt(ids.GetSlotAt(p));
        lines.push_back("object " + id->GetName() + " " + std::to_string(id->GetType()) + " " +
                        id->GetDescription());
    }
    const CInputDict& inputs = doc.GetAllDict().GetInputDict();
    for (WORD p = 0; p < inputs.GetCount(); ++p) {
        const CInputName* n = inputs.GetInputAt(inputs.GetSlotAt(p));
        lines.push_back("input " + n->GetName() + " on " + ids.GetName(n->GetIdSlotAt(0)) + " = " +
                        std::to_string(n->GetValueAt(0)) + (n->GetInit() ? " init" : "") +
                        (n->GetNegated() ? " negated" : ""));
    }
    const CIODict& outputs = doc.GetAllDict().GetOutputDict();
    for (WORD p = 0; p < outputs.GetCount(); ++p) {
        // The cast is unchecked, so the output dictionary may hold COutName entries only.
        const auto* n = static_cast<const COutName*>(outputs.GetAtSorted(p));
        lines.push_back("output " + n->GetName() + " on " + ids.GetName(n->GetIdSlot()) + " = " +
                        std::to_string(n->GetValue()));
    }
    const CStateDict& states = doc.GetAllDict().GetStateDict();
    for (WORD p = 0; p < states.GetCount(); ++p)
        lines.push_back("state " + *states.GetNameAtSorted(p));
    for (int t = 0; t < doc.GetTableCount(); ++t) {
        const CTable* table = doc.GetTableAt(t);
        std::string name;
        table->GetStateName(name);
        lines.push_back("table " + name + " comment " + table->GetComment()->GetText());
        // A table without a graphic object gives no position line, so gaining or losing one also
        // changes the summary.
        if (const CFsmGraphicObject* box = table->GetGraphicObject())
            lines.push_back("  at " + std::to_string(box->m_position.x) + ";" +
                            std::to_string(box->m_position.y));
        // The clear cell is not listed: the XML does not carry it, as LossesTheFormatStates shows.
        if (const CState* state = table->GetStateRow())
            lines.push_back("  entry " + CellText(state->GetStateField().GetEntry()) + " exit " +
                            CellText(state->GetStateField().GetExit()));
        for (int i = 0; i < table->GetInputRowCount(); ++i)
            lines.push_back("  input " + CellText(table->GetInputRow(i)->GetConditionField()) + " / " +
                            CellText(table->GetInputRow(i)->GetActionField()));
        for (int i = 0; i < table->GetTransRowCount(); ++i)
            lines.push_back("  trans " + CellText(table->GetTransRow(i)->GetConditionField()) + " -> " +
                            CellText(table->GetTransRow(i)->GetNextStateField()));
    }
    lines.push_back("refpoint " + std::to_string(doc.GetRefPoint().x) + ";" +
                    std::to_string(doc.GetRefPoint().y));
    lines.push_back("prefix " + doc.GetPrefix());
    return lines;
}

std::string MachineXml(const std::string& body, const std::string& attributes = {}) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n<vfsmml><VFSM type=\"vfsm\"" + attributes +
           "><Type>m</Type>" + body + "</VFSM></vfsmml>";
}

// The second argument is markup that follows the name, such as an action or transitions;
// attributes need a leading space here as well.
std::string State(const std::string& name, const std::string& more = {}, const std::string& attributes = {}) {
    return "<State" + attributes + "><Name>" + name + "</Name>" + more + "</State>";
}

class FsmXmlTest : public UnitTest {
protected:
    // The machine imported from the text, or null.
    std::unique_ptr<CFsmDoc> Import(const std::string& xml, const std::string& name = "in.xml") {
        // The bytes are written unchanged, so the encoding named in the XML declaration has to
        // match them. Each call without a name overwrites in.xml. The result is also null when the
        // imported document is not a machine.
        WriteBytes(Path(name), std::vector<std::uint8_t>(xml.begin(), xml.end()));
        std::unique_ptr<CIdDoc> doc = ImportXmlDocument(Path(name));
        return std::unique_ptr<CFsmDoc>(dynamic_cast<CFsmDoc*>(doc.release()));
    }
    std::unique_ptr<CFsmDoc> ImportFile(const std::string& path) {
        std::unique_ptr<CIdDoc> doc = ImportXmlDocument(path);
        return std::unique_ptr<CFsmDoc>(dynamic_cast<CFsmDoc*>(doc.release()));
    }
    static std::vector<std::string> StateNames(const CFsmDoc& doc) {
        return SortedNames(doc.GetAllDict().GetStateDict());
    }
};

TEST_F(FsmXmlTest, RoundTripKeepsDictionariesTablesAndCells) {
    auto doc = Open(SampleMachine().Data(), "lamp.fsm");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->ExportXml());
    EXPECT_EQ(DtdErrors(Path("lamp.xml")), "");
    auto back = ImportFile(Path("lamp.xml"));
    ASSERT_NE(back, nullptr) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Summary(*back), Summary(*doc));
    EXPECT_EQ(back->GetTitle(), "lamp");
    EXPECT_TRUE(back->IsModified());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());

    // The import saved and exported again gives the same XML.
    back->SetPathName(Path("again.fsm"), FALSE);
    // The new path decides the output name: again.fsm is exported as again.xml.
    ASSERT_TRUE(back->ExportXml());
    // The expected text is the first export with the machine's name changed in the two places
    // where it depends on the file name, the type and the image path. If either text is missing,
    // find returns npos and replace throws, so the test fails instead of comparing something else.
    EXPECT_EQ(ReadText(Path("again.xml")), [&] {
        std::string first = ReadText(Path("lamp.xml"));
        const std::string from = "<Type>lamp</Type>";
        first.replace(first.find(from), from.size(), "<Type>again</Type>");
        const std::string image = "Graphics/lamp.jpg";
        first.replace(first.find(image), image.size(), "Graphics/again.jpg");
        return first;
    }());
}

// What the format does not carry comes back at its default: the clear cell empty, the mode as S,
// and printer zoom and scroll position as in a fresh CFsmViewSettings.
TEST_F(FsmXmlTest, LossesTheFormatStates) {
    auto doc = Open(SampleMachine().Data(), "lamp.fsm");
    ASSERT_NE(doc, nullptr);
    doc->GetTableAt(1)->GetStateRow()->GetStateField().GetClear().SetText("lamp_on", 0);
    doc->SetEmMode('M');
    doc->ViewSettings().printerZoom = 7;
    doc->ViewSettings().vScrollPos = 5;
    // The Always comment with the machine's description: the machine's part comes back as the
    // whole comment, the Always table's own part is not read.
    doc->GetAlwaysTable()->GetComment()->SetText("*** FSM Description\nThe lamp***\nAlways part");
    ASSERT_TRUE(doc->ExportXml());
    const std::string xml = ReadText(Path("lamp.xml"));
    EXPECT_NE(xml.find("<Description>Always part</Description>"), std::string::npos);
    auto back = ImportFile(Path("lamp.xml"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CellText(back->GetTableAt(1)->GetStateRow()->GetStateField().GetClear()), "");
    EXPECT_EQ(back->GetEmMode(), 'S');
    EXPECT_EQ(back->ViewSettings().printerZoom, CFsmViewSettings().printerZoom);
    EXPECT_EQ(back->ViewSettings().vScrollPos, CFsmViewSettings().vScrollPos);
    EXPECT_EQ(back->GetAlwaysTable()->GetComment()->GetText(), "The lamp");
}

// The header line opens the machine's part of the comment, which runs up to the closing asterisks.
// One line end after the header goes with it, be it LF, CR LF or CR alone. With nothing between
// header and asterisks the description is empty, and without a header the whole comment is the
// description.
TEST_F(FsmXmlTest, DescriptionHeaderGoesWithItsLineEnd) {
    const struct {
        const char* comment;
        const char* description;
    } cases[] = {{"*** FSM Description\nThe lamp***", "The lamp"},
                 {"*** FSM Description\r\nThe lamp***", "The lamp"},
                 {"*** FSM Description\rThe lamp***\r\nAlways part", "The lamp"},
                 {"*** FSM Description***", ""},
                 {"Just a lamp", "Just a lamp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        auto doc = Open(SampleMachine().Data(), "lamp.fsm");
        ASSERT_NE(doc, nullptr);
        doc->GetAlwaysTable()->GetComment()->SetText(c.comment);
        ASSERT_TRUE(doc->ExportXml());
        auto back = ImportFile(Path("lamp.xml"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetAlwaysTable()->GetComment()->GetText(), c.description);
    }
}

TEST_F(FsmXmlTest, TemplateCommandsAreNotWritten) {
    auto doc = Open(SampleMachine().Data(), "lamp.fsm");
    ASSERT_NE(doc, nullptr);
    CInputDict& inputs = doc->GetAllDict().GetInputDict();
    // Unless the command really got into the dictionary, its absence from the file would prove
    // nothing.
    ASSERT_NE(inputs.AddOwned(std::make_unique<CCmdFromTmpl>(CTmplCmdName("tmpl_cmd", 7), 3)), kNoSlot);
    ASSERT_TRUE(doc->ExportXml());
    EXPECT_EQ(ReadText(Path("lamp.xml")).find("tmpl_cmd"), std::string::npos);
}

// A state known only to the dictionary still gets an element, with its id and name and nothing
// else, and the document type accepts that.
TEST_F(FsmXmlTest, StateWithoutTableIsWrittenEmpty) {
    auto doc = Open(SampleMachine().Data(), "lamp.fsm");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetAllDict().GetStateDict().AddOwned(std::make_unique<CStateName>("Extra", -1)), kNoSlot);
    ASSERT_TRUE(doc->ExportXml());
    const std::string xml = Lf(ReadText(Path("lamp.xml")));
    EXPECT_NE(xml.find("        <State id=\"2\">\n"
                       "            <Name>Extra</Name>\n"
                       "        </State>\n"),
              std::string::npos)
        << xml;
    EXPECT_EQ(DtdErrors(Path("lamp.xml")), "");
}

// The surrounding writer is responsible for the head, the root, the type and, where wanted,
// description and prefix. In nested mode WriteXml adds the machine's content without the last two.
TEST_F(FsmXmlTest, NestedWritesNeitherDescriptionNorPrefix) {
    auto doc = Open(SampleMachine().Data(), "lamp.fsm");
    ASSERT_NE(doc, nullptr);
    doc->SetNestedXml(TRUE);
    // The callback leaves vfsmml and VFSM open; the check against the document type below shows
    // that the finished file has them closed.
    ASSERT_TRUE(WriteXmlFile(Path("nested.xml"), [&](CXMLWriter& writer) {
        WriteXmlFrameHead(writer);
        writer.StartElement("vfsmml");
        writer.StartElement("VFSM");
        writer.AddAttribute("type", "vfsm");
        writer.Element("Type", "lamp");
        doc->WriteXml(writer);
        return TRUE;
    }));
    const std::string xml = ReadText(Path("nested.xml"));
    EXPECT_EQ(xml.find("<Description image"), std::string::npos);
    EXPECT_EQ(xml.find("<Prefix>"), std::string::npos);
    EXPECT_EQ(DtdErrors(Path("nested.xml")), "");
    auto back = ImportFile(Path("nested.xml"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPrefix(), "");
    // A missing prefix element imports as an empty prefix that nevertheless counts as set.
    EXPECT_TRUE(back->IsPrefixSet());
}

// Two numbers are read as x;y. A single number without a semicolon is taken as y with x at 0, so
// "90" gives (0, 90), and a machine without the attribute gets (20, 40).
TEST_F(FsmXmlTest, ReferencePoint) {
    const struct {
        const char* attribute;
        CPoint expected;
    } cases[] = {
        {" RefPoint=\"35;90\"", CPoint(35, 90)}, {" RefPoint=\"90\"", CPoint(0, 90)}, {"", CPoint(20, 40)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        auto doc = Import(MachineXml(State("Init"), c.attribute));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetRefPoint(), c.expected);
    }
}

// An empty line in the XML stands for a line end of the comment: two line feeds become CR LF,
// while a single one stays as it is.
TEST_F(FsmXmlTest, DescriptionLineEnds) {
    auto doc = Import(MachineXml("<Description image=\"x\">one\n\ntwo\nthree</Description>" + State("Init")));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetAlwaysTable()->GetComment()->GetText(), "one\r\ntwo\nthree");
}

// Init has id 1 and stays first, One shares id 1 and follows it, then come Two and Three by their
// ids. Later has an id that is not a number and goes last; the nameless state gets no dictionary
// entry although it has an id.
TEST_F(FsmXmlTest, StatesEnterTheDictionaryByTheirIds) {
    auto doc = Import(MachineXml(State("Init", {}, " id=\"1\"") + State("Three", {}, " id=\"3\"") +
                                 State("One", {}, " id=\"1\"") + State("Two", {}, " id=\"2\"") +
                                 State("Later", {}, " id=\"x\"") + State("", {}, " id=\"4\"")));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(StateNames(*doc), (std::vector<std::string>{"Init", "One", "Two", "Three", "Later"}));
    // The tables keep the order of the file.
    std::vector<std::string> tables;
    for (int i = 1; i < doc->GetTableCount(); ++i) {
        std::string name;
        doc->GetTableAt(i)->GetStateName(name);
        tables.push_back(name);
    }
    EXPECT_EQ(tables, (std::vector<std::string>{"Init", "Three", "One", "Two", "Later", ""}));
}

// The four tables are the one at index 0 plus one for each of the three state elements; the
// dictionary gets only two names.
TEST_F(FsmXmlTest, LowerCaseInitGetsATableButNoName) {
    auto doc = Import(MachineXml(State("Init") + State("init") + State("Run")));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(StateNames(*doc), (std::vector<std::string>{"Init", "Run"}));
    EXPECT_EQ(doc->GetTableCount(), 4);
}

TEST_F(FsmXmlTest, NodesOfNewStatesStandOnAGrid) {
    std::string states = State("Init");
    for (const char* name : {"A", "B", "C", "D"})
        states += State(name);
    auto doc = Import(MachineXml(states));
    ASSERT_NE(doc, nullptr);
    // Five state names: three columns, starting at (250, 60), 250 apart, rows 200 apart.
    const CPoint expected[] = {CPoint(250, 60), CPoint(500, 60), CPoint(750, 60), CPoint(250, 260)};
    // Table 1 belongs to Init, so A to D are tables 2 to 5. D is the fourth node and starts the
    // second row: x returns to 250 and y goes from 60 to 260.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doc->GetTableAt(i + 2)->GetGraphicObject()->m_position, expected[i]) << i;
    EXPECT_EQ(doc->GetNextStateNumber(), doc->GetTableCount());
}

// Whole message lists are compared, so an extra or a missing message fails a case. The object name
// with a path in it brings two messages, its own and then the general refusal; the other cases
// bring one.
TEST_F(FsmXmlTest, RefusedImports) {
    const struct {
        const char* name;
        std::string xml;
        std::vector<std::string> messages;
    } cases[] = {
        {"not XML", "<vfsmml><VFSM", {"Cannot open xml file"}},
        {"another root", "<other><VFSM type=\"vfsm\"/></other>", {"Not valid VFSM XML file"}},
        {"an empty root", "<vfsmml><!-- nothing --></vfsmml>", {"Not valid VFSM XML file"}},
        {"no VFSM", "<vfsmml><Name>x</Name></vfsmml>", {"Invalid document type"}},
        {"another type",
         "<vfsmml><VFSM type=\"predefined\"><Type>DI</Type></VFSM></vfsmml>",
         {"Invalid document type"}},
        {"no state", MachineXml("<Prefix>ABC</Prefix>"), {"Invalid document type"}},
        {"a nameless state before the initial one",
         MachineXml("<State id=\"1\"/>" + State("Init")),
         {"Invalid document type"}},
        {"a project",
         "<vfsmml project=\"true\"><Name>p</Name></vfsmml>",
         {"\"" + Path("in.xml") +
          "\" describes a whole project; it is imported as a project, not as one file."}},
        {"an object whose name would leave the directory",
         MachineXml("<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>"
                    "<IOid id=\"2\"><Name>../evil</Name><Type>CMD-IN</Type></IOid>" +
                    State("Init")),
         {"Object \"../evil\" cannot be imported: its name would name a file outside the output directory.",
          "Invalid document type"}},
        {"a unit's name without Name",
         "<vfsmml><VFSM type=\"unit\"><IOid><Type>CMD</Type></IOid></VFSM></vfsmml>",
         {"Invalid document contetnts"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui->Clear();
        // A dictionary of the caller is current before each import and has to be current again
        // afterwards. A refusal that returned early without restoring it would leave later lookups
        // with another dictionary.
        CIdDict outer;
        CCurrentIdDictScope current(&outer);
        EXPECT_EQ(Import(c.xml), nullptr);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(GetCurrentIdDict(), &outer);
    }
}

// The three tables are index 0, Init and one Run. The first Run has an entry action and the second
// has none; the message says which of them is kept.
TEST_F(FsmXmlTest, SecondStateOfTheSameNameIsDropped) {
    auto doc =
        Import(MachineXml(State("Init") + State("Run", "<EntryAction>x</EntryAction>") + State("Run")));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTableCount(), 3);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "State \"Run\" is described more than once; only its first description is kept."});
}

// Names that windows-1250 cannot hold refuse the import; free texts keep "?" with one warning each.
TEST_F(FsmXmlTest, TextsThatWindows1250CannotHold) {
    const std::string beetle = "\xD0\x96\xD1\x83\xD0\xBA"; // "Zhuk" in Cyrillic
    const std::string ball = "\xD0\xA8\xD0\xB0\xD1\x80";   // "Shar"
    const std::string beetleShown = "<U+0416><U+0443><U+043A>";
    // Both helpers build the full message text. The line is 2 in each case because MachineXml puts
    // the body on the second line.
    const auto refused = [](const std::string& where, const std::string& text) {
        return "The file is not imported: element \"" + where + "\" (line 2) holds \"" + text +
               "\", a name with characters that windows-1250 cannot hold.";
    };
    const auto warned = [](const std::string& where, const std::string& text) {
        return "Warning: element \"" + where + "\" (line 2) holds \"" + text +
               "\"; the characters that windows-1250 cannot hold became \"?\".";
    };
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> messages;
        bool imported;
    } cases[] = {
        {"two states that no longer merge",
         State("Init") + State(beetle) + State(ball),
         {refused("VFSM/State/Name", beetleShown)},
         false},
        {"an object",
         "<IOid id=\"1\"><Name>" + beetle + "</Name><Type>CMD-IN</Type></IOid>" + State("Init"),
         {refused("VFSM/IOid/Name", beetleShown)},
         false},
        {"a cell text",
         State("Init", "<EntryAction>" + ball + "</EntryAction>"),
         {refused("VFSM/State/EntryAction", "<U+0428><U+0430><U+0440>")},
         false},
        {"a state's comment and the machine's description",
         "<Description>a " + beetle + "</Description>" + State("Init", {}, {}) + "<State><Description>" +
             ball + "</Description><Name>Run</Name></State>",
         {warned("VFSM/Description", "a " + beetleShown),
          warned("VFSM/State/Description", "<U+0428><U+0430><U+0440>")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui->Clear();
        std::string xml = MachineXml(c.body);
        // 12 is the length of "windows-1250". Only the encoding in the XML declaration is swapped,
        // as the texts are UTF-8.
        xml.replace(xml.find("windows-1250"), 12, "UTF-8");
        auto doc = Import(xml);
        EXPECT_EQ(Messages(), c.messages);
        ASSERT_EQ(doc != nullptr, c.imported);
        if (doc != nullptr) {
            // Reached by the last case alone: the three Cyrillic letters of Run's comment have
            // become three question marks, and the state itself is there.
            const std::vector<std::string> lines = Summary(*doc);
            EXPECT_NE(std::find(lines.begin(), lines.end(), "table Run comment ???"), lines.end())
                << testing::PrintToString(lines);
        }
    }
}

TEST_F(FsmXmlTest, TextsWithMarkupSurvive) {
    auto doc = Open(SampleMachine().Data(), "lamp.fsm");
    ASSERT_NE(doc, nullptr);
    // Holds the five characters that XML treats specially, and ]]>, which would end a CDATA
    // section early if it were written into one unsplit.
    const std::string awkward = "a & b < c > d \"q\" 'r' ]]> end";
    doc->GetAlwaysTable()->GetComment()->SetText(awkward);
    doc->GetTableAt(2)->GetComment()->SetText(awkward);
    CIdDict& ids = *doc->GetIdDict();
    ids.GetIdAt(ids.Find("Sensor"))->SetDescription(awkward);
    ASSERT_TRUE(doc->ExportXml());
    EXPECT_EQ(DtdErrors(Path("lamp.xml")), "");
    auto back = ImportFile(Path("lamp.xml"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetAlwaysTable()->GetComment()->GetText(), awkward);
    EXPECT_EQ(back->GetTableAt(2)->GetComment()->GetText(), awkward);
    EXPECT_EQ(back->GetIdDictRef().GetIdAt(back->GetIdDictRef().Find("Sensor"))->GetDescription(), awkward);
}

TEST_F(FsmXmlTest, StylesheetShowsTheMachine) {
    auto doc = Open(SampleMachine().Data(), "lamp.fsm");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->ExportXml());
    const std::string html = Path("lamp.html");
    // xsltproc has to be installed for this test. Paths are quoted for the shell so that spaces
    // survive, and output and errors go to a log that is shown when the exit code is not 0.
    const std::string command = "xsltproc --nonet -o '" + html + "' '" + DataFile("vfsmml.xsl") + "' '" +
                                Path("lamp.xml") + "' > '" + html + ".log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(html + ".log");
    const std::string page = ReadText(html);
    for (const char* part :
         {"<title>State machine lamp</title>", "<h1>State machine lamp</h1>", "Prefix: ABC",
          "<h3>State Run</h3>", "<td class=\"cond\">halt</td>", "lamp_on = High", "go = HIGH"})
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
}

TEST_F(FsmXmlTest, ExportFailures) {
    {
        SCOPED_TRACE("the directory cannot be made");
        // A plain file stands where the path needs a directory, so file/sub cannot be created.
        WriteBytes(Path("file"), {1});
        auto doc = Open(SampleMachine().Data(), "lamp.fsm");
        ASSERT_NE(doc, nullptr);
        doc->SetPathName(Path("file/sub/lamp.fsm"), FALSE);
        EXPECT_FALSE(doc->ExportXml());
    }
    {
        SCOPED_TRACE("an unbalanced condition writes no file");
        auto doc = Open(SampleMachine().Data(), "lamp.fsm");
        ASSERT_NE(doc, nullptr);
        // A failed export must leave the earlier file untouched; these three bytes would be lost
        // if the file were overwritten before the condition was found to be wrong.
        WriteBytes(Path("lamp.xml"), {'o', 'l', 'd'});
        doc->GetTableAt(2)->GetTransRow(1)->GetConditionField().SetText("( go", 0);
        EXPECT_FALSE(doc->ExportXml());
        EXPECT_EQ(ReadText(Path("lamp.xml")), "old");
    }
    {
        SCOPED_TRACE("a condition nested deeper than a reader accepts writes no file");
        auto doc = Open(SampleMachine().Data(), "lamp.fsm");
        ASSERT_NE(doc, nullptr);
        WriteBytes(Path("lamp.xml"), {'o', 'l', 'd'});
        std::string deep;
        // Opens 300 brackets, as in go & (halt | (go & ( and so on, and closes all of them after
        // the last go. The text is balanced, so the refusal comes from its depth and not from the
        // check in the case above.
        for (int i = 0; i < 300; ++i)
            deep += i % 2 ? "halt | (" : "go & (";
        deep += "go" + std::string(300, ')');
        doc->GetTableAt(2)->GetTransRow(1)->GetConditionField().SetText(deep, 0);
        m_ui->Clear();
        EXPECT_FALSE(doc->ExportXml());
        EXPECT_EQ(ReadText(Path("lamp.xml")), "old");
        EXPECT_EQ(Messages(), std::vector<std::string>{GetString(IDS_COND_TOO_DEEP_FOR_XML)});
    }
}

// The shape of the project's XML (its export comes with the project), made with the machine's and
// the unit's own nested writers: the shipped document type and stylesheet cover it too.
TEST_F(FsmXmlTest, ProjectShapeIsValidAndShown) {
    auto machine = Open(SampleMachine().Data(), "lamp.fsm");
    ASSERT_NE(machine, nullptr);
    auto unit = SampleUnit();
    // Writes one object with a description and one property. A null pos leaves the attribute out;
    // the last two EndElement calls close Property and Object.
    auto object = [](CXMLWriter& writer, const std::string& name, const char* pos) {
        writer.StartElement("Object");
        if (pos != nullptr)
            writer.AddAttribute("Pos", pos);
        writer.Element("Name", name);
        writer.StartElement("Description");
        writer.AddAttribute("link", "http://example.org/" + name);
        writer.WriteCData("About " + name);
        writer.EndElement();
        writer.StartElement("Property");
        writer.Element("Name", "Invert");
        writer.Element("Value", "TRUE");
        writer.EndElement();
        writer.EndElement();
    };
    ASSERT_TRUE(WriteXmlFile(Path("plant.prj.xml"), [&](CXMLWriter& writer) {
        WriteXmlFrameHead(writer);
        writer.StartElement("vfsmml");
        writer.AddAttribute("project", "true");
        writer.Element("Name", "plant");
        writer.WriteLine({});
        writer.StartElement("Description");
        writer.AddAttribute("link", "http://example.org");
        writer.AddAttribute("image", "Graphics/System plant.jpg");
        writer.WriteCData("The plant");
        writer.EndElement();
        writer.WriteLine({});
        writer.Comment("Predefined VFSM definitions");
        writer.StartElement("VFSM");
        writer.AddAttribute("type", "predefined");
        writer.Element("Type", "DI");
        object(writer, "Key", nullptr);
        writer.EndElement();
        writer.Comment("lamp VFSM");
        writer.StartElement("VFSM");
        writer.AddAttribute("type", "vfsm");
        writer.Element("Type", "lamp");
        // Description and prefix are written directly here, ahead of the object. The nested flag
        // then has to be set before WriteXml, or both would be written a second time.
        machine->WriteXmlDescription(writer);
        writer.Element("Prefix", machine->GetPrefix());
        object(writer, "lamp1", "10;20");
        writer.WriteLine({});
        machine->SetNestedXml(TRUE);
        machine->WriteXml(writer);
        // Ends the machine's VFSM so that the unit's becomes its neighbour and not its child. The
        // unit's element and the root are still open when the callback returns.
        writer.EndElement();
        writer.Comment("pump unit");
        writer.StartElement("VFSM");
        writer.AddAttribute("type", "unit");
        writer.Element("Type", "pump");
        writer.Element("Prefix", unit->GetPrefix());
        object(writer, "pump1", nullptr);
        writer.WriteLine({});
        unit->SetNestedXml(TRUE);
        unit->WriteXml(writer);
        return TRUE;
    }));
    EXPECT_EQ(DtdErrors(Path("plant.prj.xml")), "");

    const std::string html = Path("plant.html");
    const std::string command = "xsltproc --nonet -o '" + html + "' '" + DataFile("vfsmml.xsl") + "' '" +
                                Path("plant.prj.xml") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string page = ReadText(html);
    for (const char* part :
         {"<title>Project plant</title>", "<h2 id=\"vfsm-lamp\">State machine lamp</h2>",
          "<h2 id=\"unit-pump\">Unit pump</h2>", "Invert = TRUE", "<h3>State Stop</h3>", "wait = Start"})
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
}

TEST_F(FsmXmlTest, StylesheetShowsTheUnit) {
    auto unit = SampleUnit();
    ASSERT_TRUE(unit->ExportXml());
    const std::string html = Path("pump.html");
    const std::string command = "xsltproc --nonet -o '" + html + "' '" + DataFile("vfsmml.xsl") + "' '" +
                                Path("pump.xml") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string page = ReadText(html);
    // The last part is text with markup characters: it has to stay escaped in the page.
    for (const char* part :
         {"<h1>Unit pump</h1>", "Prefix: PMP", "start = 1 (initial)", "inlet &amp; &lt;outlet&gt;"})
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
}

// Builds a transition with a single input as its condition and the fixed priority 1. The target
// may be a state that appears later in the file, as Run does below.
std::string Trans(const char* next, const char* condition, const char* pos = "0;0") {
    return std::string("<Transition Pos=\"") + pos + "\"><Priority>1</Priority><Condition><ci>" + condition +
           "</ci></Condition><StateName>" + next + "</StateName></Transition>";
}

// One arrow per target and label, bound to the last row that has them, as the diagram update binds
// them; its middle is the row's position.
TEST_F(FsmXmlTest, ArrowsOfImportedTransitions) {
    const std::string ids =
        "<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>"
        "<IOid id=\"2\"><Name>K</Name><Type>DI</Type><Input><Name>a</Name><Value>HIGH</Value>"
        "</Input><Input><Name>b</Name><Value>LOW</Value></Input></IOid>";
    // Init has four rows. Rows 0 and 1 both go to Run on a, so they share one arrow, which takes
    // row 1 and its position 13;14. Row 2 differs in its label, and row 3 in its target, which is
    // Init itself and so makes a loop.
    auto doc = Import(MachineXml(ids +
                                 State("Init", Trans("Run", "a", "11;12") + Trans("Run", "a", "13;14") +
                                                   Trans("Run", "b", "15;16") + Trans("Init", "b", "17;18")) +
                                 State("Run")));
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(Messages());
    CTable* init = doc->GetTableAt(1);
    auto* node = dynamic_cast<CFsmGraphicObjectState*>(init->GetGraphicObject());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetOutgoing().size(), 3u);
    std::vector<std::string> arrows;
    for (const auto& arrow : node->GetOutgoing()) {
        std::string target;
        arrow->m_targetTable->GetStateName(target);
        arrows.push_back(target + " " + arrow->m_label + " row " +
                         std::to_string(init->GetTransRowIndex(arrow->m_row)) + " at " +
                         std::to_string(arrow->m_middle.x) + ";" + std::to_string(arrow->m_middle.y) +
                         (arrow->m_selfLoop ? " loop" : ""));
    }
    EXPECT_EQ(arrows, (std::vector<std::string>{"Run a row 1 at 13;14", "Run b row 2 at 15;16",
                                                "Init b row 3 at 17;18 loop"}));
}

// Positions beyond the 32-bit range are clamped on reading; the chord test of the arrow between
// two such states must still work out (it overflowed in 32 bits).
TEST_F(FsmXmlTest, FarStatePositionsDoNotOverflowTheChordTest) {
    const std::string ids =
        "<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>"
        "<IOid id=\"2\"><Name>K</Name><Type>DI</Type><Input><Name>a</Name><Value>HIGH</Value></Input></IOid>";
    auto doc =
        Import(MachineXml(ids + State("Init", Trans("Run", "a", "0;0"), " Pos=\"-9999999999;-9999999999\"") +
                          State("Run", "", " Pos=\"9999999999;9999999999\"")));
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(Messages());
    auto* node = dynamic_cast<CFsmGraphicObjectState*>(doc->GetTableAt(1)->GetGraphicObject());
    ASSERT_NE(node, nullptr);
    // A value below the range becomes INT_MIN and one above it INT_MAX. The chord then spans
    // 4294967295 in x and in y, more than an int can hold.
    EXPECT_EQ(node->m_position, CPoint(INT_MIN, INT_MIN));
    ASSERT_EQ(node->GetOutgoing().size(), 1u);
    // The two states lie on the line y = x, and so does the arrow's middle at 0;0, so a correct
    // distance is zero and the arrow is straight.
    EXPECT_EQ(node->GetOutgoing().front()->m_shape, CFsmGraphicObjectTrans::SHAPE_STRAIGHT)
        << "the middle lies on the chord";
}

} // namespace
} // namespace unittest
