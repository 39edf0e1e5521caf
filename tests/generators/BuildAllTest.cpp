// Build all: the configuration, every member in the project's order and spec.cpp beside the
// configuration file; the failures that stop it and the one that only withholds the success.

#include "documents/PlantFixture.h"
#include "documents/UnitFixture.h"

#include "documents/PrjXmlImport.h"
#include "generators/BuildAll.h"

#include <cstdlib>
#include <filesystem>

using namespace prjtest;

namespace {

namespace fs = std::filesystem;

// Runs the whole build on projects laid out in a temporary directory and checks the files,
// messages and status text it leaves. One test supplies an open document and a fixed date, one
// takes the example project through build, XML export, import and export again, and one spoils a
// single file or path per round. The application is told which project is current before each
// build. The generated spec.cpp is also handed to a real compiler, since matching text alone would
// not show that it is valid C++.
class BuildAllTest : public PrjTest {
protected:
    // These are the messages kept by the project, which are separate from those shown through the
    // user interface.
    std::vector<std::string> MessageTexts(CPrjDoc& doc) {
        std::vector<std::string> texts;
        for (int i = 0; i < doc.GetMessages()->GetSize(); ++i)
            texts.push_back(doc.GetMessages()->GetAt(i)->m_strText);
        return texts;
    }
    // Months count from 0 and years from 1900, so this is 5 March 2024, the "05-Mar-2024" expected
    // in spec.cpp. A fixed date keeps the generated text the same on any day.
    static std::tm Date() {
        std::tm date{};
        date.tm_mday = 5;
        date.tm_mon = 2;
        date.tm_year = 124;
        return date;
    }
};

// Hands out the one document it holds for its path, and records what it was asked.
class COneOpenDoc : public IOpenMemberDocs {
public:
    // The document is borrowed: the test owns it and must keep it alive for as long as this object
    // may hand it out.
    COneOpenDoc(std::string path, CPrefixDoc* doc) : m_path(std::move(path)), m_doc(doc) {}
    CPrefixDoc* FindOpenDocument(const std::string& path) override {
        // The path is recorded before it is compared, so requests that find nothing are listed
        // too. The comparison is exact, so the build has to ask with the same spelling of the
        // path.
        m_asked.push_back(path);
        return path == m_path ? m_doc : nullptr;
    }
    std::vector<std::string> m_asked;

private:
    std::string m_path;
    CPrefixDoc* m_doc;
};

TEST_F(BuildAllTest, WritesEveryMemberTheConfigurationAndSpecCpp) {
    std::unique_ptr<CPrjDoc> plant = MakePlant(Path("p"));
    m_app->SetCurrentProject(plant.get());
    // The machine is open, with a change not yet saved: its document is built, not its file.
    std::unique_ptr<CFsmDoc> open = fsmtest::MakeDoc();
    ASSERT_TRUE(open->OnOpenDocument(Path("p/lamp.fsm")));
    open->SetPathName(Path("p/lamp.fsm"), FALSE);
    // The prefix is changed in memory and not saved, so the file on disk keeps its old one.
    // Finding "OPN" in the output therefore proves that the open document was used.
    open->SetPrefix("OPN");
    COneOpenDoc openDocs(Path("p/lamp.fsm"), open.get());
    const std::tm date = Date();
    ASSERT_TRUE(BuildAll(*plant, &openDocs, &date))
        << ::testing::PrintToString(MessageTexts(*plant)) << ::testing::PrintToString(Messages());
    EXPECT_EQ(m_ui->StatusText(), "File(s) built succesfully !");
    // Asked for the project's XML, then for the walk.
    EXPECT_EQ(openDocs.m_asked, (std::vector<std::string>{Path("p/lamp.fsm"), Path("p/pump.unt"),
                                                          Path("p/lamp.fsm"), Path("p/pump.unt")}));
    EXPECT_NE(unittest::ReadText(Path("p/Xml/plant.prj.xml")).find("<Prefix>OPN</Prefix>"),
              std::string::npos);
    EXPECT_EQ(open->GetPrefix(), "OPN"); // still there, not closed by the build

    // The machine yields .str, .iod and .h files, the unit just .iod and .h. The configuration
    // comes from the project itself.
    for (const char* file :
         {"Conf/plant.krd", "Conf/lamp.str", "Conf/lamp.iod", "Conf/lamp.h", "Conf/pump.iod", "Conf/pump.h",
          "Xml/plant.prj.xml", "Xml/lamp.xml", "Xml/pump.xml", "Conf/spec.cpp"})
        EXPECT_TRUE(fs::exists(Path("p/") + file)) << file;
    const std::string spec = unittest::ReadText(Path("p/Conf/spec.cpp"));
    EXPECT_NE(spec.find("// CREATION  : 05-Mar-2024\r\n"), std::string::npos);
    EXPECT_NE(spec.find("// for plant.prj project.\r\n"), std::string::npos);
    EXPECT_NE(spec.find("\"H KORBANET " + Path("p/Conf/plant.krd") + "\",\r\n"), std::string::npos);
    EXPECT_NE(spec.find("OPN"), std::string::npos) << "the open document's prefix";
    // The tables are numbered from A0 in the order they are built: the configuration, then the
    // members. Headers get no entry, so the number goes from A1 to A2 within the lamp and on to A3
    // for the pump.
    EXPECT_NE(spec.find("\tm_Tables.insert(TMap::value_type(\"plant.krd\" ,A0));\r\n"
                        "\tm_Tables.insert(TMap::value_type(\"lamp.str\" ,A1));\r\n"
                        "\tm_Tables.insert(TMap::value_type(\"lamp.iod\" ,A2));\r\n"
                        "\tm_Tables.insert(TMap::value_type(\"pump.iod\" ,A3));\r\n"),
              std::string::npos)
        << spec;
    // The constants hold the lines without their CR.
    EXPECT_EQ(spec.find("\r\","), std::string::npos);
    // The compiler checks the syntax and writes no object file, taking its includes from the test
    // runtime directory. The paths are quoted for the shell, and the output goes to a log that is
    // printed if the check fails.
    const std::string command = "c++ -fsyntax-only -x c++ -I'" + std::string(PENDRAL_SOURCE_DIR) +
                                "/tests/generators/runtime' '" + Path("p/Conf/spec.cpp") + "' > '" +
                                Path("cc.log") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << unittest::ReadText(Path("cc.log"));
}

// The example plant: Build all writes everything, its project XML is valid and shown, and it imports
// into a project that exports the same file (the template member and the string resources have no
// XML form and do not come along).
TEST_F(BuildAllTest, ExamplePlantBuildsAndItsXmlRoundTrips) {
    // The example is copied first because the build writes its results into the project's own
    // directories, which must not happen in the source tree.
    fs::copy(std::string(PENDRAL_SOURCE_DIR) + "/data/example", Path("plant"), fs::copy_options::recursive);
    std::unique_ptr<CPrjDoc> plant = OpenProject(Path("plant/plant.prj"));
    ASSERT_NE(plant, nullptr);
    m_app->SetSupportDirectory(std::string(PENDRAL_SOURCE_DIR) + "/data");
    m_app->SetCurrentProject(plant.get());
    // No open documents and no date are passed here, so the members come from their files.
    ASSERT_TRUE(BuildAll(*plant)) << ::testing::PrintToString(MessageTexts(*plant));
    for (const char* file : {"Conf/plant.krd", "Conf/pump.str", "Conf/valve.iod", "Conf/motor.iod",
                             "Conf/tank.iod", "Conf/spec.cpp", "Xml/pump.xml"})
        EXPECT_TRUE(fs::exists(Path("plant/") + file)) << file;
    const std::string command = "c++ -fsyntax-only -x c++ -I'" + std::string(PENDRAL_SOURCE_DIR) +
                                "/tests/generators/runtime' '" + Path("plant/Conf/spec.cpp") + "' > '" +
                                Path("cc.log") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << unittest::ReadText(Path("cc.log"));
    EXPECT_EQ(unittest::ReadText(Path("plant/Conf/spec.cpp")).find("\r\","), std::string::npos);

    const std::string xml = Path("plant/Xml/plant.prj.xml");
    // An empty string means the validator found nothing wrong.
    EXPECT_EQ(unittest::DtdErrors(xml), "");
    // The stylesheet is applied without network access, and only the exit code counts; the page
    // itself is not compared.
    const std::string html = "xsltproc --nonet -o '" + Path("plant.html") + "' '" +
                             unittest::DataFile("vfsmml.xsl") + "' '" + xml + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(html.c_str()), 0);
    // The application must let go of the project before it is destroyed, or it would be left with
    // a dangling pointer.
    m_app->SetCurrentProject(nullptr);
    plant.reset();

    fs::create_directories(Path("copy"));
    std::unique_ptr<CPrjDoc> copy = ImportXmlProject(xml, Path("copy"));
    ASSERT_NE(copy, nullptr);
    // The imported project is closed and opened again from disk, so that the export below works
    // from what the import wrote and not from what it still held in memory.
    copy.reset();
    copy = OpenProject(Path("copy/plant.prj"));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->ExportXml());
    // The files must match byte for byte, so a changed member order or a lost attribute would fail
    // here.
    EXPECT_EQ(unittest::ReadText(Path("copy/Xml/plant.prj.xml")), unittest::ReadText(xml));
    EXPECT_FALSE(fs::exists(Path("copy/tank.tml")));
    EXPECT_FALSE(fs::exists(Path("copy/StringRes.txt")));
}

TEST_F(BuildAllTest, FailuresAreMessagesAndNoSuccess) {
    // The spoil step runs on a finished plant just before the build. specWritten separates
    // failures that stop the build before spec.cpp from those that let it finish and merely
    // withhold the success.
    const struct {
        const char* what;
        std::function<void(const std::string& dir)> spoil;
        const char* message;
        bool specWritten;
    } cases[] = {
        {"a member cannot be loaded",
         [](const std::string& dir) { std::ofstream(dir + "/lamp.fsm", std::ios::trunc) << "not a machine"; },
         "ERROR! Export failed for \"lamp.fsm\" file", false},
        {"the configuration file cannot be written",
         [](const std::string& dir) { fs::create_directories(dir + "/Conf/plant.krd"); },
         "ERROR! Build all stopped: the configuration file was not written", false},
        {"the project's XML cannot be written",
         [](const std::string& dir) { fs::create_directories(dir + "/Xml/plant.prj.xml"); },
         "ERROR! XML export failed for \"plant.prj.xml\" file", true},
        {"a member's XML cannot be written",
         [](const std::string& dir) { fs::create_directories(dir + "/Xml/pump.xml"); },
         "ERROR! XML export failed for \"pump.unt\" file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a directory named after its description, so no files from an earlier
        // round can make spec.cpp appear to exist.
        const std::string dir = Path(c.what);
        std::unique_ptr<CPrjDoc> plant = MakePlant(dir);
        m_app->SetCurrentProject(plant.get());
        c.spoil(dir);
        m_ui->Clear();
        // The result is false in all four cases, including the two in which spec.cpp was written.
        EXPECT_FALSE(BuildAll(*plant));
        const std::vector<std::string> texts = MessageTexts(*plant);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end())
            << ::testing::PrintToString(texts);
        EXPECT_EQ(fs::exists(dir + "/Conf/spec.cpp"), c.specWritten);
        EXPECT_NE(m_ui->StatusText(), "File(s) built succesfully !");
        m_app->SetCurrentProject(nullptr);
    }
}

} // namespace
