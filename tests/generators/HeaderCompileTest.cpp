// The generated _out.h (and through it the .h) of a few machines must compile as C++ together.

#include "ExampleMachine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Puts the headers that the generated code includes beside the generated files, so a single
// include directory is enough. A missing source file makes copy_file throw, which fails the test.
void CopyRuntimeHeaders(const CTempDir& dir) {
    const fs::path runtime = fs::path(PENDRAL_SOURCE_DIR) / "tests" / "generators" / "runtime";
    for (const char* name : {"vfsm.h", "cplusplus_app.h"})
        fs::copy_file(runtime / name, dir.Dir() / name, fs::copy_options::overwrite_existing);
}

// Returns the raw status of std::system, where 0 means that the compiler accepted the source.
// Every call overwrites main.cpp and compile.log in the directory, so output has to be read before
// the next call.
int CompileSyntax(const CTempDir& dir, const std::string& source, std::string& output) {
    const std::string file = dir.Path("main.cpp");
    // The temporary stream is closed at the end of this statement, so the source is complete on
    // disk before the compiler starts.
    std::ofstream(file) << source;
    const std::string log = dir.Path("compile.log");
    // A syntax check evaluates static_assert but writes no object file. Both output streams go to
    // the log, so the diagnostics can be shown when a test fails.
    const std::string command =
        "c++ -fsyntax-only -x c++ -I'" + dir.Dir().string() + "' '" + file + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    output = ReadText(log);
    return status;
}

TEST(HeaderCompile, GeneratedHeadersOfSeveralMachinesCompile) {
    CTempDir dir;
    CopyRuntimeHeaders(dir);

    // The example machine, with a second command object.
    CExampleMachine motor;
    motor.Input("Up", motor.Object("Keys", TYPE_CMD_IN), 3);
    ASSERT_EQ(CFsmBuild(motor.Data()).WriteFiles(dir.Path("motor")), 0);

    // A machine watching two pumps and commanding one, with a name on several machine states.
    CTestMachine watch;
    // The prefixes differ from machine to machine because all three headers meet in one
    // translation unit, where equal enumerator names would clash.
    watch.prefix = "WCH";
    CTemplateData& pump = watch.Template("PUMP");
    const WORD busy = pump.AddState("Busy");
    const WORD idle = pump.AddState("Idle");
    const WORD go = pump.AddCommand("Go", 7);
    const WORD p1 = watch.Object("Pump1", TYPE_VFSM, "PUMP");
    const WORD p2 = watch.Object("Pump2", TYPE_VFSM, "PUMP");
    // Covers both objects and two states of Pump1, so the header has to cope with a name that
    // stands for several object and state pairs.
    auto both = std::make_unique<CFsmName>("AnyBusy", p1, busy, FALSE, FALSE);
    both->AddPair(p2, busy);
    both->AddPair(p1, idle);
    ASSERT_NE(watch.inputs().AddOwned(std::move(both)), kNoSlot);
    // The description "pump" finds the template "PUMP" in spite of the case. The output stores the
    // slot of the command, not its value 7.
    watch.Output("StartPump", watch.Object("ToPump", TYPE_CMD_OUT, "pump"), go);
    const WORD level = watch.Object("Level", TYPE_NI);
    watch.Input("Low", level, 0);
    watch.Input("High", level, 3, TRUE);
    watch.Output("Alarm", watch.Object("Horn", TYPE_DO), 1);
    watch.State("Alarmed");
    CTestMachine::TransRow(watch.Table("Init"), 0, "Alarmed", "AnyBusy & High");
    CTestMachine::TransRow(watch.Table("Alarmed"), 0, "Init", "Low");
    ASSERT_EQ(CFsmBuild(watch.Data()).WriteFiles(dir.Path("watch")), 0);

    // The smallest machine: only "always", no outputs.
    CTestMachine idleMachine;
    idleMachine.prefix = "IDL";
    CTestMachine::TransRow(idleMachine.Table("Init"), 0, "Init", "always");
    ASSERT_EQ(CFsmBuild(idleMachine.Data()).WriteFiles(dir.Path("idle")), 0);

    std::string output;
    // Names starting with ABC come from the prefix, while MOTORNUMBFUNC and IDLENUMBFUNC come from
    // the file names. The count includes the Dummy: 1 + 3 outputs = 4 for motor, and 1 + 0 = 1 for
    // idle.
    const int status = CompileSyntax(
        dir,
        "#include \"motor_out.h\"\n#include \"watch_out.h\"\n#include \"idle_out.h\"\n"
        "static_assert(MOTORNUMBFUNC == 4, \"Dummy and three outputs\");\n"
        "static_assert(ABCI_Stop == ABCI_Start + 1 && ABCS_Run == 2 && ABCO_Off == 3, \"numbers\");\n"
        "static_assert(IDLENUMBFUNC == 1, \"only the Dummy\");\n"
        "int main() { return 0; }\n",
        output);
    EXPECT_EQ(status, 0) << output;

    // The compiler does catch a broken header, so the check above means something.
    std::ofstream(dir.Path("idle.h"), std::ios::app) << "typedef enum { broken";
    // The unfinished enum reaches the compiler because idle_out.h includes idle.h. This has to be
    // the last step, as the header in the directory stays broken.
    EXPECT_NE(CompileSyntax(dir, "#include \"idle_out.h\"\n", output), 0);
}

} // namespace
