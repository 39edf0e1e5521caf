/*
 * Checks the table of type dictionaries: how ids and names find a dictionary, how the table is
 * archived and read back under different file versions, and how references and object lists run
 * across its slots. The tests use the fixture's table, to which the helpers add machine and unit
 * types, or a table of their own. Load tests first produce bytes, by storing a table or by hand
 * with ArchiveBytes, and then serialize them into a table, with a file version scope alive around
 * both steps where the version matters.
 */
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/ObjectFixture.h"

#include "model/dict/IdDict.h"
#include "model/objects/FsmDict.h"
#include "model/objects/UnitDict.h"
#include "model/services/ListBox.h"
#include "model/services/PropInfo.h"
#include "model/support/PrjFileVersion.h"

#include <vector>

namespace {

class PrjTypesDictTest : public ObjectFixture {
protected:
    CFsmDict& AddMachineType(const std::string& name) {
        auto dict = std::make_unique<CFsmDict>();
        // The raw pointer is taken before the move, because dict no longer holds the object
        // afterwards. The machine set owns it from then on.
        CFsmDict* raw = dict.get();
        m_machines.AddDict(std::move(dict));
        SetTypeNameOf(*raw, name);
        return *raw;
    }
    CUnitDict& AddUnitType(const std::string& name) {
        auto dict = std::make_unique<CUnitDict>();
        CUnitDict* raw = dict.get();
        m_units.AddDict(std::move(dict));
        SetTypeNameOf(*raw, name);
        return *raw;
    }
    // A type takes its name from its member file.
    static void SetTypeNameOf(CFsmDict& dict, const std::string& name) {
        // The path makes the name: "Mixer" becomes "/p/Mixer.fsm". Unit types pass through here
        // too, as a CUnitDict converts to CFsmDict&.
        CIdDict ids;
        dict.SyncWithDoc(ids, "/p/" + name + ".fsm");
    }
};

TEST_F(PrjTypesDictTest, NewTableHasTwentySlotsWithoutTheVfsmAndUnitSlots) {
    CPrjTypesDict table;
    table.CreateDicts();
    EXPECT_EQ(table.GetSlotCount(), 20);
    EXPECT_EQ(table.GetTypeCount(), 20);
    // Slots 1 and 16 are null, so 20 slots hold 18 dictionaries. GetNthDict counts only those 18:
    // index 1 skips the null slot and gives "Cmd", and index 17 is the last valid one.
    EXPECT_EQ(table.GetDictCount(), 18);
    EXPECT_EQ(table.GetDict(1), nullptr);
    EXPECT_EQ(table.GetDict(16), nullptr);
    EXPECT_EQ(table.GetNthDict(1)->GetTypeName(), "Cmd");
    EXPECT_EQ(table.GetNthDict(18), nullptr);
    for (WORD id = 0; id < 20; ++id) {
        if (CGenericDict* dict = table.GetDict(id)) {
            EXPECT_EQ(dict->GetTypeId(), id);
            EXPECT_EQ(dict->GetTypeName(), CPrjTypesDict::GetSlotTypeName(id));
        }
    }
    CListModel list;
    table.FillTypeList(&list, TRUE);
    EXPECT_EQ(list.GetCount(), 17); // "NoType" is not listed
    EXPECT_EQ(list.GetText(0), "Cmd");
}

TEST_F(PrjTypesDictTest, TypeIdsAddressSlotsAndTypeSets) {
    CFsmDict& first = AddMachineType("Mixer");
    AddMachineType("Di");
    for (const char* name : {"U0", "U1", "U2", "U3"})
        AddUnitType(name);
    // Ids below 20 are slots of the table, 1000 + n is the nth machine type and 2000 + n the nth
    // unit type, both from zero. With four units, 2003 is the last valid id and 2004 is one past
    // the end.
    EXPECT_EQ(m_table.GetDict(1000), &first);
    EXPECT_EQ(m_table.GetDict(2003)->GetTypeName(), "U3");
    EXPECT_EQ(m_table.GetDict(2004), nullptr);
    EXPECT_EQ(m_table.GetDict(3000), nullptr);
    EXPECT_EQ(m_table.GetDict(20), nullptr);
    EXPECT_EQ(m_table.FindTypeId("di"), 1001); // the VFSM type is found first
    EXPECT_EQ(m_table.FindTypeId("u2"), 2002);
    EXPECT_EQ(m_table.FindTypeId("OFUN"), 12);
    EXPECT_EQ(m_table.FindTypeId("nothing"), kNoSlot);
    BOOL found = FALSE;
    EXPECT_EQ(m_table.GetFsmTypeDict(0, &found), &first);
    EXPECT_TRUE(found);
    // Two machine types exist, so index 2 is out of range. The flag is still TRUE from the call
    // before, which shows that a miss writes FALSE and does not just leave it alone.
    EXPECT_EQ(m_table.GetFsmTypeDict(2, &found), nullptr);
    EXPECT_FALSE(found);
}

TEST_F(PrjTypesDictTest, StoredTableComesBackSlotBySlot) {
    AddObject(5, "In");
    AddObject(13, "Text");
    const auto bytes = StoreBytes([&](CArchive& ar) { m_table.Serialize(ar); });
    ArchiveBytes head;
    head.U16(20).U16(20).NewClass("CGenericDict").Str("NoType").U16(0).U16(0).U16(0); // slot 1: null
    // Only the first bytes, as many as head holds, are compared here. The rest is covered below by
    // storing the loaded table again and expecting identical bytes, null slots included.
    EXPECT_TRUE(std::equal(head.Bytes().begin(), head.Bytes().end(), bytes.begin()));

    CPrjTypesDict back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSlotCount(), 20);
    EXPECT_EQ(back.GetDict(1), nullptr);
    EXPECT_EQ(back.GetDict(16), nullptr);
    EXPECT_EQ(back.GetDict(5)->GetName(0), "In");
    EXPECT_EQ(back.GetDict(13)->GetName(0), "Text");
    for (WORD id = 0; id < 20; ++id) {
        if (const CGenericDict* dict = back.GetDict(id)) {
            EXPECT_EQ(dict->GetTypeId(), id);
        }
    }
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

TEST_F(PrjTypesDictTest, OldFilesGetAnEmptyStringSlot) {
    std::vector<std::uint8_t> bytes;
    {
        CPrjFileVersionScope version(0, 11);
        AddObject(13, "Leftover"); // what a file of that age held in slot 13
        bytes = StoreBytes([&](CArchive& ar) { m_table.Serialize(ar); });
    }
    // The first scope ended with its block, so the load needs one of its own with the same
    // version.
    CPrjFileVersionScope version(0, 11);
    CPrjTypesDict back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    // The stored content of slot 13 is dropped and an empty "Str" dictionary with type id 13 takes
    // its place. The one lost object is reported in a single message that carries the count.
    EXPECT_EQ(back.GetDict(13)->GetTypeName(), "Str");
    EXPECT_EQ(back.GetDict(13)->GetCount(), 0);
    EXPECT_EQ(back.GetDict(13)->GetTypeId(), 13);
    ASSERT_EQ(m_ui->Messages().size(), 1U);
    EXPECT_NE(m_ui->Messages()[0].find("1 object(s)"), std::string::npos);
}

TEST_F(PrjTypesDictTest, StringsStoredInAnotherSlotMoveToTheirsAndTheTableGrows) {
    // Ten slots, the string objects in slot 5.
    CPrjTypesDict old;
    for (WORD id = 0; id < 10; ++id)
        old.AddDict(id == 5 ? std::make_unique<CGenericDict>("Str") : CPrjTypesDict::NewDict(id));
    old.GetDict(5)->AddElement(new CGenericElement("Greeting"));
    CPrjFileVersionScope version(0, 12);
    const auto bytes = StoreBytes([&](CArchive& ar) { old.Serialize(ar); });
    CPrjTypesDict back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    // Slot 13 must exist to take the strings, so the ten slots grow to 14 and slot 5 stays behind
    // as null. The moved element's own reference changes with it, to type 13, slot 0. Nothing is
    // lost, so no message appears.
    EXPECT_EQ(back.GetSlotCount(), 14);
    EXPECT_EQ(back.GetDict(5), nullptr);
    ASSERT_NE(back.GetDict(13), nullptr);
    EXPECT_EQ(back.GetDict(13)->GetName(0), "Greeting");
    EXPECT_EQ(back.GetDict(13)->GetTypeId(), 13);
    EXPECT_EQ(back.GetDict(13)->GetElement(0)->GetRef(), CObjRef(13, 0));
    EXPECT_TRUE(m_ui->Messages().empty());
}

TEST_F(PrjTypesDictTest, BadRecordsFailAndLeaveNoHalfTable) {
    ArchiveBytes notADict;
    notADict.U16(2).U16(20).NewClass("CDictItem").Str("x");
    CPrjTypesDict table;
    EXPECT_EQ(LoadCause(notADict.Bytes(), [&](CArchive& ar) { table.Serialize(ar); }),
              CArchiveException::badClass);
    ArchiveBytes cut;
    // Three slots are announced, but the data ends after the first dictionary, so reading slot 1
    // hits the end of the file. The count of 0 below shows that the dictionary already read is
    // discarded as well.
    cut.U16(3).U16(20).NewClass("CGenericDict").Str("NoType").U16(0).U16(0);
    EXPECT_EQ(LoadCause(cut.Bytes(), [&](CArchive& ar) { table.Serialize(ar); }),
              CArchiveException::endOfFile);
    EXPECT_EQ(table.GetSlotCount(), 0);
}

TEST_F(PrjTypesDictTest, ReferencesResolveAndAreDroppedEverywhere) {
    CGenericElement* par = AddObject(11, "Limit");
    const CObjRef ref = par->GetRef();
    auto user = std::make_unique<CRefElement>("Count", ref);
    Dict(14).AddElement(user.release());
    EXPECT_EQ(m_table.ResolveRef(ref), par);
    EXPECT_EQ(m_table.GetSortedPos(11, ref.GetSlot()), 0);
    EXPECT_EQ(m_table.GetSortedPos(1, 0), kNoSlot);
    std::string names;
    EXPECT_TRUE(m_table.FindUsers(ref, &names));
    EXPECT_EQ(names, "\nCount");

    // RemoveObject needs the living element, so it comes before the slot is emptied. ref is a copy
    // and can still be looked up afterwards, when it resolves to nothing and has no users.
    m_project.RemoveObject(par);
    Dict(11).RemoveAt(ref.GetSlot());
    EXPECT_EQ(m_table.ResolveRef(ref), nullptr);
    EXPECT_FALSE(m_table.FindUsers(ref, nullptr));
}

TEST_F(PrjTypesDictTest, ObjectListsReportAMissingTypeSet) {
    AddObject(2, "Go");
    AddObject(5, "In");
    CListModel combo;
    EXPECT_TRUE(m_table.FillComboWithObjects(&combo));
    EXPECT_EQ(combo.Texts(), (std::vector<std::string>{"Go", "In"}));
    combo.ResetContent();
    EXPECT_TRUE(m_table.FillComboWithObjectsNoCmd(&combo));
    EXPECT_EQ(combo.Texts(), std::vector<std::string>{"In"});
    EXPECT_FALSE(m_table.FillComboWithObjects(nullptr));

    // This table has its slots but no machine or unit set attached, and the fill functions report
    // that with FALSE.
    CPrjTypesDict bare;
    bare.CreateDicts();
    CPropInfo row(1, "r", "", PROP_CHOICE);
    EXPECT_FALSE(bare.AddObjectChoices(&row));
    CListModel list;
    EXPECT_FALSE(bare.FillListWithObjects(&list));
}

} // namespace
