/*
 * Pins down how a dictionary of one object type stores, names, orders, lists and exports its
 * objects. Objects mostly enter through the fixture's AddObject and are then reached through Dict
 * with the type id. Two orders run through the expectations: the slot an object got when it was
 * added, and the name order used for archives, lists and exports. Results are compared as exact
 * bytes, texts or return values, so a change in format shows up here.
 */
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/ObjectFixture.h"

#include "model/objects/FsmDict.h"
#include "model/services/ListBox.h"
#include "model/services/PropInfo.h"
#include "model/support/PrjFileVersion.h"

#include <vector>

namespace {

class GenericDictTest : public ObjectFixture {};

TEST_F(GenericDictTest, RecordIsTypeNameTypeIdAndTheObjectsInNameOrder) {
    AddObject(5, "b");
    AddObject(5, "a");
    ArchiveBytes golden;
    // The record holds type name, type id and object count, then the objects by name: b was added
    // first, yet a is written first. Only the first object carries its class name; the second
    // refers back to class number 1, as MFC archives do for a class already written.
    golden.Str("Di").U16(5).U16(2);
    golden.NewClass("CGenericElement").Str("a").Str("").Str("");
    golden.OldClass(1).Str("b").Str("").Str("");
    CGenericDict& di = Dict(5);
    const auto bytes = StoreBytes([&](CArchive& ar) { di.Serialize(ar); });
    EXPECT_EQ(bytes, golden.Bytes());

    CGenericDict back;
    // Cleared so that the IsModified check at the end can only be met by the load itself.
    m_project.SetModifiedFlag(FALSE);
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetTypeName(), "Di");
    EXPECT_EQ(back.GetTypeId(), 5);
    ASSERT_EQ(back.GetCount(), 2);
    // Numbered afresh in name order, each owned by the dictionary.
    EXPECT_EQ(back.GetName(0), "a");
    EXPECT_EQ(back.GetElement(1)->GetOwnerDict(), &back);
    EXPECT_TRUE(m_project.IsModified());
}

TEST_F(GenericDictTest, AddRefusesATakenNameAndLeavesTheObjectWithTheCaller) {
    CGenericDict& di = Dict(5);
    ASSERT_NE(AddObject(5, "Pump"), nullptr);
    m_project.SetModifiedFlag(FALSE);
    // The pointer is passed with get(), not release(), because a refused object stays with the
    // caller and must still be freed here.
    auto twin = std::make_unique<CGenericElement>("Pump");
    EXPECT_EQ(di.AddElement(twin.get()), kNoSlot);
    EXPECT_EQ(twin->GetOwnerDict(), nullptr);
    EXPECT_FALSE(m_project.IsModified());
    CDictItem plain("Other");
    EXPECT_EQ(di.Add(&plain), kNoSlot); // not an object
    // A VFSM type holds VFSM objects only.
    CFsmDict machine;
    auto generic = std::make_unique<CGenericElement>("g");
    EXPECT_EQ(machine.Add(generic.get()), kNoSlot);
}

TEST_F(GenericDictTest, MakeUniqueName) {
    AddObject(5, "Taken:001");
    AddObject(5, "Taken:002");
    struct Case {
        const char* name;
        const char* result;
        BOOL unchanged;
    };
    // The result is TRUE only when the name could stay as it was. Otherwise a trailing number,
    // with or without its colon, is taken off and the next one appended with at least three
    // digits: Pump12 gives Pump:013 and X:999 grows to X:1000. An empty name starts from the type
    // name, and Taken skips 001 and 002 because both exist.
    const Case cases[] = {
        {"", "Di:001", FALSE},         {"Pump", "Pump:001", FALSE},    {"Pump:007", "Pump:008", FALSE},
        {"Pump12", "Pump:013", FALSE}, {"Valve:", "Valve:001", FALSE}, {"X:999", "X:1000", FALSE},
        {"X12345", "X12345", TRUE},    {"Taken", "Taken:003", FALSE},  {"100%", "100%:001", FALSE},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(Dict(5).MakeUniqueName(name), c.unchanged) << c.name;
        EXPECT_EQ(name, c.result) << c.name;
    }
}

TEST_F(GenericDictTest, DisplayOrderOfTypes) {
    // VFSM types are ordered by their case-sensitive names.
    CGenericDict b("Beta");
    b.SetTypeId(1000);
    CGenericDict a("alpha");
    a.SetTypeId(1001);
    CGenericDict unit("Aunit");
    unit.SetTypeId(2000);
    // The group decides before the name: Aunit would sort ahead of alpha, but its id of 2000 puts
    // it last. Fixed types do not follow their ids either, since 8 comes before 6.
    EXPECT_EQ(CompareTypeDicts(&Dict(2), &Dict(5)), -1);  // Cmd before Di
    EXPECT_EQ(CompareTypeDicts(&Dict(8), &Dict(6)), -1);  // Ni before Do
    EXPECT_EQ(CompareTypeDicts(&Dict(13), &Dict(12)), 1); // Str after OFun
    EXPECT_EQ(CompareTypeDicts(&Dict(5), &Dict(5)), 0);
    EXPECT_EQ(CompareTypeDicts(&Dict(13), &b), -1); // fixed types first
    EXPECT_EQ(CompareTypeDicts(&b, &a), -1);        // upper case sorts first
    EXPECT_EQ(CompareTypeDicts(&unit, &a), 1);      // unit types last
}

TEST_F(GenericDictTest, ObjectListsAndChoicesInNameOrder) {
    for (const char* name : {"pump", "Valve", "Press"})
        AddObject(5, name);
    CListModel list;
    // The pattern ignores case, so it matches Press as well as pump.
    const std::string filter = "p*";
    Dict(5).FillObjectList(&list, &filter);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"Press", "pump"}));
    // Each line carries its element pointer as data. The second line is pump, which was added
    // first and so sits in slot 0.
    EXPECT_EQ(reinterpret_cast<CGenericElement*>(list.Lines()[1].data), Dict(5).GetElement(0));
    list.ResetContent();
    Dict(5).FillObjectList(&list);
    EXPECT_EQ(list.Texts().size(), 3U);
    Dict(5).FillObjectList(nullptr); // no window: nothing

    CPropInfo row(1, "r", "", PROP_CHOICE);
    Dict(5).FillObjectRefList(&row);
    ASSERT_EQ(row.m_choices.size(), 3U);
    // A choice stores the packed reference, not its position in the list: Press is the first
    // choice but was added third, hence slot 2.
    EXPECT_EQ(row.m_choices[0], CPropValue("Press", static_cast<int>(CObjRef(5, 2).GetValue())));
}

TEST_F(GenericDictTest, ValueMappings) {
    CNamedValuesDict di("Di", &g_DiEnums);
    CNamedValuesDict cnt("Cnt", &g_CntStates);
    struct Case {
        const CGenericDict* dict;
        WORD index;
        WORD value;
    };
    // Each row is checked in both directions. Di values are shifted by the base of their
    // enumeration, Cnt index 0 stands for value 1, and 0xFFFF passes through unchanged.
    const Case cases[] = {
        {&di, 1, static_cast<WORD>(1 + g_DiEnums.GetBase())},
        {&cnt, 0, 1},
        {&Dict(10), 7, 7}, // Xda: plain numbers
        {&cnt, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.dict->IndexToValue(c.index), c.value);
        EXPECT_EQ(c.dict->ValueToIndex(c.value), c.index);
    }
    EXPECT_EQ(di.GetValueName(0xFFFF), "");
    EXPECT_EQ(di.GetValueName(0), g_DiEnums.GetAt(0));
    EXPECT_EQ(Dict(10).GetValueName(0), "");
    CPropInfo row(1, "r", "", PROP_CHOICE);
    // A leftover choice shows that filling empties the row even for a type without value names.
    row.AddChoice("stale", 9);
    Dict(10).FillValueNameList(&row);
    EXPECT_TRUE(row.m_choices.empty());
}

TEST_F(GenericDictTest, UsersOfAnObjectAndDroppingReferences) {
    CGenericElement* pump = AddObject(5, "Pump");
    CGenericDict& cnt = Dict(14);
    for (const char* name : {"C2", "C1", "C3"}) {
        auto user =
            std::make_unique<CRefElement>(name, std::string(name) == "C3" ? CObjRef() : pump->GetRef());
        cnt.AddElement(user.release());
    }
    std::string names;
    EXPECT_TRUE(cnt.FindUsers(pump->GetRef(), &names));
    // Users are listed by name, each after a line feed, although C2 was added before C1. C3 holds
    // a null reference and is left out.
    EXPECT_EQ(names, "\nC1\nC2");
    EXPECT_TRUE(cnt.FindUsers(pump->GetRef(), nullptr));
    cnt.DropReferences(pump->GetRef());
    EXPECT_FALSE(cnt.FindUsers(pump->GetRef(), nullptr));
}

TEST_F(GenericDictTest, XmlAndConfigurationOfAType) {
    EXPECT_EQ(WriteXmlText([&](CXMLWriter& w) { Dict(12).WriteXml(w); }), "");
    // The return value is the number of objects written, and a type without objects writes no
    // heading either.
    EXPECT_EQ(ConfigText([&](CTextOutput& out) { EXPECT_EQ(Dict(12).WriteConfig(out), 0); }), "");

    AddObject(12, "F2");
    AddObject(12, "F1");
    const std::string xml = WriteXmlText([&](CXMLWriter& w) { Dict(12).WriteXml(w); });
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(xml.rfind("<VFSM type=\"predefined\">\r\n    <Type>OFUN</Type>\r\n", 0), 0U) << xml;
    // The base element writes no Object of its own; the types do.
    EXPECT_EQ(xml.substr(xml.size() - 11), "</VFSM>\r\n\r\n");

    const std::string text = ConfigText([&](CTextOutput& out) { EXPECT_EQ(Dict(12).WriteConfig(out), 2); });
    EXPECT_EQ(text, "\r\n//Configuration for OFun object(s)\r\n"
                    "OFUN Name = \"F1\"\r\n"
                    "OFUN Name = \"F2\"\r\n");
}

} // namespace
