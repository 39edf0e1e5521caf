/*
 * Drives CUnitDoc through its whole life: creation, saving and reopening its binary file, building
 * the .iod, .h and .xml outputs, and reading the XML back. Expected file contents are spelled out
 * literally, and damaged inputs are assembled with FsmFile or written as raw XML, so a change in
 * either format shows up as a text or byte difference. Most tests start from SampleUnit, whose
 * prefix, slots and values recur in the expected outputs. XML is checked twice where it matters:
 * by xmllint against the shipped document type, and by ReadBack into a fresh unit. Dialog answers
 * are queued and messages collected through the fixture, so a queued answer must come before the
 * call that asks for it.
 */
#include "UnitFixture.h"

#include "documents/DocLock.h"
#include "documents/DocStrings.h"
#include "documents/XmlImport.h"
#include "documents/XmlSupport.h"
#include "model/support/StringTable.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <thread>

namespace unittest {
namespace {

// ---- new unit, file

TEST_F(UnitTest, NewUnitHoldsOnlyAlways) {
    auto unit = MakeUnit();
    ASSERT_TRUE(unit->OnNewDocument());
    EXPECT_EQ(SortedNames(unit->GetInputDict()), std::vector<std::string>{"always"});
    // Find gives a slot and GetInputAt turns it into the entry. The checks below pin the default
    // entry: it belongs to no object, has value 0 and is an initial input.
    const CInputName* always = unit->GetInputDict().GetInputAt(unit->GetInputDict().Find("always"));
    EXPECT_EQ(always->GetIdSlotAt(0), kNoSlot);
    EXPECT_EQ(always->GetValueAt(0), 0);
    EXPECT_TRUE(always->GetInit());
    EXPECT_FALSE(always->GetNegated());
    // The prefix reads as empty until one is set, while the stored prefix already falls back to
    // "UNT". The build tests depend on both: the header guard becomes _UNT_H, yet the XML Prefix
    // element stays empty.
    EXPECT_EQ(unit->GetPrefix(), "");
    EXPECT_EQ(unit->GetStoredPrefix(), "UNT");
    EXPECT_EQ(unit->GetDocKind(), DOC_KIND_UNIT);
}

// Pins the exact byte layout: header, objects, input names, then the unit's name as the last
// string. Building the expected bytes independently of the save code catches an error that saving
// and loading would share and so hide.
TEST_F(UnitTest, FileRecordAfterTheBase) {
    auto unit = SampleUnit();
    unit->SetName("A pump\r\nwith a valve");
    const std::vector<std::uint8_t> saved = SaveUnit(*unit, "pump.unt");
    ASSERT_FALSE(saved.empty());
    FsmFile expected;
    expected.Header("UNIT1.01", "PMP");
    // The rows carry slot, name, type and description. Types 2, 3 and 6 are what TYPE_CMD, TYPE_TI
    // and TYPE_DO are stored as, so renumbering those constants would break existing files.
    expected.IdDict(3, {{0, "Commands", 2, "what the pump is told"},
                        {1, "Delay", 3, ""},
                        {2, "Valve", 6, "inlet & <outlet>"}});
    // After the name come the object's slot, the value and a flag word in which 1 means initial
    // and 2 means negated. So "start" on Commands is 0, 1, 1, and the negated "open" on Valve is
    // 2, 1, 2. The entry "always" has no object and stores 0xFFFF.
    expected.InputDict(0, 5,
                       {{0, "always", 0xFFFF, 0, 1},
                        {1, "start", 0, 1, 1},
                        {2, "stop", 0, 2, 0},
                        {3, "wait", 1, 3, 0},
                        {4, "open", 2, 1, 2}});
    expected.Str("A pump\r\nwith a valve");
    EXPECT_EQ(saved, expected.Data());

    auto loaded = MakeUnit();
    ASSERT_TRUE(loaded->OnOpenDocument(Path("pump.unt")));
    EXPECT_EQ(loaded->GetName(), "A pump\r\nwith a valve");
    EXPECT_EQ(SortedNames(loaded->GetInputDict()),
              (std::vector<std::string>{"always", "start", "stop", "wait", "open"}));
    // Saving the loaded unit must give the same bytes again, which also covers fields that have no
    // check of their own here, such as the flags and slots.
    EXPECT_EQ(SaveUnit(*loaded, "again.unt"), saved);
}

// A unit file may stop at a boundary between sections and still open. The parts that are absent
// keep the state of a new unit: an empty name and, without the input section, just "always".
TEST_F(UnitTest, TolerantTail) {
    const struct {
        const char* name;
        bool withInputs;
        bool withDescription;
        std::vector<std::string> names;
    } cases[] = {
        {"ends after the input names", true, false, {"always", "go"}},
        {"ends after the objects", false, false, {"always"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FsmFile file;
        file.Header("UNIT1.01", "ABC");
        file.IdDict(1, {{0, "Cmd", 2, ""}});
        if (c.withInputs)
            file.InputDict(0, 2, {{0, "always", 0xFFFF, 0, 1}, {1, "go", 0, 4, 0}});
        WriteBytes(Path("cut.unt"), file.Data());
        auto unit = MakeUnit();
        ASSERT_TRUE(unit->OnOpenDocument(Path("cut.unt")));
        EXPECT_EQ(unit->GetName(), "");
        EXPECT_EQ(SortedNames(unit->GetInputDict()), c.names);
        // The prefix comes from the header, so it must survive however early the rest of the file
        // ends.
        EXPECT_EQ(unit->GetPrefix(), "ABC");
    }
}

// Unlike a file that ends between sections, this one breaks off inside the input names, after the
// count and before the first record. The open still succeeds, and the input dictionary must come
// out as in a new unit, with nothing half read left in it.
TEST_F(UnitTest, InputNamesCutShortLeaveAlways) {
    FsmFile file;
    file.Header("UNIT1.01", "ABC");
    file.IdDict(1, {{0, "Cmd", 2, ""}});
    file.U16(0).U16(3).U16(2); // two names announced, none there
    WriteBytes(Path("cut.unt"), file.Data());
    auto unit = MakeUnit();
    ASSERT_TRUE(unit->OnOpenDocument(Path("cut.unt")));
    EXPECT_EQ(SortedNames(unit->GetInputDict()), std::vector<std::string>{"always"});
    // Resetting the input dictionary must not cut its tie to the unit's object dictionary, since
    // the slots held by input names are looked up there.
    EXPECT_EQ(unit->GetInputDict().GetIdDict(), unit->GetIdDict());
}

// A disk that fails: the first read is served, every later one fails as a damaged disk would.
class CFailingSecondRead : public CFile {
public:
    // Takes the bytes by value, so the object stays valid whatever happens to the FsmFile they
    // came from.
    explicit CFailingSecondRead(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
    std::size_t Read(void* buffer, std::size_t count) override {
        // The counter is raised even when the call throws, so the first call passes with 0 and
        // later ones fail with a hard I/O error. That must stay distinguishable from a file that
        // is merely short.
        if (m_reads++ > 0)
            throw CFileException(CFileException::hardIO, EIO, "pump.unt");
        // Requests beyond the end are cut to the bytes that remain. A short count, or 0 at the
        // end, is how CFile::Read reports the end of the file, so no exception is raised for it.
        count = std::min(count, m_data.size() - m_position);
        std::memcpy(buffer, m_data.data() + m_position, count);
        m_position += count;
        return count;
    }
    // The archive in this test loads, so nothing is expected to be written.
    void Write(const void*, std::size_t) override {}
    std::uint64_t GetPosition() const override { return m_position; }
    std::uint64_t GetLength() const override { return m_data.size(); }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_position = 0;
    int m_reads = 0;
};

// Counterpart of the tolerant tests above: a short tail is accepted, but a read error in the same
// place must reach the caller. Treating both alike would open a unit with its input names silently
// missing, and a later save would then lose them for good.
TEST_F(UnitTest, FailingDiskReadInTheTailFailsTheOpen) {
    // The first read-ahead ends inside the input names: a long description fills it up to there.
    auto file = [](std::size_t descriptionLength) {
        FsmFile f;
        f.Header("UNIT1.01", "ABC");
        f.IdDict(1, {{0, "Cmd", 2, std::string(descriptionLength, 'd')}});
        return f;
    };
    // Subtracting the 300 description characters leaves the size of everything else in the header
    // and object section. This holds for the long description too as long as its length field
    // takes as many bytes as the one for 300 characters, which is why the sample is not an empty
    // string.
    const std::size_t fixed = file(300).Data().size() - 300;
    // Header and objects then end at fixed + description = 65536 - 8 = 65528. Eight bytes of the
    // input section fall inside the first 64 KiB, and the rest needs the second read, which fails.
    // A different read-ahead size in the archive would need a new figure here.
    const std::size_t description = 64 * 1024 - 8 - fixed;
    FsmFile f = file(description);
    f.InputDict(0, 2, {{0, "always", 0xFFFF, 0, 1}, {1, "go", 0, 4, 0}});
    f.Str("the description");

    CFailingSecondRead disk(f.Data());
    auto unit = MakeUnit();
    // The archive keeps pointers to the disk and the unit. Both are declared before it and so are
    // destroyed after it.
    CArchive ar(&disk, CArchive::load);
    ar.m_pDocument = unit.get();
    EXPECT_THROW(unit->Serialize(ar), CFileException);
    // The failure came in the tail: the objects before it were read.
    ASSERT_EQ(unit->GetIdDict()->GetCount(), 1);
    EXPECT_EQ(unit->GetIdDict()->GetIdAt(0)->GetDescription().size(), description);
}

// A machine document under a unit's extension must be turned down by its contents, with one
// message and a false return instead of an exception.
TEST_F(UnitTest, MachineFileIsRefused) {
    WriteBytes(Path("m.unt"), SampleMachine().Data());
    auto unit = MakeUnit();
    EXPECT_FALSE(unit->OnOpenDocument(Path("m.unt")));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unexpected file format."});
}

TEST_F(UnitTest, SaveTellsTheProject) {
    auto unit = SampleUnit();
    ASSERT_TRUE(unit->OnSaveDocument(Path("pump.unt")));
    // Exactly one notification: none would leave the project unaware of the save, and two would
    // make it handle the same change twice.
    EXPECT_EQ(m_app->CallsOf("NotifyProjectDocChanged").size(), 1u);
}

TEST_F(UnitTest, SaveAsCancelledKeepsThePrefix) {
    auto unit = SampleUnit();
    // An empty path stands for the cancelled dialog. Save As must not clear or replace the prefix
    // before the user has settled on a file.
    m_ui->QueuePath({}); // the Save As file question is cancelled
    unit->OnFileSaveAs();
    EXPECT_TRUE(unit->IsPrefixSet());
    EXPECT_EQ(unit->GetPrefix(), "PMP");
}

// ---- build

TEST_F(UnitTest, NewUnitBuild) {
    auto unit = MakeUnit();
    ASSERT_TRUE(unit->OnNewDocument());
    // The build derives its output names from the document path, so setting one lets Build run
    // without asking for a file. FALSE keeps the path out of the recent files list.
    unit->SetPathName(Path("u.unt"), FALSE);
    EXPECT_EQ(unit->Build(), CUnitDoc::BUILD_OK);
    // The command list is empty although the unit holds "always": that entry belongs to no object
    // and is left out of the build output.
    EXPECT_EQ(ReadText(Path("u.iod")), "H " + Path("u.iod") +
                                           "\r\n\r\nB  #\tName    - Object List -\t\tType\tDescription\r\n"
                                           "\r\nC  #\tName    - Cmd List -      \t  Value\r\n\r\n");
    // With no objects there are no enumerations, and the guard is all that remains.
    EXPECT_EQ(ReadText(Path("u.h")),
              "/*    " + Path("u.h") + "    */\r\n#ifndef _UNT_H\r\n\r\n#define _UNT_H\r\n#endif\r\n");
    EXPECT_EQ(Lf(ReadText(Path("u.xml"))), "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n"
                                           "<?xml-stylesheet href=\"vfsmml.xsl\" type=\"text/xsl\"?>\n"
                                           "<vfsmml>\n"
                                           "    <VFSM type=\"unit\">\n"
                                           "        <Type>u</Type>\n"
                                           "        <Prefix></Prefix>\n"
                                           "        \n"
                                           "    </VFSM>\n"
                                           "</vfsmml>\n");
    std::vector<std::string> files;
    unit->GetOutputFiles(files);
    // GetOutputFiles names just the .iod, although the build has also written the .h and the .xml
    // beside it.
    EXPECT_EQ(files, std::vector<std::string>{Path("u.iod")});
}

TEST_F(UnitTest, BuildListsCommandsAndEnumerations) {
    auto unit = SampleUnit();
    ASSERT_EQ(unit->Build(), CUnitDoc::BUILD_OK);
    // Names padded to 25 columns.
    const std::string iod = "H " + Path("pump.iod") +
                            "\n"
                            "\nB  #\tName    - Object List -\t\tType\tDescription\n"
                            "   1\tCommands                 \t   2\twhat the pump is told\n"
                            "   2\tDelay                    \t   3\t\n"
                            "   3\tValve                    \t   6\tinlet & <outlet>\n"
                            "\nC  #\tName    - Cmd List -      \t  Value\n"
                            "   1\tPMPC_start                    \t    1\n"
                            "   2\tPMPC_stop                     \t    2\n"
                            "   3\tPMPC_wait                     \t    3\n"
                            "   4\tPMPC_open                     \t    1\n"
                            "\n";
    EXPECT_EQ(Lf(ReadText(Path("pump.iod"))), iod);
    // The first enumeration numbers the objects as the .iod does, with the compiler counting on
    // from 1. The second exists for command objects alone, so "wait" and "open" appear in the .iod
    // but not here. Its values are the stored ones, written out for each name.
    EXPECT_EQ(Lf(ReadText(Path("pump.h"))), "/*    " + Path("pump.h") +
                                                "    */\n"
                                                "#ifndef _PMP_H\n"
                                                "\n"
                                                "typedef enum\n{\n"
                                                "  PMPB_Commands = 1,\n"
                                                "  PMPB_Delay,\n"
                                                "  PMPB_Valve\n"
                                                "} ObjectID_PMP;\n\n"
                                                "typedef enum\n{\n"
                                                "  PMPC_start = 1,\n"
                                                "  PMPC_stop = 2\n"
                                                "} CMD_NAMES_PMP_Commands;\n\n"
                                                "#define _PMP_H\n"
                                                "#endif\n");
}

TEST_F(UnitTest, CommandObjectWithoutNamesGetsAnEmptyEnumeration) {
    auto unit = MakeUnit();
    ASSERT_TRUE(unit->OnNewDocument());
    unit->SetPathName(Path("e.unt"), FALSE);
    AddObject(*unit, "Quiet", TYPE_CMD);
    ASSERT_EQ(unit->Build(), CUnitDoc::BUILD_OK);
    // A command object with no names still gets its type, with an empty body, so the type name
    // stays present in the header. The unit has no prefix of its own, which is why the name
    // carries UNT.
    EXPECT_NE(Lf(ReadText(Path("e.h"))).find("typedef enum\n{\n\n} CMD_NAMES_UNT_Quiet;\n\n"),
              std::string::npos);
}

// The outputs are written in the order .iod, .h, .xml. Failure of the .h ends the build, whereas
// failure of the XML alone has its own result because the other two files are complete by then.
TEST_F(UnitTest, BuildResults) {
    {
        SCOPED_TRACE("no path and the save cancelled");
        auto unit = MakeUnit();
        ASSERT_TRUE(unit->OnNewDocument());
        // Without a path the build first has to save, and the empty answer cancels that save.
        m_ui->QueuePath({});
        EXPECT_EQ(unit->Build(), CUnitDoc::BUILD_FAILED);
    }
    {
        SCOPED_TRACE("the directory cannot be made");
        // A plain file called "file" occupies the place where a directory is needed, so creating
        // file/sub fails.
        WriteBytes(Path("file"), {1});
        auto unit = SampleUnit("file/sub/pump.unt");
        EXPECT_EQ(unit->Build(), CUnitDoc::BUILD_FAILED);
    }
    {
        SCOPED_TRACE("the .h cannot be written");
        // A directory bearing the output's own name makes opening it for writing fail, even for a
        // user whom file permissions would not stop.
        std::filesystem::create_directories(Path("h/pump.h"));
        auto unit = SampleUnit("h/pump.unt");
        EXPECT_EQ(unit->Build(), CUnitDoc::BUILD_FAILED);
        EXPECT_TRUE(std::filesystem::exists(Path("h/pump.iod"))); // the outputs before it stay written
        EXPECT_FALSE(std::filesystem::exists(Path("h/pump.xml")));
        ASSERT_FALSE(Messages().empty());
        // Comparing the position with 0 checks that the message starts with this text and leaves
        // whatever follows open.
        EXPECT_EQ(Messages().back().find("File \"" + Path("h/pump.h") + "\" could not be written"), 0u);
    }
    {
        SCOPED_TRACE("only the XML file cannot be written");
        std::filesystem::create_directories(Path("x/pump.xml"));
        auto unit = SampleUnit("x/pump.unt");
        EXPECT_EQ(unit->Build(), CUnitDoc::BUILD_XML_FAILED);
        EXPECT_TRUE(std::filesystem::exists(Path("x/pump.iod")));
        EXPECT_TRUE(std::filesystem::exists(Path("x/pump.h")));
    }
}

// ---- XML

TEST_F(UnitTest, XmlOfTheUnit) {
    auto unit = SampleUnit();
    ASSERT_TRUE(unit->ExportXml());
    // Input names are nested under their object, and "always", having none, is absent. Values take
    // the form of the object's type: plain numbers for CMD, "Start" for 3 on the timer, "High" for
    // 1 on the DO object. Init appears only for "start", and Delay has no Description element
    // because its text is empty.
    EXPECT_EQ(Lf(ReadText(Path("pump.xml"))),
              "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n"
              "<?xml-stylesheet href=\"vfsmml.xsl\" type=\"text/xsl\"?>\n"
              "<vfsmml>\n"
              "    <VFSM type=\"unit\">\n"
              "        <Type>pump</Type>\n"
              "        <Prefix>PMP</Prefix>\n"
              "        <IOid>\n"
              "            <Name>Commands</Name>\n"
              "            <Type>CMD</Type>\n"
              "            <Description>what the pump is told</Description>\n"
              "            <Input>\n"
              "                <Init>TRUE</Init>\n"
              "                <Name>start</Name>\n"
              "                <Value>1</Value>\n"
              "            </Input>\n"
              "            <Input>\n"
              "                <Name>stop</Name>\n"
              "                <Value>2</Value>\n"
              "            </Input>\n"
              "        </IOid>\n"
              "        <IOid>\n"
              "            <Name>Delay</Name>\n"
              "            <Type>TI</Type>\n"
              "            <Input>\n"
              "                <Name>wait</Name>\n"
              "                <Value>Start</Value>\n"
              "            </Input>\n"
              "        </IOid>\n"
              "        <IOid>\n"
              "            <Name>Valve</Name>\n"
              "            <Type>DO</Type>\n"
              "            <Description>inlet &amp; &lt;outlet&gt;</Description>\n"
              "            <Input>\n"
              "                <Name>open</Name>\n"
              "                <Value>High</Value>\n"
              "            </Input>\n"
              "        </IOid>\n"
              "        \n"
              "    </VFSM>\n"
              "</vfsmml>\n");
    EXPECT_EQ(DtdErrors(Path("pump.xml")), "");
}

TEST_F(UnitTest, NestedXmlHasNoPrefix) {
    auto unit = SampleUnit();
    // The flag has to be set before WriteXml runs. The callback opens the VFSM element itself, as
    // WriteXml supplies what goes inside it.
    unit->SetNestedXml(TRUE);
    ASSERT_TRUE(WriteXmlFile(Path("nested.xml"), [&](CXMLWriter& writer) {
        writer.StartElement("VFSM");
        unit->WriteXml(writer);
        return TRUE;
    }));
    EXPECT_EQ(ReadText(Path("nested.xml")).find("<Prefix>"), std::string::npos);
}

// Reads the unit element of the file into a new unit.
std::unique_ptr<CUnitDoc> ReadBack(const std::string& path) {
    // The checks in this helper are EXPECT because ASSERT returns without a value and cannot be
    // used in a function that returns one. A failed load therefore still runs on to the end.
    CXmlDoc doc;
    EXPECT_TRUE(doc.Load(path));
    CXmlNode root, unitNode;
    EXPECT_TRUE(doc.FindChild("vfsmml", root));
    EXPECT_TRUE(root.FindChild("VFSM", unitNode));
    auto unit = MakeUnit();
    // Starting as a new document puts "always" in place first. ReadXml adds to it, as the XML does
    // not carry that entry.
    EXPECT_TRUE(unit->OnNewDocument());
    EXPECT_TRUE(unit->ReadXml(unitNode));
    return unit;
}

TEST_F(UnitTest, RoundTripKeepsObjectsNamesFlagsAndValues) {
    auto unit = SampleUnit();
    unit->SetName("A pump\r\nwith a valve");
    ASSERT_TRUE(unit->ExportXml());
    // The expected text still holds CR LF after Lf has run, so the file itself has CR CR LF there:
    // the writer turns the LF inside the CDATA section into CR LF as it does elsewhere. Lf then
    // drops just the CR directly before the LF.
    EXPECT_NE(Lf(ReadText(Path("pump.xml")))
                  .find("        <Type>pump</Type>\n"
                        "        <Description>\n"
                        "            <![CDATA[A pump\r\nwith a valve]]>\n"),
              std::string::npos);
    EXPECT_EQ(DtdErrors(Path("pump.xml")), "");
    auto read = ReadBack(Path("pump.xml"));
    // The title is taken from the Type element, not from the path, since the unit read back was
    // never given one.
    EXPECT_EQ(read->GetTitle(), "pump");
    EXPECT_EQ(read->GetPrefix(), "PMP");
    EXPECT_EQ(SortedNames(*read->GetIdDict()), (std::vector<std::string>{"Commands", "Delay", "Valve"}));
    EXPECT_EQ(read->GetIdDict()->GetIdAt(read->GetIdDict()->Find("Valve"))->GetDescription(),
              "inlet & <outlet>");
    EXPECT_EQ(SortedNames(read->GetInputDict()),
              (std::vector<std::string>{"always", "start", "stop", "wait", "open"}));
    // Values must return as numbers although the file holds words for some: "Start" on the timer
    // becomes 3 again and "High" on the DO object becomes 1.
    const struct {
        const char* name;
        const char* object;
        WORD value;
        BOOL init;
    } names[] = {{"start", "Commands", 1, TRUE},
                 {"stop", "Commands", 2, FALSE},
                 {"wait", "Delay", 3, FALSE},
                 {"open", "Valve", 1, FALSE}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const CInputName* name = read->GetInputDict().GetInputAt(read->GetInputDict().Find(n.name));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(read->GetIdDict()->GetName(name->GetIdSlotAt(0)), n.object);
        EXPECT_EQ(name->GetValueAt(0), n.value);
        EXPECT_EQ(name->GetInit(), n.init);
    }
    EXPECT_EQ(read->GetName(), "A pump\r\nwith a valve");
    // Lost by the format: the negation (the value is written with the output value names).
    EXPECT_FALSE(read->GetInputDict().GetInputAt(read->GetInputDict().Find("open"))->GetNegated());
}

TEST_F(UnitTest, ReadingKeepsTheFileOrderOfObjects) {
    const std::string xml = "<vfsmml><VFSM type=\"unit\"><Type>t</Type>"
                            "<IOid><Name>Zeta</Name><Type>DO</Type></IOid>"
                            "<IOid><Name>Alpha</Name><Type>DO</Type></IOid>"
                            "<IOid><Name>Mid</Name><Type>TI</Type></IOid>"
                            "<Other/>"
                            "<IOid><Name>After</Name><Type>DO</Type></IOid>"
                            "</VFSM></vfsmml>";
    WriteBytes(Path("order.xml"), std::vector<std::uint8_t>(xml.begin(), xml.end()));
    auto read = ReadBack(Path("order.xml"));
    // Objects come out in file order, Zeta before Alpha, so the dictionary's order is not
    // alphabetical. The unknown element ends the run of objects, which is why "After" is not read.
    EXPECT_EQ(SortedNames(*read->GetIdDict()), (std::vector<std::string>{"Zeta", "Alpha", "Mid"}));
}

TEST_F(UnitTest, ValueThatIsOnlyAnInputValueName) {
    const std::string xml = "<vfsmml><VFSM type=\"unit\"><Type>t</Type><IOid><Name>T</Name><Type>TI</Type>"
                            "<Input><Name>a</Name><Value>Start</Value></Input>"
                            "<Input><Name>b</Name><Value>RUN</Value></Input>"
                            "</IOid></VFSM></vfsmml>";
    WriteBytes(Path("values.xml"), std::vector<std::uint8_t>(xml.begin(), xml.end()));
    auto read = ReadBack(Path("values.xml"));
    CInputDict& inputs = read->GetInputDict();
    EXPECT_EQ(inputs.GetInputAt(inputs.Find("a"))->GetValueAt(0), 3);
    // "RUN" is the input name of value 3, not an output name: it reads as no output value.
    EXPECT_NE(inputs.GetInputAt(inputs.Find("b"))->GetValueAt(0), 3);
}

// The first entry with a name wins and reading goes on. "go" keeps value 1, the second "C" is
// dropped together with its "lost", and "D" after it is still read.
TEST_F(UnitTest, DuplicateNamesAreDroppedWithAWarning) {
    const std::string xml = "<vfsmml><VFSM type=\"unit\"><Type>t</Type>"
                            "<IOid><Name>C</Name><Type>CMD</Type>"
                            "<Input><Name>go</Name><Value>1</Value></Input>"
                            "<Input><Name>go</Name><Value>2</Value></Input></IOid>"
                            "<IOid><Name>C</Name><Type>CMD</Type>"
                            "<Input><Name>lost</Name><Value>3</Value></Input></IOid>"
                            "<IOid><Name>D</Name><Type>CMD</Type></IOid>"
                            "</VFSM></vfsmml>";
    WriteBytes(Path("dup.xml"), std::vector<std::uint8_t>(xml.begin(), xml.end()));
    auto read = ReadBack(Path("dup.xml"));
    EXPECT_EQ(SortedNames(*read->GetIdDict()), (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(SortedNames(read->GetInputDict()), (std::vector<std::string>{"always", "go"}));
    EXPECT_EQ(read->GetInputDict().GetInputAt(read->GetInputDict().Find("go"))->GetValueAt(0), 1);
    // One message per dropped item, in file order. "lost" gets none of its own because the message
    // for its object covers it.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "Name \"go\" of object \"C\" cannot be added to the dictionary; it is left out.",
                  "Object \"C\" cannot be added to the dictionary; it is left out with its input and "
                  "output names."}));
}

TEST_F(UnitTest, EscapedTextsSurvive) {
    auto unit = SampleUnit();
    // Covers the characters that need care in XML, among them "]]>", which would end a CDATA
    // section early.
    AddObject(*unit, "Odd", TYPE_DO, "quotes \" and ' and ]]> & <x>");
    ASSERT_TRUE(unit->ExportXml());
    EXPECT_EQ(DtdErrors(Path("pump.xml")), "");
    auto read = ReadBack(Path("pump.xml"));
    EXPECT_EQ(read->GetIdDict()->GetIdAt(read->GetIdDict()->Find("Odd"))->GetDescription(),
              "quotes \" and ' and ]]> & <x>");
}

// xmllint's UTF-8 text of the XPath expression's value in the file.
std::string XPathText(const std::string& xmlPath, const std::string& expression) {
    const std::string out = xmlPath + ".xpath";
    // The shell's single quotes protect the arguments, so neither the expression nor the path may
    // contain one. Standard error is redirected after standard output and lands in the same file,
    // ready for the failure text below.
    const std::string command =
        "xmllint --nonet --xpath '" + expression + "' '" + xmlPath + "' > '" + out + "' 2>&1";
    // A failure is returned as text, so the caller's comparison fails and shows the reason.
    if (std::system(command.c_str()) != 0)
        return "xmllint failed: " + ReadText(out);
    std::string text = ReadText(out);
    if (!text.empty() && text.back() == '\n') // some versions end the result with a line
        text.pop_back();
    return text;
}

// The letters where windows-1250 and iso-8859-2 differ read back right in any conforming reader.
TEST_F(UnitTest, XmllintReadsTheLettersOfTheCodePage) {
    auto unit = MakeUnit();
    ASSERT_TRUE(unit->OnNewDocument());
    unit->SetPathName(Path("letters.unt"), FALSE);
    // s caron, s acute, z acute, a ogonek, l caron; their capitals and the euro sign.
    AddObject(*unit, "\x9A\x9C\x9F\xB9\xBE", TYPE_DI, "\x8A\x8C\x8F\xA5\xBC \x80");
    ASSERT_TRUE(unit->ExportXml());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(DtdErrors(Path("letters.xml")), "");
    // The unit holds single windows-1250 bytes, while the expected text here is UTF-8 from
    // xmllint: byte 9A must arrive as š. This proves that the declared encoding matches the bytes
    // written, which reading back with the program's own code could not.
    EXPECT_EQ(XPathText(Path("letters.xml"), "string(//IOid/Name)"), "šśźąľ");
    EXPECT_EQ(XPathText(Path("letters.xml"), "string(//IOid/Description)"), "ŠŚŹĄĽ €");
    auto read = ReadBack(Path("letters.xml"));
    EXPECT_EQ(read->GetIdDict()->GetIdAt(0)->GetName(), "\x9A\x9C\x9F\xB9\xBE");
    EXPECT_EQ(read->GetIdDict()->GetIdAt(0)->GetDescription(), "\x8A\x8C\x8F\xA5\xBC \x80");
}

TEST_F(UnitTest, UndefinedBytesAreWrittenAsQuestionMarksAndSaidOnce) {
    auto unit = SampleUnit();
    // Bytes 81, 83 and 98 have no character in windows-1250. Three of them in two texts must still
    // give a single message for the file, and the export counts as successful.
    AddObject(*unit, "Odd\x81", TYPE_DO, "\x83 and \x98");
    ASSERT_TRUE(unit->ExportXml());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{FormatString1(GetString(IDS_XML_UNDEFINED_BYTES), Path("pump.xml"))});
    EXPECT_EQ(DtdErrors(Path("pump.xml")), "");
    auto read = ReadBack(Path("pump.xml"));
    // The replacement is permanent: the object comes back under the name "Odd?", and a search for
    // the original bytes would not find it.
    const CIdName* odd = read->GetIdDict()->GetIdAt(read->GetIdDict()->Find("Odd?"));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetDescription(), "? and ?");
}

TEST_F(UnitTest, SupportFilesAreCopiedOrReported) {
    auto unit = SampleUnit();
    m_app->SetSupportDirectory(DataFile(""));
    ASSERT_TRUE(unit->ExportXml());
    EXPECT_EQ(ReadText(Path("vfsmml.dtd")), ReadText(DataFile("vfsmml.dtd")));
    EXPECT_EQ(ReadText(Path("vfsmml.xsl")), ReadText(DataFile("vfsmml.xsl")));
    EXPECT_TRUE(Messages().empty());

    m_app->SetSupportDirectory(Path("nowhere"));
    // Removing the earlier export makes the existence check below prove that this second run wrote
    // the file.
    std::filesystem::remove(Path("pump.xml"));
    // Missing support files cost a message but not the export, which still returns true.
    EXPECT_TRUE(unit->ExportXml());
    EXPECT_TRUE(std::filesystem::exists(Path("pump.xml")));
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "The files \"vfsmml.dtd\" and \"vfsmml.xsl\" could not be copied to \"" +
                              m_dir.string() + "\"; the XML file was written without them."});
}

// ---- import of a unit file

TEST_F(UnitTest, FailedReadReleasesLockAndCurrentIdDict) {
    // The Input element has no Name, so reading fails partway, after the object itself has been
    // started.
    const std::string xml = "<vfsmml><VFSM type=\"unit\"><Type>t</Type>"
                            "<IOid><Name>C</Name><Type>CMD</Type><Input><Value>1</Value></Input></IOid>"
                            "</VFSM></vfsmml>";
    WriteBytes(Path("bad.xml"), std::vector<std::uint8_t>(xml.begin(), xml.end()));
    CIdDict outer;
    // Declared after the dictionary it points to, so the scope ends before that dictionary is
    // destroyed. Making it current gives the last check a known value: a failed import must put
    // back what was current before, not leave a pointer into the discarded unit.
    CCurrentIdDictScope current(&outer);
    std::unique_ptr<CIdDoc> doc = ImportXmlDocument(Path("bad.xml"));
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid document contetnts"});
    EXPECT_EQ(GetCurrentIdDict(), &outer);
}

TEST_F(UnitTest, LockIsFreeAfterAFailedRead) {
    const std::string xml = "<vfsmml><VFSM type=\"unit\"><IOid><Type>CMD</Type></IOid></VFSM></vfsmml>";
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFromMemory(xml));
    CXmlNode root, node;
    ASSERT_TRUE(doc.FindChild("vfsmml", root));
    ASSERT_TRUE(root.FindChild("VFSM", node));
    auto unit = MakeUnit();
    ASSERT_TRUE(unit->OnNewDocument());
    // Called directly, ReadXml lets the exception out, whereas ImportXmlDocument in the test above
    // turns it into a message and a null result.
    EXPECT_THROW(unit->ReadXml(node), CXmlException);
    bool locked = false;
    // The attempt is made from another thread because a lock that admits its owner again would
    // succeed here even if ReadXml had left it held. The same thread unlocks it, as ownership
    // requires.
    std::thread other([&] {
        locked = unit->GetLock().TryLock();
        if (locked)
            unit->GetLock().Unlock();
    });
    // The join must come before the check: it guarantees that the thread has finished with the
    // captured flag and the unit.
    other.join();
    EXPECT_TRUE(locked);
}

} // namespace
} // namespace unittest
