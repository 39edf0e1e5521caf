/*
 * Compares the type dictionary and its value names with tables of expected results written out
 * here. A type code goes to g_DictTypes.GetType, and the CValueName it returns turns values into
 * text and text into values, with separate rules for inputs and outputs. One table holds ranges
 * and flags, another the names, and further cases cover plain numbers, the clear command and the
 * CVfsmEnum lists. The tests work on global objects without a fixture and follow the same pattern:
 * look up an object, then check its conversions inside and just outside its range.
 */
#include "model/types/DictTypes.h"
#include "model/services/ListBox.h"
#include "model/types/ValueStrings.h"
#include "model/types/VfsmEnum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The flags cannot be worked out from the ranges, so the table states both. VFSM and NOTYPE both
// have outputs 0..0, yet NOTYPE alone of the two counts as an output, and CMD-IN is an output
// although its range 1..0 is empty.
struct TypeRow {
    WORD code;
    const char* name;
    // True where values are written as numbers. The rows with false are exactly the codes that
    // kNamed lists names for.
    bool plain;
    // Both ends are inclusive. A minimum above its maximum, such as 1..0, is an empty range.
    int minIn, maxIn, minOut, maxOut;
    bool in, out;
};

// The type table as the program defines it.
const TypeRow kTypes[] = {
    {0, "NOTYPE", true, 0, 0, 0, 0, true, true},        {1, "VFSM", true, 0, 256, 0, 0, true, false},
    {2, "CMD", true, 1, 0, 1, 256, false, true},        {3, "TI", false, 1, 5, 1, 4, true, true},
    {4, "AL", false, 1, 0, 1, 3, false, true},          {5, "DI", false, 0, 2, 0, 0, true, false},
    {6, "DO", false, 0, 0, 0, 1, false, true},          {7, "NO", false, 1, 0, 1, 3, false, true},
    {8, "NI", false, 1, 3, 1, 0, true, false},          {9, "SWIP", false, 1, 5, 1, 2, true, true},
    {10, "XDA", true, 0, 65535, 0, 65535, true, true},  {11, "PAR", false, 1, 4, 1, 0, true, false},
    {12, "OFUN", true, 0, 32767, 0, 32767, true, true}, {13, "STR", false, 1, 6, 1, 3, true, true},
    {14, "CNT", false, 1, 5, 1, 6, true, true},         {15, "DAT", false, 1, 3, 1, 0, true, false},
    {16, "FUT", true, 0, 100, 0, 32767, true, true},    {17, "ECNT", false, 1, 5, 1, 6, true, true},
    {18, "UDC", false, 2, 4, 1, 3, true, true},         {19, "TAB", true, 0, 0, 0, 32767, false, true},
    {20, "CMD-IN", true, 1, 256, 1, 0, true, true},     {21, "CMD-OUT", true, 1, 0, 1, 256, false, true},
};

TEST(DictTypesTest, DescriptorOfEveryTypeCode) {
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE(row.name);
        CValueName* type = g_DictTypes.GetType(row.code);
        // Stops the test here, because the checks below dereference the pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetTypeName(), row.name);
        EXPECT_EQ(g_DictTypes.GetTypeName(row.code), row.name);
        EXPECT_EQ(type->HasPlainValues(), row.plain);
        EXPECT_EQ(type->GetMinInput(), row.minIn);
        EXPECT_EQ(type->GetMaxInput(), row.maxIn);
        EXPECT_EQ(type->GetMinOutput(), row.minOut);
        EXPECT_EQ(type->GetMaxOutput(), row.maxOut);
        EXPECT_EQ(type->IsInput(), row.in);
        EXPECT_EQ(type->IsOutput(), row.out);
        // The free functions must agree with the descriptor's own flags, so a changed flag has to
        // show in both places.
        EXPECT_EQ(IsInputObjectType(row.code), row.in);
        EXPECT_EQ(IsOutputObjectType(row.code), row.out);
        EXPECT_TRUE(IsKnownObjectType(row.code));
        // The way back from name to code, which works because no two types share a name.
        EXPECT_EQ(g_DictTypes.FindType(row.name), row.code);
    }
}

// An unknown code gets the very object of code 0 instead of null. That object is both input and
// output, so the two direction checks answer true, and IsKnownObjectType is what tells such a code
// apart. 22 is the first code past the table.
TEST(DictTypesTest, CodesBeyondTheTableUseNoType) {
    for (WORD code : {WORD(22), WORD(1000), WORD(0xFFFF)}) {
        EXPECT_EQ(g_DictTypes.GetType(code), g_DictTypes.GetType(0));
        EXPECT_FALSE(IsKnownObjectType(code));
        EXPECT_TRUE(IsInputObjectType(code));
        EXPECT_TRUE(IsOutputObjectType(code));
    }
}

// Type names are matched without regard to case, unlike the names of values in the tests below.
TEST(DictTypesTest, FindTypeIgnoresCaseAndAnswersMinusOne) {
    EXPECT_EQ(g_DictTypes.FindType("cmd-in"), 20);
    EXPECT_EQ(g_DictTypes.FindType("Swip"), 9);
    EXPECT_EQ(g_DictTypes.FindType("CmdClear"), -1); // not a type code
    EXPECT_EQ(g_DictTypes.FindType("FOO"), -1);
    EXPECT_EQ(g_DictTypes.FindType(""), -1);
}

// Each array lists type codes in their expected order, so the index of a code is its position.
// Code 20 comes third in the first list and must answer 2, while code 13 comes last and must
// answer 19.
TEST(DictTypesTest, TypeOrders) {
    const WORD idOrder[] = {0, 1, 20, 21, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 13};
    for (WORD i = 0; i < 20; ++i)
        EXPECT_EQ(g_DictTypes.GetIdTypeListPos(idOrder[i]), i) << idOrder[i];
    // This list leaves out 0, 20 and 21 but has 2, so positions differ between the lists: code 3
    // is at 2 here and at 4 above.
    const WORD unitOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 13};
    for (WORD i = 0; i < 18; ++i)
        EXPECT_EQ(g_DictTypes.GetUnitTypeListPos(unitOrder[i]), i) << unitOrder[i];
    // Absent codes answer 0.
    EXPECT_EQ(g_DictTypes.GetIdTypeListPos(2), 0);
    EXPECT_EQ(g_DictTypes.GetIdTypeListPos(16), 0);
    // Code 1 also answers 0, being first in this list, so a 0 alone does not show that a code is
    // absent.
    EXPECT_EQ(g_DictTypes.GetUnitTypeListPos(0), 0);
    EXPECT_EQ(g_DictTypes.GetUnitTypeListPos(20), 0);
}

// Every name of every named type, both ways, plus the texts just outside the ranges.
struct NamedValues {
    WORD code;
    std::vector<std::string> inputs;  // index = value
    std::vector<std::string> outputs; // index = value
};

// A row has one entry more than the type's maximum, even where a direction has no names: DO has
// maxIn 0 and so the single input "none". Entries below the minimum are printed but are not found
// by name.
const NamedValues kNamed[] = {
    {3,
     {"none", "RESET", "STOP", "RUN", "OVER", "OVERSTOP"},
     {"none", "Reset", "Stop", "Start", "ResetStart"}},
    {4, {"none"}, {"none", "Coming", "Going", "Staying"}},
    {5, {"LOW", "HIGH", "UNKNOWN"}, {"none"}},
    {6, {"none"}, {"Low", "High"}},
    {7, {"none"}, {"none", "Off", "On", "Set"}},
    {8, {"none", "UNDEF", "DEF", "CHANGED"}, {"none"}},
    {9, {"none", "OFF", "LOW", "IN", "HIGH", "UNDEF"}, {"none", "Off", "On"}},
    {11, {"none", "UNDEF", "DEF", "CHANGED", "INIT"}, {"none"}},
    {13, {"none", "OFF", "INIT", "MATCH", "NOMATCH", "DEF", "ERROR"}, {"none", "Off", "On", "Set"}},
    {14,
     {"none", "RESET", "STOP", "RUN", "OVER", "OVERSTOP"},
     {"none", "Reset", "Stop", "Start", "ResetStart", "Inc", "Dec"}},
    {15, {"none", "UNDEF", "DEF", "CHANGED"}, {"none"}},
    {17,
     {"none", "RESET", "STOP", "RUN", "OVER", "OVERSTOP"},
     {"none", "Reset", "Stop", "Start", "ResetStart", "Inc", "Dec"}},
    {18, {"none", "", "DEF", "CHANGED", "INIT"}, {"none", "Clear", "Up", "Down"}},
};

TEST(ValueStringTest, EveryNameBothWays) {
    for (const NamedValues& row : kNamed) {
        CValueName* type = g_DictTypes.GetType(row.code);
        SCOPED_TRACE(type->GetTypeName());
        // The sizes are asserted first because the loops below take their bounds from the rows,
        // and the checks past the end use the size as the first invalid value.
        ASSERT_EQ(type->GetMaxInput() + 1, static_cast<int>(row.inputs.size()));
        ASSERT_EQ(type->GetMaxOutput() + 1, static_cast<int>(row.outputs.size()));
        for (int v = 0; v < static_cast<int>(row.inputs.size()); ++v) {
            EXPECT_EQ(type->InputValueToText(static_cast<WORD>(v)), row.inputs[v]);
            if (v >= type->GetMinInput()) {
                EXPECT_EQ(type->InputValueFromText(row.inputs[v]), v) << row.inputs[v];
                // A leading "~" negates an input. The result is -(v + 1) and not -v, so that value
                // 0 has a negated form too: "~LOW" of DI gives -1 and "~HIGH" gives -2.
                EXPECT_EQ(type->InputValueFromText("~" + row.inputs[v]), -(v + 1)) << row.inputs[v];
            }
        }
        for (int v = 0; v < static_cast<int>(row.outputs.size()); ++v) {
            EXPECT_EQ(type->OutputValueToText(static_cast<WORD>(v)), row.outputs[v]);
            if (v >= type->GetMinOutput()) {
                EXPECT_EQ(type->OutputValueFromText(row.outputs[v]), v) << row.outputs[v];
            }
        }
        // Beyond the ranges and unknown texts.
        EXPECT_EQ(type->InputValueToText(static_cast<WORD>(row.inputs.size())), "Empty!");
        EXPECT_EQ(type->OutputValueToText(static_cast<WORD>(row.outputs.size())), "Empty!");
        EXPECT_EQ(type->InputValueToText(0xFFFF), "Empty!");
        // Unknown text answers one above the maximum, 6 for a timer whose maxIn is 5. With "~" the
        // answer is the same positive number, so a negative result means a name was found.
        EXPECT_EQ(type->InputValueFromText("nosuch"), type->GetMaxInput() + 1);
        EXPECT_EQ(type->InputValueFromText("~nosuch"), type->GetMaxInput() + 1);
        EXPECT_EQ(type->OutputValueFromText("nosuch"), type->GetMaxOutput() + 1);
    }
}

TEST(ValueStringTest, NamesAreCaseSensitiveAndBelowMinimumNotFound) {
    CValueName* di = g_DictTypes.GetType(TYPE_DI);
    EXPECT_EQ(di->InputValueFromText("~HIGH"), -2);
    // DI has maxIn 2, so 3 is the not-found answer: "high" does not match "HIGH".
    EXPECT_EQ(di->InputValueFromText("high"), 3);
    EXPECT_EQ(di->InputValueToText(2), "UNKNOWN");
    EXPECT_EQ(di->InputValueToText(3), "Empty!");
    // "none" in entry 0 lies below minIn 1 of a timer, so it names no value.
    CValueName* ti = g_DictTypes.GetType(TYPE_TI);
    EXPECT_EQ(ti->InputValueFromText("none"), 6);
    EXPECT_EQ(ti->OutputValueFromText("none"), 5);
    // The UDC's value 1 has an empty name, which minIn 2 keeps out of reach.
    CValueName* udc = g_DictTypes.GetType(TYPE_UDC);
    EXPECT_EQ(udc->InputValueToText(1), "");
    // Without the lower bound the empty text would match value 1. It gives 5 instead, which is
    // maxIn 4 plus 1.
    EXPECT_EQ(udc->InputValueFromText(""), 5);
    EXPECT_EQ(udc->InputValueFromText("DEF"), 2);
}

// One text with its result in each direction, since the two ranges of a type can differ.
struct PlainCase {
    WORD code;
    const char* text;
    int input;  // InputValueFromText
    int output; // OutputValueFromText
};

// The leading number is cut to 16 bits first and compared with the range afterwards. 70000 becomes
// 70000 - 65536 = 4464, which XDA accepts. Too large gives the maximum plus 1 and too small the
// minimum minus 1. Such an answer can look like a value: "101" for FUT is past maxIn 100 as an
// input but a proper output.
TEST(ValueNameTest, PlainNumbersFromText) {
    const PlainCase cases[] = {
        {10, "70000", 4464, 4464},   // taken as 16 bits
        {10, "40000", 40000, 40000}, // stays positive in the wide result
        {10, "~40000", -40001, 0},   // a negated input stays negative; "~" is no number
        {10, "65535", 65535, 65535},
        {10, "-1", 65535, 65535},    // -1 taken as 16 bits
        {12, "40000", 32768, 32768}, // above maxIn: maxIn + 1
        {12, "~5", -6, 0},
        {12, " 12abc", 12, 12}, // the leading number counts
        {12, "abc", 0, 0},      // no number is 0
        {1, "256", 256, 1},
        {1, "257", 257, 1},
        {2, "0", 0, 0}, // below minOut 1: minOut - 1
        {2, "5", 1, 5}, // inputs of CMD: the range 1..0 is empty
        {20, "0", 0, 0},
        {20, "~1", -2, 0},
        {16, "101", 101, 101},
        {0, "0", 0, 0},
        {0, "1", 1, 1},
        {10, "99999999999", 65535, 65535}, // clamped to 32 bits, then 16
    };
    for (const PlainCase& c : cases) {
        CValueName* type = g_DictTypes.GetType(c.code);
        SCOPED_TRACE(type->GetTypeName() + " " + c.text);
        // The results are compared as int, since both 65535 and -40001 occur and no 16-bit type
        // holds the two.
        EXPECT_EQ(type->InputValueFromText(c.text), c.input);
        EXPECT_EQ(type->OutputValueFromText(c.text), c.output);
    }
}

TEST(ValueNameTest, PlainNumbersToText) {
    CValueName* ofun = g_DictTypes.GetType(TYPE_OFUN);
    // A plain number above the maximum prints "Error!", where types with names print "Empty!".
    EXPECT_EQ(ofun->InputValueToText(40000), "Error!");
    EXPECT_EQ(ofun->InputValueToText(32767), "32767");
    EXPECT_EQ(ofun->OutputValueToText(32768), "Error!");
    CValueName* xda = g_DictTypes.GetType(TYPE_XDA);
    EXPECT_EQ(xda->InputValueToText(65535), "65535");
    // No check against minIn: CMD-IN prints 0.
    EXPECT_EQ(g_DictTypes.GetType(TYPE_CMD_IN)->InputValueToText(0), "0");
    EXPECT_EQ(g_DictTypes.GetType(TYPE_CMD_IN)->OutputValueToText(1), "Error!");
    EXPECT_EQ(g_DictTypes.GetType(TYPE_FUT)->InputValueToText(101), "Error!");
    // Copies: a later conversion does not change an earlier text.
    std::string first = xda->InputValueToText(1);
    // The result is dropped on purpose: the call would overwrite the first text if both shared a
    // buffer.
    xda->InputValueToText(2);
    EXPECT_EQ(first, "1");
}

// The brackets belong to output texts alone and enclose the error text as well. Reading takes the
// bare number, and inputs print without brackets.
TEST(ValueNameTest, TableOutputsInBrackets) {
    CValueName* tab = g_DictTypes.GetType(TYPE_TAB);
    EXPECT_EQ(tab->OutputValueToText(12), "[12]");
    EXPECT_EQ(tab->OutputValueToText(0), "[0]");
    EXPECT_EQ(tab->OutputValueToText(32768), "[Error!]");
    EXPECT_EQ(tab->OutputValueFromText("12"), 12);
    EXPECT_EQ(tab->InputValueToText(0), "0");
}

// Mapping applies no range check: -3 lies below every minimum in the table, and 7 is above the
// output maximum of most types.
TEST(ValueNameTest, MapValuesReturnTheirArgument) {
    for (const TypeRow& row : kTypes) {
        EXPECT_EQ(g_DictTypes.GetType(row.code)->MapInputValue(-3), -3);
        EXPECT_EQ(g_DictTypes.GetType(row.code)->MapOutputValue(7), 7);
    }
}

// These values have a descriptor of their own, which FindType does not reach by name. The word is
// read in any of three spellings and gives 0, and 0 prints as "Clear".
TEST(CmdClearTest, ClearReadBackPrintsAsClear) {
    CValueName* clear = g_DictTypes.GetCmdClearValues();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->GetTypeName(), "CmdClear");
    EXPECT_TRUE(clear->IsOutput());
    EXPECT_FALSE(clear->IsInput());
    EXPECT_EQ(clear->GetMaxOutput(), 0);
    EXPECT_EQ(clear->GetMinOutput(), 0);
    EXPECT_EQ(clear->OutputValueToText(0), "Clear");
    EXPECT_EQ(clear->OutputValueToText(1), "Empty!");
    for (const char* text : {"Clear", "CLEAR", "clear"}) {
        int value = clear->OutputValueFromText(text);
        EXPECT_EQ(value, 0) << text;
        EXPECT_EQ(clear->OutputValueToText(static_cast<WORD>(value)), "Clear");
    }
    // Not found is 0xFFFF here, not the maximum plus 1 as in the other types. It is compared as an
    // int, so it is 65535 and not -1.
    EXPECT_EQ(clear->OutputValueFromText("Clear2"), 0xFFFF);
    EXPECT_EQ(clear->InputValueFromText("Clear"), 0xFFFF);
    EXPECT_EQ(clear->InputValueToText(0), "Empty!");
}

struct EnumCase {
    const CVfsmEnum* list;
    // The value of the first name; the value of any other name is its index plus this base.
    int base;
    std::vector<std::string> names;
};

TEST(VfsmEnumTest, ListsOfEveryType) {
    const EnumCase cases[] = {
        {&g_CntStates, 1, {"RESET", "STOP", "RUN", "OVER", "OVERSTOP"}},
        {&g_AlaStates, 1, {"COMING", "GOING", "STAYING", "ACKNOWLEDGE", "COM_GO"}},
        {&g_SwipStates, 1, {"OFF", "LOW", "IN", "HIGH", "UNDEF"}},
        {&g_DiEnums, 0, {"LOW", "HIGH", "UNKNOWN"}},
        {&g_DoEnums, 0, {"Low", "High"}},
        {&g_NoEnums, 0, {"OFF", "", "", "CHANGED", "INIT", "SET", ""}},
        {&g_NiStates, 1, {"UNDEF", "DEF", "CHANGED"}},
        {&g_DatStates, 1, {"UNDEF", "DEF", "CHANGED"}},
        {&g_ParStates, 1, {"UNDEF", "DEF", "CHANGED", "INIT"}},
        {&g_UdcStates, 2, {"DEF", "CHANGED", "INIT"}},
        {&g_StrStates, 1, {"OFF", "INIT", "MATCH", "NOMATCH", "DEF", "ERROR"}},
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE(c.names.front());
        EXPECT_EQ(c.list->GetBase(), c.base);
        EXPECT_EQ(c.list->GetNames(), c.names);
        for (int i = 0; i < c.list->GetSize(); ++i) {
            // For g_UdcStates with base 2, index 1 is value 3, "CHANGED", and value 3 must lead
            // back to index 1.
            EXPECT_EQ(c.list->IndexToValue(i), i + c.base);
            EXPECT_EQ(c.list->ValueToIndex(i + c.base), i);
            EXPECT_EQ(c.list->GetName(i + c.base), c.names[i]);
        }
        // One below and one above the list give an empty text, for base 0 even with the value -1.
        EXPECT_EQ(c.list->GetName(c.base - 1), "");
        EXPECT_EQ(c.list->GetName(c.base + c.list->GetSize()), "");
    }
    // Unnamed values hold their place in this list, so "SET" stays at 5. An empty text can thus
    // mean a gap, as for 1, or a value outside the list.
    EXPECT_EQ(g_NoEnums.GetName(5), "SET");
    EXPECT_EQ(g_NoEnums.GetName(1), "");
    // The two lists hold equal names and the same base but must remain separate objects.
    EXPECT_NE(&g_NiStates, &g_DatStates);
}

TEST(VfsmEnumTest, FillComboReplacesTheContent) {
    CListModel combo;
    // This entry must be gone afterwards, which shows that filling clears the list before it adds
    // names.
    combo.AddString("old");
    g_SwipStates.FillCombo(&combo);
    EXPECT_EQ(combo.Texts(), g_SwipStates.GetNames());
    EXPECT_EQ(combo.ResetCount(), 1);
    g_SwipStates.FillCombo(nullptr); // nothing to fill
}

} // namespace
