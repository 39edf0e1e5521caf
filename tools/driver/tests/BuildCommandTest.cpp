// build FILE, and new, dump and save of templates, through the driver's frame.

#include "Command.h"
#include "Driver.h"
#include "DriverFixture.h"

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/table/Table.h"
#include "model/tokens/TokenList.h"
#include "model/types/DictTypes.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace driver {
namespace {

// Runs build, new, dump and save through the driver on files in the test's own folder, and checks
// the exit status, the printed text and the files left behind. Machines are set up directly
// through the document classes and saved, and the commands then read them back from disk. Code
// that touches the model keeps its headless application in a scope that ends before a command is
// run, so the setup and the driver never have one at the same time.
class BuildCommandTest : public DriverFixture {
protected:
    // The bytes come back unchanged, so expected texts must spell out \r\n.
    std::string Text(const std::string& name) const {
        auto bytes = ReadWholeFile(P(name));
        return std::string(bytes.begin(), bytes.end());
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller
    // carries on with the next line.
    static void Parse(CTokenList* list, const std::string& text) {
        ASSERT_EQ(list->Parse(text, FALSE, FALSE), 0) << text;
    }

    // A machine of two states that go to each other; the second on a name of another machine when
    // the template is given.
    void WriteMachine(const std::string& name, const std::string& pumpTemplate = {}) {
        // Declared before the document so that they are destroyed after it.
        CScopedHeadlessApp app;
        CScopedHeadlessUi ui;
        CScopedHeadlessDocDialogs dialogs;
        CFsmDoc doc;
        // The document lives on the stack and must not delete itself.
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetPrefix("MOT");
        CAllDict& dicts = doc.GetAllDict();
        // AddOwned returns the slot of the new object, and the input names below refer to their
        // object by that slot.
        const WORD keys = doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
        dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Start", keys, 1, FALSE, FALSE));
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("Run", short(-1)));
        // The condition for the way back from Run to Init: Start in the plain machine, PumpBusy
        // when a template is given.
        std::string back = "Start";
        if (!pumpTemplate.empty()) {
            const WORD pump =
                doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Pump", TYPE_VFSM, pumpTemplate));
            // AddOwned gives kNoSlot when it does not take the name, which would leave the
            // condition below naming an unknown input.
            ASSERT_NE(
                dicts.GetInputDict().AddOwned(std::make_unique<CFsmName>("PumpBusy", pump, 1, FALSE, FALSE)),
                kNoSlot);
            back = "PumpBusy";
        }
        // The new document already has the table of its first state, Init; only the table for Run
        // has to be made.
        Parse(doc.GetTableAt(1)->GetTransRow(0)->GetNextStateList(), "Run");
        Parse(doc.GetTableAt(1)->GetTransRow(0)->GetConditionList(), "Start");
        auto run = std::make_unique<CTable>(&doc);
        const std::string state = "Run";
        run->Init(&doc, &state);
        Parse(run->GetTransRow(0)->GetNextStateList(), "Init");
        Parse(run->GetTransRow(0)->GetConditionList(), back);
        // Ownership passes to the document here, so the rows of run are filled in before this
        // call.
        ASSERT_EQ(doc.InsertTableAfter(std::move(run), nullptr), 0);
        ASSERT_TRUE(doc.OnSaveDocument(P(name)));
    }
};

TEST_F(BuildCommandTest, BuildsAMachineBesideItsFileAndPrintsTheChecks) {
    WriteMachine("motor.fsm");
    ASSERT_EQ(Run({"build", P("motor.fsm")}), 0) << m_err;
    EXPECT_EQ(m_out, "FSM motor\n   All states are ok\n");
    // One line per state: S1N2 is Init going to Run and S2N1 is Run going back. Both end in V2
    // because both wait for the same input, Start.
    EXPECT_EQ(Text("motor.str"), "S1N2V2\r\nS2N1V2\r\nS\r\n");
    for (const char* f : {"motor.iod", "motor_out.h", "motor.h"})
        EXPECT_TRUE(std::filesystem::is_regular_file(P(f))) << f;
    // The lines that name a file name the file itself.
    EXPECT_EQ(Text("motor.iod").substr(0, 2 + P("motor.iod").size()), "H " + P("motor.iod"));
    // A machine that built exports its XML file, and the outcome is the Build command's status text.
    EXPECT_TRUE(std::filesystem::is_regular_file(P("motor.xml")));
    EXPECT_NE(m_err.find("status: File(s) built succesfully !"), std::string::npos) << m_err;
}

TEST_F(BuildCommandTest, AFailedXmlExportFailsTheBuild) {
    WriteMachine("motor.fsm");
    std::filesystem::create_directory(P("motor.xml")); // the XML file cannot be written
    EXPECT_EQ(Run({"build", P("motor.fsm")}), 1);
    // The tables are still there: the export comes after them and its failure does not remove
    // them.
    EXPECT_TRUE(std::filesystem::is_regular_file(P("motor.str")));
    EXPECT_NE(m_err.find("status: XML file export failed!"), std::string::npos) << m_err;
}

TEST_F(BuildCommandTest, AFailedBuildExitsWithOneAndSaysWhy) {
    // PUMP is not registered with the first build, so the object Pump cannot be resolved.
    WriteMachine("watch.fsm", "PUMP");
    EXPECT_EQ(Run({"build", P("watch.fsm")}), 1);
    EXPECT_NE(
        m_err.find("message: Error: \"PUMP\" Template or VFSM specified for \"Pump\" VFSM object not in "
                   "project!"),
        std::string::npos)
        << m_err;
    // The failure falls between two outputs: the .str file is already written, the .iod file is
    // not.
    EXPECT_FALSE(std::filesystem::exists(P("watch.iod")));
    EXPECT_TRUE(std::filesystem::exists(P("watch.str")));

    // With the template registered the name resolves.
    ASSERT_EQ(Run({"new", "tml", P("pump.tml"), "--prefix", "PMP"}), 0) << m_err;
    // PUMP is now found, so the error moves on to the value: PumpBusy stands for value 1, while a
    // new template holds the single state Init.
    EXPECT_EQ(Run({"build", P("watch.fsm"), "--template", P("pump.tml")}), 1); // state slot 1 is not there
    EXPECT_NE(m_err.find("Input value (State) for name \"PumpBusy\""), std::string::npos) << m_err;
    // This test never writes motor.fsm, so the complaint is about the missing file and not about
    // its kind.
    EXPECT_EQ(Run({"build", P("watch.fsm"), "--template", P("motor.fsm")}), 1);
    EXPECT_NE(m_err.find("template " + P("motor.fsm") + ": no such file"), std::string::npos) << m_err;
}

TEST_F(BuildCommandTest, GrammarErrorsNameTheFaultyCell) {
    WriteMachine("m.fsm");
    {
        CScopedHeadlessApp app;
        CScopedHeadlessUi ui;
        CFsmDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnOpenDocument(P("m.fsm")));
        // Leaves the transition from Run with a next state but no condition.
        doc.GetTableAt(2)->GetTransRow(0)->GetConditionList()->RemoveAll();
        ASSERT_TRUE(doc.OnSaveDocument(P("m.fsm")));
    }
    EXPECT_EQ(Run({"build", P("m.fsm")}), 1);
    EXPECT_NE(m_err.find("message: ERROR: Transition without a condition (table 2 \"Run\", list 7)"),
              std::string::npos)
        << m_err;
    // A grammar error stops the build before the "FSM m" heading and before the first output file.
    EXPECT_EQ(m_out, "");
    EXPECT_FALSE(std::filesystem::exists(P("m.str")));
}

TEST_F(BuildCommandTest, TemplatesAreMadeBuiltDumpedAndSaved) {
    ASSERT_EQ(Run({"new", "tml", P("pump.tml"), "--prefix", "PMP"}), 0) << m_err;
    ASSERT_EQ(Run({"build", P("pump.tml")}), 0) << m_err;
    // Unlike a machine, a template has no checks to report, so out stays empty.
    EXPECT_EQ(m_out, "");
    // The listed name is put together from the prefix PMP, "S_" and the state name Init.
    EXPECT_EQ(Text("pump.iod"),
              "H " + P("pump.iod") +
                  "\r\n\r\nS  #\tName    - State List -\r\n   1\tPMPS_Init                     \r\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(P("pump.h")));

    ASSERT_EQ(Run({"dump", P("pump.tml")}), 0) << m_err;
    // The zero for nextFreeSlot is that of the commands, as a new template has none.
    for (const char* part : {"\"kind\": \"tml\"", "\"prefix\": \"PMP\"", "\"madeFromMachine\": false",
                             "\"fixedCount\": 1", "\"name\": \"Init\"", "\"nextFreeSlot\": 0"})
        EXPECT_NE(m_out.find(part), std::string::npos) << part << "\n" << m_out;
    ASSERT_EQ(Run({"save", P("pump.tml"), P("again.tml")}), 0) << m_err;
    // Loading and saving must not change a single byte.
    EXPECT_EQ(ReadWholeFile(P("pump.tml")), ReadWholeFile(P("again.tml")));
}

TEST_F(BuildCommandTest, FilesThatCannotBeBuilt) {
    EXPECT_EQ(Run({"build", P("none.fsm")}), 1);
    EXPECT_NE(m_err.find("no such file"), std::string::npos);
    // notes.txt does not exist either, yet the message is about its kind: the ending is judged
    // before the file is looked for.
    EXPECT_EQ(Run({"build", P("notes.txt")}), 1);
    EXPECT_NE(m_err.find("not a machine"), std::string::npos);
    // Without FILE the frame refuses the call, hence the usage status and not 1.
    EXPECT_EQ(Run({"build"}), kUsage);
}

} // namespace
} // namespace driver
