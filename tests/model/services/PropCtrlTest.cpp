/*
 * Checks the models behind a property grid and a list box, without a window. CPropCtrl holds rows
 * that are looked up by id; the Add functions for numbers store a text, and the matching Get
 * functions parse that text again when asked. CListModel answers in the manner of a Windows list
 * box, with positions, counts and LB_ERR as results.
 */
#include "model/NumericLocale.h"

#include "model/services/ListBox.h"
#include "model/services/PropCtrl.h"

#include <gtest/gtest.h>

namespace {

TEST(PropCtrlTest, RowsAndLookupById) {
    CPropCtrl grid;
    CPropInfo* first = grid.AddProp(100, "Name", "Pump", PROP_TEXT);
    EXPECT_EQ(grid.FindProp(100), first);
    CPropInfo* second = grid.AddProp(100, "Name again", "Fan", PROP_TEXT);
    EXPECT_EQ(grid.FindProp(100), second); // the later row takes the id
    // The first row stays in the grid, although the id now leads only to the second.
    EXPECT_EQ(grid.Rows().size(), 2u);
    EXPECT_EQ(grid.FindProp(101), nullptr);
    std::string text;
    EXPECT_FALSE(grid.GetText(101, text));
    EXPECT_TRUE(grid.GetText(100, text));
    EXPECT_EQ(text, "Fan");
    grid.Clear();
    EXPECT_TRUE(grid.Rows().empty());
    EXPECT_EQ(grid.FindProp(100), nullptr);
}

TEST(PropCtrlTest, MultiLineTextIsKeptEscaped) {
    CPropCtrl grid;
    CPropInfo* row = grid.AddProp(7, "Text", "line 1\r\nline 2", PROP_MULTILINE);
    // The row holds each CR LF as a backslash and the letter n, so the stored text is a single
    // line. GetText turns it back.
    EXPECT_EQ(row->m_value.text, "line 1\\nline 2");
    std::string text;
    ASSERT_TRUE(grid.GetText(7, text));
    EXPECT_EQ(text, "line 1\r\nline 2");
}

TEST(PropCtrlTest, BoolRows) {
    CPropCtrl grid;
    // No AddChoice is needed for this row: AddBool supplies False with data 0 and True with data
    // 1, in that order.
    CPropInfo* row = grid.AddBool(1, "Init", TRUE, PROP_CHOICE);
    EXPECT_EQ(row->m_value, CPropValue("True", 1));
    ASSERT_EQ(row->m_choices.size(), 2u);
    EXPECT_EQ(row->m_choices[0], CPropValue("False", 0));
    EXPECT_EQ(row->m_choices[1], CPropValue("True", 1));
    // The word true is accepted in either case and with spaces around it. The other texts read as
    // FALSE, and reading them still succeeds.
    const std::pair<const char*, BOOL> texts[] = {{"True", TRUE},   {" true ", TRUE}, {"TRUE", TRUE},
                                                  {"False", FALSE}, {"yes", FALSE},   {"", FALSE}};
    for (const auto& [text, expected] : texts) {
        row->m_value.text = text;
        // 7 is neither TRUE nor FALSE, so a flag that was never written would show.
        BOOL flag = 7;
        EXPECT_TRUE(grid.GetBool(1, flag));
        EXPECT_EQ(flag, expected) << text;
    }
    BOOL flag = 7;
    EXPECT_FALSE(grid.GetBool(2, flag));
}

TEST(PropCtrlTest, NumberRowsAndStrictReading) {
    CGermanNumericLocale german; // the texts must not follow the locale when one is there
    CPropCtrl grid;
    EXPECT_EQ(grid.AddFloat(1, "Gain", 1.5f, PROP_TEXT)->m_value.text, "1.5");
    // Six significant digits are kept, as with %g, so the text stands for 1234570 and no longer
    // for the number that was added.
    EXPECT_EQ(grid.AddFloat(2, "Big", 1234567.0f, PROP_TEXT)->m_value.text, "1.23457e+06");
    EXPECT_EQ(grid.AddInt(3, "Min", -40, PROP_TEXT)->m_value.text, "-40");
    EXPECT_EQ(grid.AddUInt(4, "Max", 4000000000u, PROP_TEXT)->m_value.text, "4000000000");
    float f = 0;
    EXPECT_TRUE(grid.GetFloat(1, f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    int i = 0;
    EXPECT_TRUE(grid.GetInt(3, i));
    EXPECT_EQ(i, -40);
    unsigned u = 0;
    EXPECT_TRUE(grid.GetUInt(4, u));
    EXPECT_EQ(u, 4000000000u);
    short s = 0;
    // 4000000000 is too large for a short and -40 is below the range of an unsigned short. Both
    // reads fail instead of wrapping round.
    EXPECT_FALSE(grid.GetShort(4, s));
    unsigned short us = 0;
    EXPECT_FALSE(grid.GetUShort(3, us));
    // The comma must be refused even where the German locale would take it as the decimal mark.
    grid.AddProp(5, "Bad", "1,5", PROP_TEXT);
    EXPECT_FALSE(grid.GetFloat(5, f));
    EXPECT_FALSE(grid.GetInt(99, i));
}

TEST(PropCtrlTest, ChoicesChangeOfIdEnableAndHelp) {
    CPropCtrl grid;
    CPropInfo* row = grid.AddProp(10, "Type", "DI", PROP_CHOICE);
    row->AddChoice("Zeta", 3);
    row->AddChoice("Alpha", 1);
    row->AddChoice("Alpha", 2);
    row->SortChoices();
    EXPECT_EQ(row->m_choices[0], CPropValue("Alpha", 1));
    EXPECT_EQ(row->m_choices[1], CPropValue("Alpha", 2));
    EXPECT_EQ(row->m_choices[2], CPropValue("Zeta", 3));
    int choice = 0;
    EXPECT_TRUE(grid.GetChoice(10, choice));
    // No data has been set for the row yet. GetChoice gives -1 for that and also for a missing
    // row, and returns TRUE both times, so its return value does not tell whether the row exists.
    EXPECT_EQ(choice, -1);
    // The value has bits above the low 16, which shows that the data is not cut to a word.
    row->SetValueData(0x00050003);
    EXPECT_TRUE(grid.GetChoice(10, choice));
    EXPECT_EQ(choice, 0x00050003);
    EXPECT_TRUE(grid.GetChoice(99, choice));
    EXPECT_EQ(choice, -1);

    grid.AddProp(11, "Other", "", PROP_TEXT);
    EXPECT_EQ(grid.ChangePropId(10, 11, PROP_TEXT), nullptr); // taken
    EXPECT_EQ(grid.ChangePropId(12, 13, PROP_TEXT), nullptr); // no such row
    // A refused change leaves the row reachable under its old id.
    EXPECT_EQ(grid.FindProp(10), row);
    // The row object stays the same, so pointers to it remain valid; only its id and type change.
    EXPECT_EQ(grid.ChangePropId(10, 20, PROP_READONLY), row);
    EXPECT_EQ(grid.FindProp(10), nullptr);
    EXPECT_EQ(grid.FindProp(20), row);
    EXPECT_EQ(row->m_nType, PROP_READONLY);

    grid.EnableProp(20, FALSE);
    EXPECT_TRUE(row->m_bDisabled);
    grid.EnableProp(20, TRUE);
    EXPECT_FALSE(row->m_bDisabled);
    grid.SetHelpId(5);
    grid.SetHelpId(7);
    // The later help id replaces the earlier one and is added to 0x20000, so 7 gives 0x20007.
    EXPECT_EQ(grid.GetHelpContext(), 0x20007u);
}

TEST(ListModelTest, PlainAndSortedBoxes) {
    CListModel list;
    EXPECT_EQ(list.AddString("b"), 0);
    EXPECT_EQ(list.AddString("a"), 1);
    EXPECT_EQ(list.SetItemData(1, 42), 0);
    EXPECT_EQ(list.GetItemData(1), 42u);
    // A bad position reads as 0, which cannot be told from stored data of 0; setting data there
    // does report LB_ERR.
    EXPECT_EQ(list.GetItemData(5), 0u);
    EXPECT_EQ(list.SetItemData(5, 1), LB_ERR);
    EXPECT_EQ(list.InsertString(0, "c"), 0);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.SetCurSel(2), 2);
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.GetCurSel(), 1); // the selection follows its line
    EXPECT_EQ(list.FindStringExact(-1, "A"), 1);
    EXPECT_EQ(list.FindStringExact(1, "a"), LB_ERR);
    EXPECT_EQ(list.DeleteString(9), LB_ERR);
    EXPECT_EQ(list.GetText(9), "");

    CListModel sorted(true);
    for (const char* text : {"pump", "Alpha", "fan", "beta"})
        sorted.AddString(text);
    EXPECT_EQ(sorted.Texts(), (std::vector<std::string>{"Alpha", "beta", "fan", "pump"}));
    sorted.ResetContent();
    EXPECT_EQ(sorted.GetCount(), 0);
    EXPECT_EQ(sorted.GetCurSel(), -1);
}

} // namespace
