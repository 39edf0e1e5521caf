// The project's XML: the file the export writes, the import into a folder and the round trip, and
// the refusals of names that would lead out of the chosen folder.

#include "PlantFixture.h"
#include "UnitFixture.h"

#include "documents/PrjXmlImport.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/messages/PrjMessage.h"
#include "model/services/CurrentProject.h"
#include "model/services/Template.h"
#include "model/table/AlwaysTable.h"
#include "model/xml/XmlDoc.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

using namespace prjtest;

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
    return unittest::ReadText(path);
}

// Lists the regular files below the directory, with relative paths and forward slashes, sorted so
// that comparisons do not depend on the order the file system returns. Directories are left out,
// even one named like a member file. The error code makes a folder that does not exist give an
// empty list instead of an exception.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), dir).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

class PrjXmlTest : public PrjTest {
protected:
    // Imports the file into the folder; the project (current), or null.
    std::unique_ptr<CPrjDoc> Import(const std::string& xml, const std::string& folder) {
        // Creating a folder that exists is no error and keeps its contents, so a test can put
        // files there before it calls this.
        fs::create_directories(folder);
        return ImportXmlProject(xml, folder);
    }

    std::string WriteXml(const std::string& name, const std::string& body) {
        const std::string path = Path(name);
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n" << body;
        return path;
    }
};

TEST_F(PrjXmlTest, ExportIsValidAndShownAndImportsToTheSameFile) {
    std::unique_ptr<CPrjDoc> plant = MakePlant(Path("a"));
    // A level other than the default 1, so that the check after the import can tell a lost setting
    // from a kept one.
    plant->SetWarningLevel(3);
    ASSERT_TRUE(plant->ExportXml());
    const std::string first = Path("a/Xml/plant.prj.xml");
    EXPECT_EQ(unittest::DtdErrors(first), "");
    const std::string html = Path("plant.html");
    // The exit status is 0 only if the style sheet could be applied to the whole export. The paths
    // are quoted for the shell, and --nonet keeps the run from fetching anything over the network.
    const std::string command = "xsltproc --nonet -o '" + html + "' '" + unittest::DataFile("vfsmml.xsl") +
                                "' '" + first + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(Text(html).find("<title>Project plant</title>"), std::string::npos);
    const std::string xml = unittest::Lf(Text(first));
    for (const char* part :
         {"<vfsmml project=\"true\">\n    <Name>plant</Name>\n",
          "<Description link=\"http://example.org/plant\" image=\"Graphics/System plant.jpg\">",
          "<!-- Predefined VFSM definitions -->", "<Type>lamp</Type>", "<Object Pos=", "<Name>L1</Name>",
          "<Name>Sensor</Name>\n", "<State id=\"2\"", "<![CDATA[A pump\r\nwith a valve]]>",
          "<Name>start</Name>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    // The first project is gone before the import starts, so what the imported one holds comes
    // from the XML file alone.
    plant.reset();

    std::unique_ptr<CPrjDoc> back = Import(first, Path("b"));
    ASSERT_NE(back, nullptr) << ::testing::PrintToString(Messages());
    // The import writes the project and one file for each of the two members, and nothing else: no
    // XML or graphics directory appears in the folder.
    EXPECT_EQ(FilesIn(Path("b")), (std::vector<std::string>{"lamp.fsm", "plant.prj", "pump.unt"}));
    EXPECT_EQ(back->GetPathName(), Path("b/plant.prj"));
    EXPECT_FALSE(back->IsModified());
    ASSERT_EQ(back->GetMemberCount(), 2);
    const CGenericElement* key =
        back->GetTypes().GetDict(TYPE_DI)->GetElement(back->GetTypes().GetDict(TYPE_DI)->Find("Key"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetDescription(), "The key\r\nat the door");
    EXPECT_EQ(key->GetLink(), "http://example.org/key");
    EXPECT_EQ(back->m_strDescription, "The plant\r\nof lamps");
    EXPECT_NE(BoxOf(*back, "L1"), nullptr);
    EXPECT_EQ(back->GetWarningLevel(), 1) << "the project's settings are not in its XML";

    // The imported project is opened again from its file, as a user would, and exported.
    back.reset();
    std::unique_ptr<CPrjDoc> reopened = OpenProject(Path("b/plant.prj"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(reopened->ExportXml());
    // The two projects lie in different folders, a and b, so equal texts also show that the export
    // holds no path of its own folder.
    EXPECT_EQ(Text(Path("b/Xml/plant.prj.xml")), Text(first));
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

// The picture is given relative to the directory of the XML file, not to the project. From
// "Out/Xml" two steps up lead to the project folder, so "Pics/Big" becomes "../../Pics/Big"; with
// both directories the same only the file name is left; an absolute graphics directory is taken as
// it is.
TEST_F(PrjXmlTest, DescriptionWithoutLinkOrTextHasOnlyThePicture) {
    const struct {
        const char* xmlDir;
        const char* graphicsDir;
        const char* image;
    } cases[] = {{"Xml", "Xml/Graphics", "Graphics/System plant.jpg"},
                 {"Xml", "Pics", "../Pics/System plant.jpg"},
                 {"Out/Xml", "Pics/Big", "../../Pics/Big/System plant.jpg"},
                 {"Xml", "Xml", "System plant.jpg"},
                 {"Xml", "/srv/pics", "/srv/pics/System plant.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.graphicsDir);
        auto doc = MakeProject();
        ASSERT_TRUE(doc->OnNewDocument());
        // The project is saved before the export because the XML file takes its name and its place
        // from the project file.
        ASSERT_TRUE(doc->OnSaveDocument(Path("plant.prj")));
        doc->SetDirectories(c.xmlDir, "Conf", c.graphicsDir);
        doc->m_strGraphicsDir = c.graphicsDir; // an absolute one too, as a project file may hold it
        ASSERT_TRUE(doc->ExportXml());
        // The closing "/>" straight after the image is part of the searched text, so a link
        // attribute or a description text would make the search fail.
        EXPECT_NE(Text(Path(std::string(c.xmlDir) + "/plant.prj.xml"))
                      .find(std::string("<Description image=\"") + c.image + "\"/>"),
                  std::string::npos);
    }
}

TEST_F(PrjXmlTest, FailedWriteIsAnErrorOfTheBuild) {
    auto doc = MakeProject();
    ASSERT_TRUE(doc->OnNewDocument());
    ASSERT_TRUE(doc->OnSaveDocument(Path("plant.prj")));
    // This makes the write fail whatever rights the test runs with, because a directory cannot be
    // opened as a file for writing.
    fs::create_directories(Path("Xml/plant.prj.xml")); // a directory stands where the file goes
    EXPECT_FALSE(doc->ExportXml());
    EXPECT_FALSE(doc->IsXmlExported());
    // The failure goes to the project's own message list, as exactly one entry, and the project
    // does not count as exported.
    ASSERT_EQ(doc->GetMessages()->GetSize(), 1);
    EXPECT_EQ(doc->GetMessages()->GetAt(0)->m_strText, "ERROR! XML export failed for \"plant.prj.xml\" file");
    EXPECT_EQ(doc->GetMessages()->GetAt(0)->m_nSeverity, 1);
}

// The flag is in capitals here, while the export writes "true"; the import takes both.
std::string ProjectXml(const std::string& name, const std::string& members) {
    return "<vfsmml project=\"TRUE\"><Name>" + name + "</Name>" + members + "</vfsmml>";
}

// A small machine that can be imported: one object, named after the type, and one state. The type
// also names the member file, so "m" becomes m.fsm.
std::string MachineElement(const std::string& type) {
    return "<VFSM type=\"vfsm\"><Type>" + type + "</Type><Object><Name>" + type +
           "_1</Name></Object><State id=\"1\"><Name>Init</Name></State></VFSM>";
}

// A bad project name refuses the whole import, as the project file itself takes that name. A bad
// member name costs only that member: the project and the good member "ok" are still imported.
TEST_F(PrjXmlTest, NamesThatLeadOutOfTheFolderAreRefused) {
    const struct {
        const char* name;
        const char* member;
        const char* message; // empty: imported
        std::vector<std::string> files;
    } cases[] = {
        {"../evil", "m", "Invalid document contents", {}},
        {"/tmp/evil", "m", "Invalid document contents", {}},
        {"C:evil", "m", "Invalid document contents", {}},
        {"back\\slash", "m", "Invalid document contents", {}},
        {"line\nend", "m", "Invalid document contents", {}},
        {"", "m", "Invalid document contents", {}},
        {"plant",
         "../m",
         "\"../m\" is not imported: its name would name a file outside the chosen folder.",
         {"plant.prj"}},
        {"plant",
         "sub/m",
         "\"sub/m\" is not imported: its name would name a file outside the chosen folder.",
         {"plant.prj"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.member);
        const std::string folder = Path("in");
        fs::remove_all(folder);
        // Seen from the folder "in", "../evil" would land here. It is removed so that a leftover
        // of one case cannot disturb the next.
        fs::remove_all(Path("evil.prj"));
        m_ui->Clear();
        const std::string xml =
            WriteXml("crafted.xml", ProjectXml(c.name, MachineElement(c.member) + MachineElement("ok")));
        std::unique_ptr<CPrjDoc> doc = Import(xml, folder);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().front(), c.message);
        std::vector<std::string> files = c.files;
        // The table's file list only tells whether the import goes ahead. If it does, the expected
        // files are the project and the good member, in the sorted order that FilesIn gives.
        if (!files.empty()) {
            ASSERT_NE(doc, nullptr);
            files = {"ok.fsm", "plant.prj"};
            EXPECT_EQ(TypeOf(*doc, c.member), nullptr);
            EXPECT_NE(TypeOf(*doc, "ok"), nullptr);
            EXPECT_EQ(doc->GetMembers().GetCount(), 1u);
        } else {
            EXPECT_EQ(doc, nullptr);
        }
        // Nothing anywhere else.
        std::vector<std::string> everywhere{"crafted.xml"};
        for (const std::string& file : files)
            everywhere.push_back("in/" + file);
        // Lists the test's whole directory, not just the import folder, so a file that landed
        // beside "in" would show up. The expected names are already in sorted order.
        EXPECT_EQ(FilesIn(Path("")), everywhere);
    }
}

TEST_F(PrjXmlTest, SecondMemberOfTheSameNameAndUnknownTypesAreLeftOut) {
    const std::string unknown =
        "<VFSM type=\"predefined\"><Type>XYZ</Type><Object><Name>x</Name></Object></VFSM>";
    // Type names are compared without regard to case: "M" counts as a repetition of "m", and the
    // first description wins. The unknown type comes first in the file, which shows that skipping
    // it does not end the import.
    const std::string xml =
        WriteXml("twice.xml", ProjectXml("plant", unknown + MachineElement("m") + MachineElement("M")));
    std::unique_ptr<CPrjDoc> doc = Import(xml, Path("in"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "There is no object type \"XYZ\"; its objects are not imported.",
                              "\"M\" is described more than once; only its first description is imported."}));
    EXPECT_EQ(FilesIn(Path("in")), (std::vector<std::string>{"m.fsm", "plant.prj"}));
}

// A name that windows-1250 cannot hold refuses the import before anything is written; a free text
// keeps "?" with one warning each.
TEST_F(PrjXmlTest, TextsThatWindows1250CannotHold) {
    const std::string pump = "\xD0\x9D\xD0\xB0"; // two Cyrillic letters
    const std::string shown = "<U+041D><U+0430>";
    const auto refused = [&](const std::string& where) {
        return "The file is not imported: element \"" + where + "\" (line 2) holds \"" + shown +
               "\", a name with characters that windows-1250 cannot hold.";
    };
    const auto warned = [&](const std::string& where) {
        return "Warning: element \"" + where + "\" (line 2) holds \"" + shown +
               "\"; the characters that windows-1250 cannot hold became \"?\".";
    };
    const auto counter = [](const std::string& object, const std::string& property,
                            const std::string& value) {
        return "<VFSM type=\"predefined\"><Type>CNT</Type><Object><Name>" + object + "</Name>" +
               "<Property><Name>" + property + "</Name><Value>" + value +
               "</Value></Property></Object></VFSM>";
    };
    // Whether a text is a name depends on where it stands: the value of "FunctionName" is refused,
    // while the value of "Text" is only warned about. In the state case the first machine is fine
    // and the second is not, and still not even m.fsm may be written.
    const struct {
        const char* name;
        std::string members;
        std::vector<std::string> messages;
        std::vector<std::string> files; // empty: refused
    } cases[] = {
        {"a member file name", MachineElement(pump), {refused("VFSM/Type")}, {}},
        {"an object", counter(pump, "Text", "t"), {refused("VFSM/Object/Name")}, {}},
        {"a property that names a function",
         counter("c1", "FunctionName", pump),
         {refused("VFSM/Object/Property/Value")},
         {}},
        {"a state",
         MachineElement("m") + "<VFSM type=\"vfsm\"><Type>n</Type><State><Name>" + pump +
             "</Name></State></VFSM>",
         {refused("VFSM/State/Name")},
         {}},
        {"an alarm text and a description",
         counter("c1", "Text", pump) + "<VFSM type=\"vfsm\"><Type>m</Type><Description>" + pump +
             "</Description><State><Name>Init</Name></State></VFSM>",
         {warned("VFSM/Object/Property/Value"), warned("VFSM/Description")},
         {"m.fsm", "plant.prj"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Path("in"));
        m_ui->Clear();
        // WriteXml is not used here, since it declares windows-1250 and the Cyrillic letters are
        // given as UTF-8 bytes.
        const std::string path = Path("utf8.xml");
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                            << ProjectXml("plant", c.members);
        std::unique_ptr<CPrjDoc> doc = Import(path, Path("in"));
        EXPECT_EQ(Messages(), c.messages);
        // A project comes back exactly in the cases that expect files. After a refusal the folder
        // exists, made by the Import helper, but is empty.
        EXPECT_EQ(doc != nullptr, !c.files.empty());
        EXPECT_EQ(FilesIn(Path("in")), c.files);
    }
}

// A value out of range in the file warns in the project being imported, which the application
// does not hold yet.
TEST_F(PrjXmlTest, OutOfRangeValuesWarnInTheImportedProject) {
    const std::string counter = "<VFSM type=\"predefined\"><Type>CNT</Type><Object><Name>c1</Name>"
                                "<Property><Name>Const</Name><Value>70000</Value></Property></Object></VFSM>";
    const std::string xml = WriteXml("range.xml", ProjectXml("plant", counter));
    // The precondition of the test: with no current project to fall back on, the warning can only
    // be found below if it went to the project under construction.
    ASSERT_EQ(m_app->GetCurrentProject(), nullptr);
    std::unique_ptr<CPrjDoc> doc = Import(xml, Path("in"));
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(Messages());
    std::vector<std::string> texts;
    for (int i = 0; i < doc->GetMessages()->GetSize(); ++i)
        texts.push_back(doc->GetMessages()->GetAt(i)->m_strText);
    // Only the property's name is looked for, so other messages and the exact wording do not
    // matter.
    EXPECT_THAT(texts, ::testing::Contains(::testing::HasSubstr("Const"))) << ::testing::PrintToString(texts);
}

// A project becomes current when its step starts, not when it is made; a step that fails puts the
// project that was current before it back.
TEST_F(PrjXmlTest, AFailedOpenOrImportRestoresThePreviousProject) {
    std::unique_ptr<CPrjDoc> previous = MakeProject();
    ASSERT_TRUE(previous->OnNewDocument());
    // OnNewDocument has made this project the current one; merely constructing the next one must
    // not change that.
    ASSERT_EQ(GetCurrentPrjDoc(), previous.get());
    const std::unique_ptr<CPrjDoc> unopened = MakeProject();
    EXPECT_EQ(GetCurrentPrjDoc(), previous.get());

    std::ofstream(Path("bad.prj")) << "not a project";
    // Two different failures: a file that exists but has no valid signature, and one that is not
    // there. Both have to give the place back.
    EXPECT_EQ(OpenProject(Path("bad.prj")), nullptr);
    EXPECT_EQ(OpenProject(Path("missing.prj")), nullptr);
    EXPECT_EQ(GetCurrentPrjDoc(), previous.get());

    // Refused after the import has read the file: an existing member is not to be replaced.
    fs::create_directories(Path("in"));
    std::ofstream(Path("in/m.fsm")) << "old";
    // The answer is queued before the import, which asks about m.fsm. The No makes it give up at a
    // point where the new project has already been filled from the XML.
    m_ui->QueueAnswer(IDNO);
    EXPECT_EQ(Import(WriteXml("p.xml", ProjectXml("plant", MachineElement("m"))), Path("in")), nullptr);
    EXPECT_EQ(GetCurrentPrjDoc(), previous.get());

    // Destroying the current project leaves none current, although the unopened one is still
    // alive: it does not move up.
    previous.reset();
    EXPECT_EQ(GetCurrentPrjDoc(), nullptr);
}

// Only one of the two target files exists in each case, so one question is asked and one answer is
// enough.
TEST_F(PrjXmlTest, ExistingFilesAreReplacedOnlyAfterYes) {
    const std::string xml = WriteXml("p.xml", ProjectXml("plant", MachineElement("m")));
    const struct {
        const char* existing;
        int answer;
        bool imported;
    } cases[] = {{"plant.prj", IDNO, false}, {"m.fsm", IDNO, false}, {"m.fsm", IDYES, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing + std::to_string(c.answer));
        fs::remove_all(Path("in"));
        fs::create_directories(Path("in"));
        std::ofstream(Path("in/") + c.existing) << "old";
        m_ui->Clear();
        m_ui->QueueAnswer(c.answer);
        std::unique_ptr<CPrjDoc> doc = Import(xml, Path("in"));
        EXPECT_EQ(doc != nullptr, c.imported);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().front(),
                  "File \"" + Path("in/") + c.existing + "\" already exists. Overwrite ?");
        if (c.imported) {
            EXPECT_EQ(FilesIn(Path("in")), (std::vector<std::string>{"m.fsm", "plant.prj"}));
            EXPECT_NE(Text(Path("in/m.fsm")), "old");
        } else {
            // After a No the folder is as it was: the old file has its contents, and the other
            // file of the import has not been created.
            EXPECT_EQ(FilesIn(Path("in")), std::vector<std::string>{c.existing});
            EXPECT_EQ(Text(Path("in/") + c.existing), "old");
        }
    }
}

TEST_F(PrjXmlTest, FailedImportRemovesWhatItCreated) {
    // A member whose file cannot be written: the folder holds a directory of that name.
    const std::string xml = WriteXml("p.xml", ProjectXml("plant", MachineElement("a") + MachineElement("b")));
    fs::create_directories(Path("in/b.fsm"));
    std::ofstream(Path("in/plant.prj")) << "old";
    // A directory in the place of a member file is asked about like an existing file, so two
    // answers are needed. The Yes does not help: the write of b.fsm fails all the same.
    m_ui->QueueAnswer(IDYES); // plant.prj
    m_ui->QueueAnswer(IDYES); // b.fsm
    EXPECT_EQ(Import(xml, Path("in")), nullptr);
    // FilesIn skips the directory b.fsm, so the list shows that no a.fsm is left behind and that
    // plant.prj is there with its old contents.
    EXPECT_EQ(FilesIn(Path("in")), std::vector<std::string>{"plant.prj"});
    EXPECT_EQ(Text(Path("in/plant.prj")), "old");
}

// A later member that cannot be written: the files already replaced get their old contents back,
// and the message names the file and the reason.
TEST_F(PrjXmlTest, AFailedImportPutsBackTheFilesItReplaced) {
    // With ".fsm" the name has 304 characters, more than the 255 bytes that common file systems
    // allow, so this member cannot be written.
    const std::string longName(300, 'b');
    const std::string xml = WriteXml(
        "p.xml", ProjectXml("plant", MachineElement("a") + MachineElement("c") + MachineElement(longName)));
    fs::create_directories(Path("in"));
    for (const char* name : {"plant.prj", "a.fsm"})
        std::ofstream(Path("in/") + name) << "old " << name;
    m_ui->QueueAnswer(IDYES); // plant.prj
    m_ui->QueueAnswer(IDYES); // a.fsm
    EXPECT_EQ(Import(xml, Path("in")), nullptr);
    // No c.fsm may be left: it did not exist before, so undoing the import means removing it,
    // while plant.prj and a.fsm are restored. The question was asked for those two only, hence two
    // answers.
    EXPECT_EQ(FilesIn(Path("in")), (std::vector<std::string>{"a.fsm", "plant.prj"}));
    EXPECT_EQ(Text(Path("in/plant.prj")), "old plant.prj");
    EXPECT_EQ(Text(Path("in/a.fsm")), "old a.fsm");
    ASSERT_FALSE(Messages().empty());
    EXPECT_THAT(Messages().back(), ::testing::HasSubstr(longName + ".fsm")) << Messages().back();
    EXPECT_THAT(Messages().back(), ::testing::HasSubstr("too long")) << Messages().back();
}

TEST_F(PrjXmlTest, PositionOfAnObjectIsPendingOnlyWithAPoint) {
    const std::string a = "<VFSM type=\"vfsm\"><Type>a</Type>"
                          "<Object Pos=\"300;40\"><Name>A1</Name></Object>"
                          "<Object Pos=\"\"><Name>A2</Name></Object>"
                          "<Object><Name>A3</Name></Object>"
                          "<State id=\"1\"><Name>Init</Name></State></VFSM>";
    CXmlDoc file;
    ASSERT_TRUE(file.Load(WriteXml("p.xml", ProjectXml("plant", a))));
    CXmlNode root;
    ASSERT_TRUE(file.FindChild("vfsmml", root));
    auto doc = MakeProject();
    ASSERT_TRUE(doc->OnNewDocument());
    // The XML is read straight into a new document instead of going through the whole import,
    // because the pending positions are to be seen before a diagram layout uses them.
    ASSERT_TRUE(doc->ReadXml(root));
    const CFsmDict* type = TypeOf(*doc, "a");
    ASSERT_NE(type, nullptr);
    // An empty Pos attribute counts as no position, just like a missing one. Only a pending
    // position has a meaning, so the point is compared for A1 alone.
    const struct {
        const char* name;
        BYTE pending;
        CPoint position;
    } cases[] = {{"A1", 1, CPoint(300, 40)}, {"A2", 0, CPoint()}, {"A3", 0, CPoint()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* element = dynamic_cast<const CFsmElement*>(type->GetElement(type->Find(c.name)));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->m_bPosPending, c.pending);
        if (c.pending) {
            EXPECT_EQ(element->m_importedPos, c.position);
        }
    }
    // The path is made of the folder, the type name and the extension of the member's kind. The
    // list lives only as long as the import data, so it is empty after ClearImportData.
    EXPECT_EQ(doc->GetImportedMemberPaths("/f/"), std::vector<std::string>{"/f/a.fsm"});
    doc->ClearImportData();
    EXPECT_TRUE(doc->GetImportedMemberPaths("/f/").empty());
}

// A machine that commands a machine of a type later in the file: the commands are numbered by that
// machine's template once every machine is read, and the file saved holds the numbers.
TEST_F(PrjXmlTest, TemplateCommandsAreResolvedAndSavedWhateverTheOrder) {
    // The output "go" and the input "start" of machine b are paired by their common value 7, and
    // the description "b" names the machine commanded. When this machine is read, b has not been
    // described yet, so the number can only be settled later.
    const std::string a = "<VFSM type=\"vfsm\"><Type>a</Type>"
                          "<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>"
                          "<IOid id=\"2\"><Name>ToB</Name><Type>CMD-OUT</Type><Description>b</Description>"
                          "<Output><Name>go</Name><Value>7</Value></Output></IOid>"
                          "<State id=\"1\"><Name>Init</Name><EntryAction>go</EntryAction></State></VFSM>";
    const std::string b = "<VFSM type=\"vfsm\"><Type>b</Type>"
                          "<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type>"
                          "<Input><Name>start</Name><Value>7</Value></Input></IOid>"
                          "<State id=\"1\"><Name>Init</Name></State></VFSM>";
    std::unique_ptr<CPrjDoc> doc = Import(WriteXml("p.xml", ProjectXml("plant", a + b)), Path("in"));
    ASSERT_NE(doc, nullptr);
    const ITemplate* tmpl = FindTemplateByName("b");
    ASSERT_NE(tmpl, nullptr);
    // The expected number is the slot of "start" among the commands of b's template, not the 7 of
    // the file.
    const WORD start = tmpl->GetCommands().Find("start");
    ASSERT_NE(start, kNoSlot);
    // The machine is opened from its file, so the check covers what was saved and not only what
    // the project holds in memory.
    std::unique_ptr<CFsmDoc> machine = fsmtest::MakeDoc();
    ASSERT_TRUE(machine->OnOpenDocument(Path("in/a.fsm")));
    CIODict& outputs = machine->GetAllDict().GetOutputDict();
    const auto* go = dynamic_cast<const COutName*>(outputs.GetAt(outputs.Find("go")));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetValue(), start);
}

// Lost by the import: the diagram is laid out anew from the origin, so the boxes keep their
// distances, not their places.
TEST_F(PrjXmlTest, BoxesKeepTheirDistancesNotTheirPlaces) {
    const std::string a = "<VFSM type=\"vfsm\"><Type>a</Type>"
                          "<Object Pos=\"300;40\"><Name>A1</Name></Object>"
                          "<Object Pos=\"500;90\"><Name>A2</Name></Object>"
                          "<State id=\"1\"><Name>Init</Name></State></VFSM>";
    std::unique_ptr<CPrjDoc> doc = Import(WriteXml("p.xml", ProjectXml("plant", a)), Path("in"));
    ASSERT_NE(doc, nullptr);
    const CGraphVfsm* a1 = BoxOf(*doc, "A1");
    const CGraphVfsm* a2 = BoxOf(*doc, "A2");
    ASSERT_NE(a1, nullptr);
    ASSERT_NE(a2, nullptr);
    // The differences of the two positions: 500 - 300 = 200 across and 90 - 40 = 50 down.
    EXPECT_EQ(a2->m_rect.TopLeft() - a1->m_rect.TopLeft(), CSize(200, 50));
}

// Positions beyond what the diagram holds are clamped as they are read: every box keeps its size.
TEST_F(PrjXmlTest, ExtremePositionsAreClampedToTheDiagram) {
    // The values are the ends of the 32-bit range and one number beyond it. Unclamped, a left edge
    // at 2147483647 would overflow as soon as the box width of 300 was added.
    const std::string a = "<VFSM type=\"vfsm\"><Type>a</Type>"
                          "<Object Pos=\"2147483647;50\"><Name>A1</Name></Object>"
                          "<Object Pos=\"-2147483648;-2147483648\"><Name>A2</Name></Object>"
                          "<Object Pos=\"99999999999;2147483647\"><Name>A3</Name></Object>"
                          "<State id=\"1\"><Name>Init</Name></State></VFSM>";
    std::unique_ptr<CPrjDoc> doc = Import(WriteXml("p.xml", ProjectXml("plant", a)), Path("in"));
    ASSERT_NE(doc, nullptr);
    for (const char* name : {"A1", "A2", "A3"}) {
        const CGraphVfsm* box = BoxOf(*doc, name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->m_rect.Size(), CSize(300, 150)) << name;
    }
    // A1 is clamped to the upper limit and A2 to the lower one, so they lie twice the limit apart.
    // The distance is compared rather than the places, because the layout moves all boxes
    // together.
    EXPECT_EQ(BoxOf(*doc, "A1")->m_rect.left - BoxOf(*doc, "A2")->m_rect.left,
              2 * machine_diagram::kCoordLimit);
}

} // namespace
