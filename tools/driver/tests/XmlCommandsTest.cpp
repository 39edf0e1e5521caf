// export-xml and import-xml as the driver runs them, with new unt, build and dump of a unit.

#include "Driver.h"
#include "tests/TestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace driver {
namespace {

// The shipped support files, in the source tree (named by the build, not by __FILE__, which a
// compiler cache may have made relative).
std::string DataFile(const std::string& name) {
    return (std::filesystem::path(PENDRAL_SOURCE_DIR) / "data" / name).string();
}

// Runs the driver inside the test process, with its output and error texts caught in m_out and
// m_err. Run empties both streams first, so a check sees the texts of the latest command and not
// those of an earlier one.
class XmlCommandsTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_temp.Path(name); }
    void Write(const std::string& name, const std::string& text) const {
        // Binary mode writes the bytes as given, and the stream closes at the end of the
        // statement, so a command can read the complete file right after.
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int Run(std::vector<std::string> args) {
        m_out.str({});
        m_err.str({});
        return RunDriver(args, m_out, m_err);
    }
    // Checks the document against the shipped DTD with the external tool xmllint, with network
    // access off. The result is true for exit status 0, so a system without xmllint gives false
    // just as an invalid document does. The paths stand between single quotes for the shell and
    // must not contain one themselves.
    static bool Valid(const std::string& xml) {
        const std::string command = "xmllint --noout --nonet --dtdvalid '" + DataFile("vfsmml.dtd") + "' '" +
                                    xml + "' > /dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    CTestDir m_temp{"xmlcmd"};
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// Two states that lead to each other: Init goes to Going on "on", and Going returns on "off". Both
// conditions name inputs declared under Key, and the entry action "run" names the output declared
// under Drive, so these names must change together. The "&" in the CDATA description shows whether
// the round trip keeps that section.
const char* const kMachine = R"(<?xml version="1.0" encoding="windows-1250" ?>
<vfsmml>
  <VFSM type="vfsm" RefPoint="20;40">
    <Type>motor</Type>
    <Description image="Graphics/motor.jpg"><![CDATA[Runs & stops]]></Description>
    <Prefix>MOT</Prefix>
    <IOid id="1"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>
    <IOid id="2"><Name>Key</Name><Type>DI</Type>
      <Input><Name>on</Name><Value>HIGH</Value></Input>
      <Input><Name>off</Name><Value>LOW</Value></Input>
    </IOid>
    <IOid id="3"><Name>Drive</Name><Type>DO</Type>
      <Output><Name>run</Name><Value>High</Value></Output>
    </IOid>
    <State id="1" Pos="65;150"><Name>Init</Name>
      <Transition Pos="0;0"><Priority>1</Priority><Condition><ci>on</ci></Condition><StateName>Going</StateName></Transition>
    </State>
    <State id="2" Pos="250;60"><Name>Going</Name><EntryAction>run</EntryAction>
      <Transition Pos="0;0"><Priority>1</Priority><Condition><ci>off</ci></Condition><StateName>Init</StateName></Transition>
    </State>
  </VFSM>
</vfsmml>
)";

TEST_F(XmlCommandsTest, MachineThroughImportAndExport) {
    Write("motor.xml", kMachine);
    // The import of a machine does not create the folder of its output: the same command fails
    // here and succeeds once the folder exists.
    ASSERT_EQ(Run({"import-xml", Path("motor.xml"), Path("out/motor.fsm")}), 1)
        << m_err.str(); // no directory
    std::filesystem::create_directories(Path("out"));
    ASSERT_EQ(Run({"import-xml", Path("motor.xml"), Path("out/motor.fsm")}), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), Path("out/motor.fsm") + "\n");

    ASSERT_EQ(Run({"export-xml", Path("out/motor.fsm")}), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), Path("out/motor.xml") + "\n");
    const std::string xml = Read(Path("out/motor.xml"));
    EXPECT_NE(xml.find("<Type>motor</Type>"), std::string::npos);
    EXPECT_NE(xml.find("<![CDATA[Runs & stops]]>"), std::string::npos);
    EXPECT_NE(xml.find("<StateName>Going</StateName>"), std::string::npos);
    EXPECT_TRUE(Valid(Path("out/motor.xml")));
    // The support files come from beside the driver.
    EXPECT_EQ(Read(Path("out/vfsmml.dtd")), Read(DataFile("vfsmml.dtd")));
    EXPECT_EQ(Read(Path("out/vfsmml.xsl")), Read(DataFile("vfsmml.xsl")));

    // A second round gives the same file.
    ASSERT_EQ(Run({"import-xml", Path("out/motor.xml"), Path("again.fsm")}), 0) << m_err.str();
    ASSERT_EQ(Run({"export-xml", Path("again.fsm")}), 0) << m_err.str();
    std::string again = Read(Path("again.xml"));
    // The document takes its type from the file it is imported into, so again.fsm turns "motor"
    // into "again" in the type and in the image name. Both are put back before the comparison, and
    // whatever else differs fails the test. If one of the texts is missing, find gives npos and
    // replace throws out_of_range, which fails the test as well.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"<Type>again</Type>", "<Type>motor</Type>"},
          {"Graphics/again.jpg", "Graphics/motor.jpg"}})
        again.replace(again.find(from), from.size(), to);
    EXPECT_EQ(again, xml);
}

TEST_F(XmlCommandsTest, UnitThroughNewBuildImportAndExport) {
    ASSERT_EQ(Run({"new", "unt", Path("pump.unt"), "--prefix", "PMP"}), 0) << m_err.str();
    EXPECT_EQ(Run({"build", Path("pump.unt")}), 0) << m_err.str();
    for (const char* file : {"pump.iod", "pump.h", "pump.xml"})
        EXPECT_TRUE(std::filesystem::exists(Path(file))) << file;
    // The include guard is formed from the prefix given to new, here PMP.
    EXPECT_NE(Read(Path("pump.h")).find("#ifndef _PMP_H"), std::string::npos);
    EXPECT_TRUE(Valid(Path("pump.xml")));

    Write("unit.xml", "<vfsmml><VFSM type=\"unit\"><Type>valves</Type><Prefix>VLV</Prefix>"
                      "<IOid><Name>Cmd</Name><Type>CMD</Type><Input><Init>TRUE</Init><Name>open</Name>"
                      "<Value>3</Value></Input></IOid></VFSM></vfsmml>");
    ASSERT_EQ(Run({"import-xml", Path("unit.xml"), Path("valves.unt")}), 0) << m_err.str();
    ASSERT_EQ(Run({"dump", Path("valves.unt")}), 0) << m_err.str();
    EXPECT_NE(m_out.str().find("\"prefix\": \"VLV\""), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("\"name\": \"open\""), std::string::npos) << m_out.str();
    EXPECT_EQ(Run({"build", Path("valves.unt")}), 0) << m_err.str();
    // The name joins the prefix VLV and the input "open" from unit.xml, and 3 is that input's
    // Value, so the imported texts have come through to the generated header.
    EXPECT_NE(Read(Path("valves.h")).find("  VLVC_open = 3"), std::string::npos);
    ASSERT_EQ(Run({"export-xml", Path("valves.unt")}), 0) << m_err.str();
    EXPECT_TRUE(Valid(Path("valves.xml")));
}

// Pairs command lines with a part of the expected message. A file that is missing and one that
// breaks off inside a tag give the same text. motor.xml itself can be imported; its case fails
// because OUT ends in .unt while the file holds a machine.
TEST_F(XmlCommandsTest, Failures) {
    Write("motor.xml", kMachine);
    Write("broken.xml", "<vfsmml><VFSM");
    Write("notes.txt", "x");
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"import-xml", Path("none.xml"), Path("x.fsm")}, "message: Cannot open xml file"},
        {{"import-xml", Path("broken.xml"), Path("x.fsm")}, "message: Cannot open xml file"},
        {{"import-xml", Path("motor.xml"), Path("x.unt")}, "holds a machine; OUT must end in .fsm"},
        {{"export-xml", Path("notes.txt")}, "not a machine (.fsm), unit (.unt) or project (.prj) file"},
        {{"export-xml", Path("none.fsm")}, "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_NE(m_err.str().find(c.err), std::string::npos) << m_err.str();
    }
    // Looked at after the loop, so this covers all the import cases: a refused import leaves no
    // output file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("x.fsm")));
    EXPECT_FALSE(std::filesystem::exists(Path("x.unt")));
}

// A Cyrillic state name refuses the import; a Cyrillic description is kept with "?" and a warning.
TEST_F(XmlCommandsTest, TextsThatWindows1250CannotHold) {
    const auto machine = [](const std::string& description, const std::string& state) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<vfsmml><VFSM type=\"vfsm\"><Type>m</Type>"
               "<Description>" +
               description + "</Description><State><Name>Init</Name></State><State><Name>" + state +
               "</Name></State></VFSM></vfsmml>";
    };
    // The state name is three letters of two bytes each: D0 96, D1 83 and D0 BA decode to U+0416,
    // U+0443 and U+043A, which the message spells out in that form.
    Write("name.xml", machine("d", "\xD0\x96\xD1\x83\xD0\xBA"));
    EXPECT_EQ(Run({"import-xml", Path("name.xml"), Path("x.fsm")}), 1);
    EXPECT_NE(
        m_err.str().find("message: The file is not imported: element \"VFSM/State/Name\" (line 2) holds "
                         "\"<U+0416><U+0443><U+043A>\""),
        std::string::npos)
        << m_err.str();
    EXPECT_FALSE(std::filesystem::exists(Path("x.fsm")));

    // In a description the same kind of letters costs only a warning. The check above has shown
    // that x.fsm is not there yet, so its presence afterwards comes from this run.
    Write("text.xml", machine("\xD0\xA8\xD0\xB0\xD1\x80", "Run"));
    EXPECT_EQ(Run({"import-xml", Path("text.xml"), Path("x.fsm")}), 0) << m_err.str();
    EXPECT_NE(m_err.str().find("message: Warning: element \"VFSM/Description\" (line 2) holds "
                               "\"<U+0428><U+0430><U+0440>\""),
              std::string::npos)
        << m_err.str();
    EXPECT_TRUE(std::filesystem::exists(Path("x.fsm")));

    // A path is refused where it enters: a Cyrillic file, and a file in a Cyrillic folder.
    std::filesystem::create_directories(Path("\xD0\xA8"));
    // text.xml was imported without failure above, so the refusal must come from the output path.
    // The first path has the letter in the file name, the second in a folder, which was created so
    // that a missing folder cannot be the cause.
    for (const std::string& out : {Path("\xD0\xA8.fsm"), Path("\xD0\xA8/m.fsm")}) {
        SCOPED_TRACE(out);
        EXPECT_EQ(Run({"import-xml", Path("text.xml"), out}), 1);
        EXPECT_NE(m_err.str().find("<U+0428>"), std::string::npos) << m_err.str();
        EXPECT_NE(m_err.str().find("cannot be used: its name or a folder above it holds characters that "
                                   "windows-1250, the code page of the program's texts, cannot hold."),
                  std::string::npos)
            << m_err.str();
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
} // namespace driver
