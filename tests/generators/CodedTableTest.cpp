/*
 * Checks the coded table, the text form of a machine with one line per state table and a closing
 * line with a bare S, together with the messages its checks add to the project. A machine is built
 * in memory from parsed text, handed to the build as data, and the bytes written are compared with
 * the expected lines. The last test compares a whole line with one assembled from the token lists'
 * own codes.
 */
#include "ExampleMachine.h"

#include <gtest/gtest.h>

namespace {

// The name does not appear in the table; it shows up in the heading message, as in "FSM motor". A
// failed write is reported from inside the lambda, and the text written so far is still returned.
std::string CodedTable(CTestMachine& m, const std::string& name = "motor") {
    CFsmBuild build(m.Data());
    return Written([&](CTextOutput& out) { EXPECT_TRUE(build.WriteCodedTable(out, name)); });
}

TEST(CodedTable, TheExampleOfThreeLines) {
    CExampleMachine m;
    // In the first line, state 1 lights output 2 on entry (E2), the Always row switches 3 on input
    // 5 (v5A3), its own row runs 1 on input 4 (v4A1), and it goes to state 2 on input 4 (N2V4). X1
    // in the second line is the exit action. Run's empty input row adds nothing.
    EXPECT_EQ(CodedTable(m), Crlf("S1E2v5A3v4A1N2V4\nS2X1v5A3N1V5\nS\n"));
    EXPECT_EQ(m.Messages(), (std::vector<std::string>{"FSM motor", "   All states are ok"}));
}

TEST(CodedTable, ConditionsAreWrittenExpandedAndTheTableKeepsItsText) {
    CExampleMachine m;
    CTable& init = *m.tables[1];
    // Expanded, this is Start & Stop or Cmd1 & Stop. Each alternative gets its own V, the lower
    // number first: V2&5V4&5, with Cmd1 as 2, Start as 4 and Stop as 5.
    CTestMachine::TransRow(init, 0, "Run", "(Start | Cmd1) & Stop");
    EXPECT_EQ(CodedTable(m), Crlf("S1E2v5A3v4A1N2V2&5V4&5\nS2X1v5A3N1V5\nS\n"));
    std::string text;
    init.GetTransRow(0)->GetConditionList()->Format(text);
    EXPECT_EQ(text, "(Start | Cmd1) & Stop");
}

TEST(CodedTable, SelfLoopIsReachedAndAlone) {
    CTestMachine m;
    CTable& init = m.Table("Init");
    // Input 1 is "always", hence V1. A transition back to the same state counts as an exit, and
    // the empty Always row writes nothing.
    CTestMachine::TransRow(init, 0, "Init", "always");
    EXPECT_EQ(CodedTable(m, "one"), Crlf("S1N1V1\nS\n"));
    EXPECT_EQ(m.Messages(), (std::vector<std::string>{"FSM one", "   All states are ok"}));
}

TEST(CodedTable, StateWithoutExitIsReportedAndStillWritten) {
    CExampleMachine m;
    // Emptying the row takes N1V5 off the line of state 2. The error goes to the messages, while
    // the write still succeeds.
    CTestMachine::TransRow(*m.tables[2], 0, "", "");
    EXPECT_EQ(CodedTable(m), Crlf("S1E2v5A3v4A1N2V4\nS2X1v5A3\nS\n"));
    EXPECT_EQ(m.Messages(),
              (std::vector<std::string>{"FSM motor", "   Error:       Run - state without exit"}));
}

TEST(CodedTable, AlwaysRowsFollowEveryExitActionEvenAnEmptyOne) {
    CExampleMachine m;
    m.Always().AppendInputRow(std::make_unique<CAlwaysInput>(&m), nullptr);
    // Always rows keep the order in which they were typed: 4&3 for Start & Cmd2, then A2A1 for
    // Lamp and Motor. Init has no exit action, yet both rows appear where its code would stand.
    CTestMachine::InputRow(m.Always(), 1, "Start & Cmd2", "Lamp Motor");
    EXPECT_EQ(CodedTable(m), Crlf("S1E2v5A3v4&3A2A1v4A1N2V4\nS2X1v5A3v4&3A2A1N1V5\nS\n"));
}

TEST(CodedTable, BStatesAreMarkedCaseSensitively) {
    CTestMachine m;
    m.State("_B_Wait");
    m.State("_b_Wait");
    CTable& init = m.Table("Init", 1, 2);
    CTestMachine::TransRow(init, 0, "_B_Wait", "always");
    CTestMachine::TransRow(init, 1, "_b_Wait", "always");
    CTestMachine::TransRow(m.Table("_B_Wait"), 0, "Init", "always");
    CTestMachine::TransRow(m.Table("_b_Wait"), 0, "Init", "always");
    CFsmBuild build(m.Data());
    // The index counts from 0, while the numbers in the table count from 1: index 1 is "_B_Wait",
    // written as S2B. The lower-case name at index 2 gets no B.
    EXPECT_TRUE(build.IsBState(1));
    EXPECT_FALSE(build.IsBState(2));
    EXPECT_FALSE(build.IsBState(7)); // beyond the dictionary
    EXPECT_EQ(CodedTable(m), Crlf("S1N2V1N3V1\nS2BN1V1\nS3N1V1\nS\n"));
}

TEST(CodedTable, UnreachableStatesAndUnusedNames) {
    CTestMachine m;
    m.State("A");
    m.State("B");
    m.State("C");
    CTestMachine::TransRow(m.Table("Init"), 0, "C", "always"); // C (4) has no table
    CTestMachine::TransRow(m.Table("A"), 0, "A", "always");    // A (2) only names itself
    CTestMachine::TransRow(m.Table("B"), 0, "Init", "always"); // B (3) is named by no one
    // The text is ignored here because the messages are what is tested. Only B is reported: a
    // state that names itself passes, and so does a target without a table.
    CodedTable(m, "m");
    EXPECT_EQ(m.Messages(), (std::vector<std::string>{"FSM m", "   Error:       B - unreachable state"}));

    CTestMachine n;
    n.State("A");
    n.State("B");
    CTestMachine::TransRow(n.Table("Init"), 0, "B", "always"); // A (2): no table, no target
    // The warning needs a name that has neither a table nor a transition leading to it. B has no
    // table either, but Init goes there, so it is not what triggers the message.
    CodedTable(n, "n");
    EXPECT_EQ(n.Messages(),
              (std::vector<std::string>{
                  "FSM n", "   Warning: The State Names Dictionary contains an unused state name"}));
    // Every message is an error about no object.
    const CPrjMessage* warning = n.project.GetMessages()->GetAt(1);
    EXPECT_EQ(warning->m_nSeverity, 1);
    EXPECT_TRUE(warning->m_object.IsNull());
}

TEST(CodedTable, WithoutAProjectTheFileIsTheSame) {
    CExampleMachine m;
    // Messages go to the application's current project. The machine's own project still exists,
    // and its list staying empty shows that nothing was added behind the application's back.
    m.app->SetCurrentProject(nullptr);
    EXPECT_EQ(CodedTable(m), Crlf("S1E2v5A3v4A1N2V4\nS2X1v5A3N1V5\nS\n"));
    EXPECT_TRUE(m.Messages().empty());
    // A project without a message list is no project to add to either.
    CExampleMachine n;
    n.project.SetMessages(nullptr);
    EXPECT_EQ(CodedTable(n), Crlf("S1E2v5A3v4A1N2V4\nS2X1v5A3N1V5\nS\n"));
}

} // namespace

namespace {

// The state line made from CTokenList::GetCode on copies of the lists, as the coded table is defined.
std::string ReferenceLine(CTable& table, const std::string& alwaysCodes) {
    std::vector<CTokenList*> lists;
    int inputs = 0, transitions = 0;
    table.GetTokenLists(lists, inputs, transitions);
    std::string line, code;
    for (CTokenList* list : lists) {
        list->GetCode(code, FALSE);
        line += code;
        // The Always codes belong directly after the exit action, even if that list is empty, so
        // they are hung on the field's kind and not on its text.
        if (list->GetKind() == FIELD_EXIT_ACTION)
            line += alwaysCodes;
    }
    return line;
}

TEST(CodedTable, EveryConditionIsCodedAsItsExpansion) {
    CExampleMachine m;
    const char* conditions[] = {
        "Start",
        "Start & Stop",
        "Stop & Start",
        "Start | Stop & Cmd1",
        "Start & Start",
        "Stop | Start & Stop",
        "(Start | Stop) & Cmd1",
        "Cmd1 & (Stop)",
        "  Start  &  Cmd2 ",
        "Start | Cmd1 | Cmd2",
        "Cmd2 & Cmd1 | Start & Stop",
        "always",
    };
    CTable& run = *m.tables[2];
    // The table already has one transition row, so the loop starts at 1 to end with one row per
    // condition.
    for (std::size_t i = 1; i < std::size(conditions); ++i)
        run.AppendTransRow(std::make_unique<CTrans>(&m), nullptr);
    for (std::size_t i = 0; i < std::size(conditions); ++i)
        CTestMachine::TransRow(run, static_cast<int>(i), "Init", conditions[i]);
    // A condition that the expansion refuses (a name too many for a set) is written as it stands.
    CTokenList* wide = run.GetTransRow(0)->GetConditionList();
    // Forty names joined by 39 operators, cycling through the five inputs. The tokens are set
    // directly, which replaces the "Start" parsed into row 0 and goes round the parser.
    std::vector<DWORD> tokens;
    for (WORD slot = 0; slot < 40; ++slot) {
        if (slot > 0)
            tokens.push_back(CToken::FromChar(TOKEN_OPERATOR, '&').Code());
        tokens.push_back(CToken(0, slot % 5).Code());
    }
    wide->SetData(tokens);

    const std::string text = CodedTable(m);
    // The single Always row is coded once, condition before action, and passed in as text to be
    // inserted after the exit action.
    std::string always;
    for (int row = 0; row < 1; ++row) {
        std::string code;
        m.Always().GetInputRow(row)->GetConditionList()->GetCode(code, FALSE);
        always += code;
        m.Always().GetInputRow(row)->GetActionList()->GetCode(code, FALSE);
        always += code;
    }
    // Run is the second state, so its line lies between the first and second line ends.
    const std::string second = text.substr(text.find("\r\n") + 2);
    EXPECT_EQ(second.substr(0, second.find("\r\n")), ReferenceLine(run, always));
    // The document keeps the conditions as edited.
    std::string shown;
    // Row 6 holds a condition with parentheses, which expansion would have rewritten had it worked
    // on the document's own list.
    run.GetTransRow(6)->GetConditionList()->Format(shown);
    EXPECT_EQ(shown, "(Start | Stop) & Cmd1");
}

} // namespace
