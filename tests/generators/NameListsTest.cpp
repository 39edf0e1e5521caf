/*
 * Compares the object, input, output, state and command lists of CFsmBuild with their expected
 * text, down to blanks, tabs and line ends. A test fills the dictionaries of a test machine, hands
 * them to CFsmBuild through Data() and calls the list writers inside Written, which returns what
 * they wrote. CMachineObjects extends that machine with objects that refer to a template, for
 * names whose values have to be looked up there. Where a lookup fails, the tests also follow the
 * other results: a FALSE return, one warning, and the dictionary entry that the recording view was
 * asked to open.
 */
#include "ExampleMachine.h"
#include "generators/BuildStrings.h"

#include <gtest/gtest.h>

namespace {

// The headings are written with plain line feeds, and the tests pass them through Crlf before
// comparing. The leading line feed puts an empty line between lists written one after another.
const char* const kObjectHeading = "\nB  #\tName    - Object List -\t\tType\tDescription\n";
const char* const kInputHeading = "\nI  #\tName    - VI List -      \t  B#  \tValue\tInit\n";
const char* const kOutputHeading = "\nO  #\tName    - VO List -      \t  B#  \tValue\n";
const char* const kStateHeading = "\nS  #\tName    - State List -\n";
const char* const kCommandHeading = "\nC  #\tName    - Cmd List -      \t  Value\n";

TEST(NameLists, TheExampleMachineListsByteForByte) {
    CExampleMachine m;
    CFsmBuild build(m.Data());
    const std::string text = Written([&](CTextOutput& out) {
        EXPECT_TRUE(build.WriteObjectList(out));
        EXPECT_TRUE(build.WriteInputList(out));
        EXPECT_TRUE(build.WriteOutputList(out));
        EXPECT_TRUE(build.WriteStateList(out));
        EXPECT_TRUE(build.WriteCommands(out, TRUE));
    });
    // The B# column holds a row number of the object list: Start has 2, which is Inp, and Motor
    // has 3, which is A_Do. Outputs follow their objects, not the alphabet, so Motor comes before
    // Lamp. Object names are padded to 25 characters and prefixed names to 30.
    const std::string expected = std::string(kObjectHeading) +
                                 "   1\tMyCmd                    \t   2\t\n"
                                 "   2\tInp                      \t   5\tpush buttons\n"
                                 "   3\tA_Do                     \t   6\t\n"
                                 "   4\tB_Do                     \t   6\t\n"
                                 "   5\tC_Do                     \t   6\t\n" +
                                 kInputHeading +
                                 "   1\tABCI_always                   \t   0\t   0\t   1\n"
                                 "   2\tABCI_Cmd1                     \t   1\t   1\t   0\n"
                                 "   3\tABCI_Cmd2                     \t   1\t   2\t   0\n"
                                 "   4\tABCI_Start                    \t   2\t   1\t   0\n"
                                 "   5\tABCI_Stop                     \t   2\t   0\t   0\n" +
                                 kOutputHeading +
                                 "   1\tABCO_Motor                    \t   3\t    1\n"
                                 "   2\tABCO_Lamp                     \t   4\t    1\n"
                                 "   3\tABCO_Off                      \t   5\t    0\n" +
                                 kStateHeading +
                                 "   1\tABCS_Init                     \n"
                                 "   2\tABCS_Run                      \n" +
                                 kCommandHeading +
                                 "   1\tABCC_Cmd1                     \t    1\n"
                                 "   2\tABCC_Cmd2                     \t    2\n";
    EXPECT_EQ(text, Crlf(expected));
    // The empty entry at index 0 makes the index equal to the object's number in the list, which
    // starts at 1.
    EXPECT_EQ(build.GetObjectNames(), (std::vector<std::string>{"", "MyCmd", "Inp", "A_Do", "B_Do", "C_Do"}));
}

TEST(NameLists, ObjectColumnsAndNames) {
    CTestMachine m;
    // 30 characters against a column of 25: a longer name is written in full and pushes the rest
    // of the row to the right instead of being cut.
    const std::string longName = "A_very_long_object_name_of_30c";
    m.Object("Cmd Out", TYPE_CMD_OUT);
    m.Object("Cmd In", TYPE_CMD_IN);
    m.Object(longName, TYPE_DI, "d");
    CFsmBuild build(m.Data());
    const std::string text = Written([&](CTextOutput& out) { build.WriteObjectList(out); });
    EXPECT_NE(text.find("\t" + longName + "\t   5\td\r\n"), std::string::npos) << text;
    // Incoming and outgoing command objects both show type 2, so the list does not tell the two
    // directions apart.
    EXPECT_NE(text.find("\tCmd In                   \t   2\t\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tCmd Out                  \t   2\t\r\n"), std::string::npos) << text;
    // The object-name list keeps the names without blanks.
    EXPECT_NE(std::find(build.GetObjectNames().begin(), build.GetObjectNames().end(), "CmdOut"),
              build.GetObjectNames().end());
}

TEST(NameLists, NegatedInputShowsTildeAndInit) {
    CTestMachine m;
    WORD di = m.Object("Inp", TYPE_DI);
    // The last two arguments are the negation and the initial value.
    m.Input("Off", di, 1, TRUE, TRUE);
    CFsmBuild build(m.Data());
    const std::string text = Written([&](CTextOutput& out) { build.WriteInputList(out); });
    // The tilde takes part in the alignment: "~1" is padded to four characters. The name is number
    // 2 after "always", and its object is number 2 because the test machine starts with an object
    // of its own.
    EXPECT_NE(text.find("   2\tABCI_Off                      \t   2\t  ~1\t   1\r\n"), std::string::npos)
        << text;
}

// A machine with two objects of other machines of the template PUMP (states Init, Busy, Idle:
// sorted positions 0, 1, 2; a slot 3 that the template lacks).
struct CMachineObjects : CTestMachine {
    // These are ids and slots as AddState and Object return them. The lists print something else
    // for a state, namely its sorted position in the template plus 1.
    WORD p1 = 0, p2 = 0;
    CTemplateData* pump = nullptr;
    WORD sInit = 0, sBusy = 0, sIdle = 0;

    CMachineObjects() {
        pump = &Template("PUMP");
        sInit = pump->AddState("Init");
        sBusy = pump->AddState("Busy");
        sIdle = pump->AddState("Idle");
        // The descriptions "pump" and "Pump" differ in case from the template's name on purpose:
        // the lookup has to ignore case.
        p1 = Object("Pump1", TYPE_VFSM, "pump");
        p2 = Object("Pump2", TYPE_VFSM, "Pump");
    }
    // Adds an input name that holds for several pairs of object and state. At least one pair is
    // needed, since the first goes into the constructor and the rest are appended in the given
    // order.
    CFsmName& MachineName(const std::string& name, std::vector<std::pair<WORD, WORD>> pairs,
                          BOOL negated = FALSE) {
        auto item = std::make_unique<CFsmName>(name, pairs[0].first, pairs[0].second, FALSE, negated);
        for (std::size_t i = 1; i < pairs.size(); ++i)
            item->AddPair(pairs[i].first, pairs[i].second);
        // Taken before the move. Moving the unique_ptr leaves the object where it is, so the
        // reference stays valid while the dictionary owns the name.
        CFsmName& ref = *item;
        EXPECT_NE(inputs().AddOwned(std::move(item)), kNoSlot);
        return ref;
    }
};

TEST(NameLists, NameOnTwoMachineObjectsGivesContinuationLines) {
    CMachineObjects m;
    // States of the template: Busy (2), Idle (3), Init (1) in the template's sorted order.
    m.MachineName("Running", {{m.p1, m.sBusy}, {m.p1, m.sIdle}, {m.p2, m.sInit}}, TRUE);
    CFsmBuild build(m.Data());
    std::string text;
    text = Written([&](CTextOutput& out) {
        build.WriteObjectList(out);
        EXPECT_TRUE(build.WriteInputList(out));
    });
    // Worked out from the slots in the way the list has to do it: Busy gives 2, Idle 3 and Init 1.
    const WORD busy = m.pump->FindStateById(m.sBusy) + 1;
    const WORD idle = m.pump->FindStateById(m.sIdle) + 1;
    const WORD init = m.pump->FindStateById(m.sInit) + 1;
    const std::string blanks(30, ' ');
    // Number, name, tilde and initial value appear on the first line alone. The second pair is on
    // Pump1 again, so its object column stays blank; the third changes to Pump2 and shows 3.
    // Values on continuation lines are five characters wide instead of four.
    const std::string expected = "   2\tABCI_Running                  \t   2\t" +
                                 StrPrintf("%4s", ("~" + std::to_string(busy)).c_str()) +
                                 "\t   0\n"
                                 "    \t" +
                                 blanks + "\t    \t" + StrPrintf("%5d", idle) +
                                 "\n"
                                 "    \t" +
                                 blanks + "\t   3\t" + StrPrintf("%5d", init) + "\n";
    EXPECT_NE(text.find(Crlf(expected)), std::string::npos) << text;
    EXPECT_TRUE(m.ui->Messages().empty());
}

struct ErrorCase {
    const char* what;
    UINT message;
    const char* text;
    WORD dictKind;
    // True when the build fetches the error view before it shows the warning, false when the
    // warning comes first.
    bool viewFirst;
};

TEST(NameLists, MachineObjectErrorsWarnAndOpenTheDictionary) {
    const ErrorCase cases[] = {
        {"no description", IDS_BUILD_NO_DESCRIPTION,
         "Error: Description for VFSM object \"Pump3\" not specified!", DICT_ID, false},
        {"no template", IDS_BUILD_VFSM_TEMPLATE_MISSING,
         "Error: \"tank\" Template or VFSM specified for \"Pump3\" VFSM object not in project!", DICT_ID,
         true},
        {"no state", IDS_BUILD_BAD_STATE_VALUE,
         "Error: Input value (State) for name \"Broken\" is incorrect or not specified!", DICT_INPUT, true},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMachineObjects m;
        // In the last case Pump3 still names the missing template "tank", but no input name refers
        // to it. The single message expected there shows that the input list checks just the
        // objects its names use.
        WORD p3 = m.Object("Pump3", TYPE_VFSM, c.message == IDS_BUILD_NO_DESCRIPTION ? "" : "tank");
        if (c.message == IDS_BUILD_BAD_STATE_VALUE)
            p3 = m.p1;
        m.MachineName("Alpha", {{m.p1, m.sBusy}});
        // The first pair is valid, so its line is written before the second pair fails. That gives
        // the test a partly written name to look at.
        m.MachineName("Broken",
                      {{m.p1, m.sInit}, {p3, c.message == IDS_BUILD_BAD_STATE_VALUE ? WORD{3} : m.sIdle}});
        // The error view is taken before or after the warning as the message wants.
        std::vector<std::string> order;
        CMachineData data = m.Data();
        // Records whether a warning already existed at the moment the view was requested. It has
        // to be set before data is moved into the build.
        data.errorView = [&]() -> IFsmView* {
            order.push_back(m.ui->Messages().empty() ? "view" : "view after warning");
            return &m.view;
        };
        CFsmBuild build(std::move(data));
        std::string text = Written([&](CTextOutput& out) { EXPECT_FALSE(build.WriteInputList(out)); });
        EXPECT_EQ(m.ui->Messages(), std::vector<std::string>{c.text});
        EXPECT_EQ(m.ui->StatusText(), c.text);
        // Asking once is part of the check, and the assertion also guards the index below.
        ASSERT_EQ(order.size(), 1u);
        EXPECT_EQ(order[0], c.viewFirst ? "view" : "view after warning");
        ASSERT_EQ(m.view.edited.size(), 1u);
        EXPECT_EQ(m.view.edited[0].a, c.dictKind);
        if (c.dictKind == DICT_ID) {
            // The view is given the object's position in the sorted dictionary, not the id that
            // the pair stores.
            EXPECT_EQ(m.view.edited[0].b, m.ids.GetSortedPos(p3));
            EXPECT_EQ(m.view.edited[0].c, 0xFFFF);
        } else {
            // "Alpha" takes list row 0, "Broken" rows 1 and 2: its second pair is the faulty one.
            EXPECT_EQ(m.view.edited[0].b, 2);
            EXPECT_EQ(m.view.edited[0].c, 121);
        }
        // The lines written before stay: the list ends with the line of the faulty name's first pair.
        EXPECT_NE(text.find("ABCI_Alpha"), std::string::npos);
        const std::size_t broken = text.find("ABCI_Broken");
        ASSERT_NE(broken, std::string::npos);
        // The first line end after "ABCI_Broken" is the last character of the text, so no
        // continuation line was begun.
        EXPECT_EQ(text.find('\n', broken), text.size() - 1);
    }
}

TEST(NameLists, ErrorsWithoutAViewOnlyWarn) {
    CMachineObjects m;
    m.Object("Lost", TYPE_VFSM, "");
    m.MachineName("Gone", {{m.ids.Find("Lost"), 0}});
    // Passing false leaves out the error view. The list still has to fail and warn once, without
    // trying to open a dictionary.
    CFsmBuild build(m.Data(false));
    Written([&](CTextOutput& out) { EXPECT_FALSE(build.WriteInputList(out)); });
    EXPECT_EQ(m.ui->Messages().size(), 1u);
}

TEST(NameLists, OutputsOnCommandObjectsTakeTheTemplateCommandValue) {
    CMachineObjects m;
    // Slot 5 and value 42 differ, so the test can tell whether the slot or the command's own value
    // is printed.
    m.pump->AddCommand(5, "Go", 42);
    WORD toPump = m.Object("ToPump", TYPE_CMD_OUT, "PUMP");
    WORD plain = m.Object("Free", TYPE_CMD_OUT, "");
    m.Output("PumpGo", toPump, 5);
    m.Output("Loose", plain, 7);
    CFsmBuild build(m.Data());
    const std::string text = Written([&](CTextOutput& out) { EXPECT_TRUE(build.WriteOutputList(out)); });
    // An object without a description has no template to look in, so the stored 7 is printed as it
    // stands. For a VFSM object in the input list, an empty description is an error instead.
    EXPECT_NE(text.find("   1\tABCO_Loose                    \t   4\t    7\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   2\tABCO_PumpGo                   \t   5\t   42\r\n"), std::string::npos) << text;
    EXPECT_TRUE(m.ui->Messages().empty());
}

TEST(NameLists, OutputErrors) {
    {
        CMachineObjects m;
        // No template "TANK" is loaded. The failure belongs to the object rather than to the
        // output name, so the object dictionary is opened.
        WORD toTank = m.Object("ToTank", TYPE_CMD_OUT, "TANK");
        m.Output("TankGo", toTank, 1);
        CFsmBuild build(m.Data());
        Written([&](CTextOutput& out) { EXPECT_FALSE(build.WriteOutputList(out)); });
        EXPECT_EQ(m.ui->Messages(),
                  std::vector<std::string>{
                      "Error: \"TANK\" Template or VFSM specified for \"ToTank\" CMD object not in "
                      "project!"});
        ASSERT_EQ(m.view.edited.size(), 1u);
        EXPECT_EQ(m.view.edited[0].a, DICT_ID);
        EXPECT_EQ(m.view.edited[0].b, m.ids.GetSortedPos(toTank));
    }
    {
        CMachineObjects m;
        WORD toPump = m.Object("ToPump", TYPE_CMD_OUT, "pump");
        m.Output("A", toPump, 9); // no command in slot 9
        // "B" has the same fault, yet one message is expected: the list stops at the first bad
        // name, which is "A" in row 0.
        m.Output("B", toPump, 9);
        CFsmBuild build(m.Data());
        Written([&](CTextOutput& out) { EXPECT_FALSE(build.WriteOutputList(out)); });
        EXPECT_EQ(m.ui->Messages(),
                  std::vector<std::string>{
                      "Error: Output value (Command) for name \"A\" is incorrect or not specified!"});
        ASSERT_EQ(m.view.edited.size(), 1u);
        EXPECT_EQ(m.view.edited[0].a, DICT_OUTPUT);
        EXPECT_EQ(m.view.edited[0].b, 0);
        EXPECT_EQ(m.view.edited[0].c, 121);
    }
}

TEST(NameLists, OwnCommandsSkipNegatedNamesAndTemplateCommands) {
    CTestMachine m;
    // Object 0 is the command object that the test machine starts with, so names on it count as
    // the machine's own commands.
    m.Input("C1", 0, 10);
    m.Input("C2", 0, 11, TRUE); // negated: left out
    m.Input("C3", 0, 12);
    CFsmBuild build(m.Data());
    const std::string list = Written([&](CTextOutput& out) { build.WriteCommands(out, TRUE); });
    EXPECT_EQ(list, Crlf(std::string(kCommandHeading) + "   1\tABCC_C1                       \t   10\n"
                                                        "   2\tABCC_C3                       \t   12\n"));
    // With FALSE the same names become an enumeration instead of a table. The values 10 and 12 are
    // written out because they need not be consecutive, and the last entry has no comma.
    const std::string enumeration = Written([&](CTextOutput& out) { build.WriteCommands(out, FALSE); });
    EXPECT_EQ(enumeration, Crlf("typedef enum\n{\n  ABCC_C1 = 10,\n  ABCC_C3 = 12\n} CMD_NAMES_ABC;\n\n"));
}

TEST(NameLists, TemplateCommandsAreNotOwnCommands) {
    // The argument makes "PUMP" the template of the machine's own command object.
    CTestMachine m("PUMP");
    CTemplateData& pump = m.Template("PUMP");
    const WORD go = pump.AddCommand("Go", 1);
    // Takes the template's command over as an input name, together with its slot, so the
    // dictionary holds a taken name beside the machine's own.
    auto taken = std::make_unique<CCmdFromTmpl>(*dynamic_cast<CTmplCmdName*>(pump.Commands().GetAt(go)), go);
    ASSERT_NE(m.inputs().AddOwned(std::move(taken)), kNoSlot);
    // States by hand how many names were taken over: one, matching the single AddOwned above.
    m.inputs().SetTmplCmdCount(1);
    m.Input("Own", 0, 7);
    CFsmBuild build(m.Data());
    // "Own" gets number 1: the taken command is left out and does not use up a number.
    EXPECT_EQ(Written([&](CTextOutput& out) { build.WriteCommands(out, TRUE); }),
              Crlf(std::string(kCommandHeading) + "   1\tABCC_Own                      \t    7\n"));
}

TEST(NameLists, TemplateNotLoadedGivesAnEmptyCommandList) {
    // The machine names a template that was never added. This counts as success with no commands:
    // even "Own" is left out, and the enumeration form writes nothing at all.
    CTestMachine m("MISSING");
    m.Input("Own", 0, 7);
    CFsmBuild build(m.Data());
    EXPECT_EQ(Written([&](CTextOutput& out) { EXPECT_TRUE(build.WriteCommands(out, TRUE)); }),
              Crlf(kCommandHeading));
    EXPECT_EQ(Written([&](CTextOutput& out) { EXPECT_TRUE(build.WriteCommands(out, FALSE)); }), "");
}

TEST(NameLists, EmptyListsAreTheirHeadings) {
    CTestMachine m;
    // A new test machine is not empty: it has an object, the input "always" and a state. Outputs
    // start empty and need no clearing.
    m.ids.RemoveAll();
    m.inputs().RemoveAll();
    m.states().RemoveAll();
    CFsmBuild build(m.Data());
    const std::string text = Written([&](CTextOutput& out) {
        build.WriteObjectList(out);
        build.WriteInputList(out);
        build.WriteOutputList(out);
        build.WriteStateList(out);
        build.WriteCommands(out, TRUE);
    });
    // The "always" row is gone too, so it comes from the input dictionary and is not added by the
    // list writer.
    EXPECT_EQ(text, Crlf(std::string(kObjectHeading) + kInputHeading + kOutputHeading + kStateHeading +
                         kCommandHeading));
}

} // namespace
