/*
 * Exercises machine and unit types whose attributes are derived from the ids of a member file. A
 * test builds an id dictionary, registers a type and syncs it with those ids, then adds objects
 * whose values bind the attributes to other objects. The slot of an id ties these layers together:
 * it is the index of the attribute in the type and of the value in the object. Later syncs with
 * changed ids must therefore update the type and its existing objects in step. The same structures
 * are then sent through archive, XML, configuration text and property grid, and machines that
 * refer to other machines need a separate resolve step once the types are registered.
 */
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/ObjectFixture.h"

#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/objects/FsmDict.h"
#include "model/objects/UnitDict.h"
#include "model/objects/UnitElement.h"
#include "model/services/ListBox.h"
#include "model/services/PropCtrl.h"
#include "model/services/TemplateData.h"
#include "model/support/PrjFileVersion.h"
#include "model/types/DictTypes.h"

#include <vector>

namespace {

// Every part found in the text, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    // The start position moves forward with the matches, so a part that occurs only earlier in the
    // text counts as missing. The ASSERT leaves just this helper; the calling test carries on.
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << text;
        at = found;
    }
}

// The object ids of a member file, by slot.
struct IdSpec {
    // Both texts are plain pointers, so the strings behind them must stay alive until MakeIds has
    // copied them into ids.
    const char* name;
    WORD type;
    const char* description;
};

class FsmTypesTest : public ObjectFixture {
protected:
    // Slot 0 is the machine's own command object; its description names its template.
    static std::unique_ptr<CIdDict> MakeIds(const std::vector<IdSpec>& specs) {
        // Ids are added in the order given, and the tests rely on the first one landing in slot 0.
        // A refused id is reported under its name.
        auto ids = std::make_unique<CIdDict>();
        for (const IdSpec& spec : specs)
            EXPECT_NE(ids->Add(new CIdName(spec.name, spec.type, spec.description)), kNoSlot) << spec.name;
        return ids;
    }
    CFsmDict& AddMachine(const std::string& name, const CIdDict& ids) {
        auto dict = std::make_unique<CFsmDict>();
        // The address is taken before the move, because the unique_ptr is empty once the
        // collection owns the dictionary. The type name comes from the file part of the path:
        // "/plant/Mixer.fsm" gives "Mixer".
        CFsmDict* raw = dict.get();
        m_machines.AddDict(std::move(dict));
        raw->SyncWithDoc(ids, "/plant/" + name + ".fsm");
        return *raw;
    }
    CUnitDict& AddUnit(const std::string& name, const CIdDict& ids) {
        // Same sequence as for a machine, but the type goes into the unit collection, where ids
        // start at 2000 instead of 1000.
        auto dict = std::make_unique<CUnitDict>();
        CUnitDict* raw = dict.get();
        m_units.AddDict(std::move(dict));
        raw->SyncWithDoc(ids, "/plant/" + name + ".unt");
        return *raw;
    }
    template <class T> T* AddTo(CFsmDict& dict, const std::string& name) {
        CGenericElement* element = nullptr;
        m_project.AddObject(&dict, name, &element);
        // The cast is unchecked, so T has to match what the dictionary creates: CFsmElement for a
        // machine type and CUnitElement for a unit type.
        return static_cast<T*>(element);
    }
    static WORD SlotOf(const CIdDict& ids, const char* name) { return ids.Find(name); }
    // The attribute at the id's slot.
    static const CFsmAttrib* AttribOf(const CFsmDict& dict, const CIdDict& ids, const char* name) {
        return dict.GetAttribAt(SlotOf(ids, name));
    }

    // One set with a member of each kind the tests need. "Mixer" and "Go" are both commands but
    // point in opposite directions, and "Feeder" stands for another machine whose type must first
    // be resolved.
    std::unique_ptr<CIdDict> m_ids = MakeIds({
        {"Mixer", TYPE_CMD_IN, "Tank"},
        {"Start", TYPE_DI, ""},
        {"Lamp", TYPE_DO, ""},
        {"Delay", TYPE_TI, ""},
        {"Go", TYPE_CMD, "Tank"},
        {"Feeder", TYPE_VFSM, "Feed"},
    });
};

TEST_F(FsmTypesTest, MemberIdsBecomeAttributes) {
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    EXPECT_EQ(mixer.GetTypeName(), "Mixer");
    EXPECT_EQ(mixer.GetTypeId(), 1000);
    EXPECT_EQ(mixer.GetAttribCount(), 6);
    struct Case {
        const char* id;
        WORD typeId;
        WORD kind;
    };
    // An attribute keeps two numbers. The type id says which objects may be bound and the kind
    // says in which direction, so both commands share TYPE_CMD and differ only in kind. For the
    // other members the two are equal.
    const Case cases[] = {
        {"Mixer", TYPE_CMD, TYPE_CMD_IN}, {"Start", TYPE_DI, TYPE_DI},    {"Lamp", TYPE_DO, TYPE_DO},
        {"Delay", TYPE_TI, TYPE_TI},      {"Go", TYPE_CMD, TYPE_CMD_OUT}, {"Feeder", TYPE_VFSM, TYPE_VFSM},
    };
    for (const Case& c : cases) {
        const CFsmAttrib* attrib = AttribOf(mixer, *m_ids, c.id);
        ASSERT_NE(attrib, nullptr) << c.id;
        EXPECT_EQ(attrib->m_strName, c.id);
        EXPECT_EQ(attrib->m_nTypeId, c.typeId) << c.id;
        EXPECT_EQ(attrib->m_nKind, c.kind) << c.id;
        EXPECT_EQ(attrib->m_nSlot, SlotOf(*m_ids, c.id));
    }
    // The order is the member's id order.
    for (WORD p = 0; p < 6; ++p)
        EXPECT_EQ(mixer.GetAttribIndex(p), m_ids->GetSlotAt(p));
    // One past the last position gives kNoSlot instead of reading beyond the order.
    EXPECT_EQ(mixer.GetAttribIndex(6), kNoSlot);
    // The template comes from the description in slot 0, "Tank", and is compared without regard to
    // case.
    EXPECT_TRUE(mixer.IsBasedOn("TANK"));
    EXPECT_EQ(mixer.GetAttribDict(SlotOf(*m_ids, "Start")), &Dict(TYPE_DI));
    EXPECT_EQ(mixer.GetAttribDict(SlotOf(*m_ids, "Feeder")), nullptr);
}

TEST_F(FsmTypesTest, ChangedIdsUpdateTheTypeAndItsObjects) {
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    CFsmElement* m1 = AddTo<CFsmElement>(mixer, "M1");
    const CObjRef start = AddObject(TYPE_DI, "S1")->GetRef();
    const CObjRef delay = AddObject(TYPE_TI, "T1")->GetRef();
    // The slots are looked up before any change, since "Start" can no longer be found by name once
    // it is renamed. They stay valid because attributes are matched by slot.
    const WORD startSlot = SlotOf(*m_ids, "Start");
    const WORD delaySlot = SlotOf(*m_ids, "Delay");
    m1->SetValueAt(startSlot, start);
    m1->SetValueAt(delaySlot, delay);

    // A rename keeps the binding.
    m_ids->GetIdAt(startSlot)->SetName("Begin");
    mixer.SyncWithDoc(*m_ids, "/plant/Mixer.fsm");
    EXPECT_EQ(mixer.GetAttribName(startSlot), "Begin");
    EXPECT_EQ(m1->GetValueAt(startSlot), start);

    // DI to DO: type id 5 becomes 6 and every object is unbound.
    m_ids->GetIdAt(startSlot)->SetType(TYPE_DO);
    mixer.SyncWithDoc(*m_ids, "/plant/Mixer.fsm");
    EXPECT_EQ(mixer.GetAttribTypeId(startSlot), TYPE_DO);
    EXPECT_TRUE(m1->GetValueAt(startSlot).IsNull());

    // A deleted id leaves its entry empty; the array keeps its size.
    m_ids->RemoveAt(delaySlot);
    mixer.SyncWithDoc(*m_ids, "/plant/Mixer.fsm");
    EXPECT_EQ(mixer.GetAttribAt(delaySlot), nullptr);
    EXPECT_EQ(mixer.GetAttribCount(), 5);
    EXPECT_EQ(mixer.GetAttribArraySize(), 6);
    EXPECT_TRUE(m1->GetValueAt(delaySlot).IsNull());
    EXPECT_EQ(m1->GetValueCount(), 6);

    // A new id grows the array; objects get an unbound value for it.
    const WORD added = m_ids->Add(new CIdName("Alarm", TYPE_AL, ""));
    mixer.SyncWithDoc(*m_ids, "/plant/Mixer.fsm");
    EXPECT_EQ(mixer.GetAttribTypeId(added), TYPE_AL);
    EXPECT_EQ(m1->GetValueCount(), added + 1);
    EXPECT_TRUE(m1->GetValueAt(added).IsNull());
}

TEST_F(FsmTypesTest, MachineAttributesResolveByTheirDescription) {
    App().GetTemplateMap().SetAt("Feed", std::make_unique<CTemplateData>(TRUE));
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    auto pumpIds = MakeIds({{"Pump", TYPE_CMD_IN, ""}});
    AddMachine("Press", *pumpIds);
    CFsmDict& pump = AddMachine("Pump", *pumpIds);
    const WORD feeder = SlotOf(*m_ids, "Feeder");
    struct Case {
        const char* description;
        WORD typeId;
    };
    // Four outcomes: a name in the template map registered with TRUE gives 999, a machine name
    // gives that machine's id even in other case, and an unknown name gives 1. "Press" was
    // registered second, after Mixer with 1000, and so has 1001.
    const Case cases[] = {{"Feed", 999}, {"pump", pump.GetTypeId()}, {"Nothing", 1}, {"Press", 1001}};
    for (const Case& c : cases) {
        m_ids->GetIdAt(feeder)->SetDescription(c.description);
        mixer.SyncWithDoc(*m_ids, "/plant/Mixer.fsm");
        // Has to follow the sync, which brings the new description into the attribute; only then
        // can it be compared with the templates and the machines.
        m_machines.ResolveAttribTypes();
        EXPECT_EQ(mixer.GetAttribTypeId(feeder), c.typeId) << c.description;
    }
}

TEST_F(FsmTypesTest, AChangedTemplateDropsReferencesToTheMachinesObjects) {
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    CFsmElement* m1 = AddTo<CFsmElement>(mixer, "M1");
    auto lineIds = MakeIds({{"Line", TYPE_CMD_IN, ""}, {"Unit1", TYPE_VFSM, "Mixer"}});
    CFsmDict& line = AddMachine("Line", *lineIds);
    // "Unit1" carries the description "Mixer", which becomes Mixer's type id only here. The
    // binding made below depends on it.
    m_machines.ResolveAttribTypes();
    const WORD slot = SlotOf(*lineIds, "Unit1");
    ASSERT_EQ(line.GetAttribTypeId(slot), mixer.GetTypeId());
    CFsmElement* l1 = AddTo<CFsmElement>(line, "L1");
    l1->SetValueAt(slot, m1->GetRef());
    EXPECT_TRUE(l1->RefersToObjectAs(m1->GetRef(), TYPE_VFSM));
    std::string users;
    EXPECT_TRUE(m_table.FindUsers(m1->GetRef(), &users));
    // A newline precedes the name in the collected text.
    EXPECT_EQ(users, "\nL1");

    // Slot 0 names the template of Mixer itself. Its change reaches beyond that type: the value in
    // the other machine's object that pointed to M1 is cleared as well.
    m_ids->GetIdAt(0)->SetDescription("OtherTank");
    mixer.SyncWithDoc(*m_ids, "/plant/Mixer.fsm");
    EXPECT_TRUE(l1->GetValueAt(slot).IsNull());
    EXPECT_EQ(mixer.GetAttribAt(0)->m_strDescription, "OtherTank");
}

TEST_F(FsmTypesTest, MachineConnectionsByKind) {
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    CFsmElement* m1 = AddTo<CFsmElement>(mixer, "M1");
    const CObjRef cmd = AddObject(TYPE_CMD, "C")->GetRef();
    m1->SetValueAt(SlotOf(*m_ids, "Go"), cmd);
    // "Go" has the outgoing kind, so the same command is found under TYPE_CMD_OUT but not under
    // TYPE_CMD_IN. The check without a kind accepts either.
    EXPECT_TRUE(m1->RefersToObjectAs(cmd, TYPE_CMD_OUT));
    EXPECT_FALSE(m1->RefersToObjectAs(cmd, TYPE_CMD_IN));
    EXPECT_TRUE(m1->RefersToObject(cmd));

    // The id has the same type as "Go" above, but a command bound to a unit counts as incoming.
    auto unitIds = MakeIds({{"Out", TYPE_CMD, ""}});
    CUnitDict& io = AddUnit("Io", *unitIds);
    CUnitElement* u1 = AddTo<CUnitElement>(io, "U1");
    u1->SetValueAt(0, cmd);
    EXPECT_FALSE(u1->RefersToObjectAs(cmd, TYPE_CMD_OUT)); // never for a unit
    EXPECT_TRUE(u1->RefersToObjectAs(cmd, TYPE_CMD_IN));
}

TEST_F(FsmTypesTest, ValuesAreTheStatesOfTheTemplate) {
    auto tmpl = std::make_unique<CTemplateData>(FALSE);
    tmpl->AddState("Zeta");  // slot 0, last by name
    tmpl->AddState("Alpha"); // slot 1, first by name
    App().GetTemplateMap().SetAt("Mixer", std::move(tmpl));
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    // The state's slot goes in and its place by name comes out, counted from 1: Alpha in slot 1
    // gives 1 and Zeta in slot 0 gives 2. ValueToIndex is not a plain inverse, as its 1 leads to
    // slot 0.
    EXPECT_EQ(mixer.IndexToValue(1), 1);
    EXPECT_EQ(mixer.IndexToValue(0), 2);
    EXPECT_EQ(mixer.ValueToIndex(1), 0);
    EXPECT_EQ(mixer.GetValueName(0), "Zeta");
    CPropInfo row(1, "r", "", PROP_CHOICE);
    mixer.FillValueNameList(&row);
    // The choices are sorted by name but carry the slot as their number.
    EXPECT_EQ(row.m_choices, (std::vector<CPropValue>{{"Alpha", 1}, {"Zeta", 0}}));

    CFsmDict& other = AddMachine("NoTemplate", *m_ids);
    EXPECT_EQ(other.IndexToValue(0), kNoSlot);
    EXPECT_EQ(other.GetValueName(0), "");
    // The row still holds Alpha and Zeta from before. A machine without a template has to empty
    // it, not leave it alone.
    other.FillValueNameList(&row);
    EXPECT_TRUE(row.m_choices.empty());
}

TEST_F(FsmTypesTest, TypeSetsRecordAndObjectReferences) {
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    AddObject(TYPE_DI, "Zed");
    const CObjRef first = AddObject(TYPE_DI, "Abe")->GetRef(); // slot 1, name position 0
    CFsmElement* m1 = AddTo<CFsmElement>(mixer, "M1");
    m1->SetValueAt(SlotOf(*m_ids, "Start"), first);
    m1->SetValueAt(SlotOf(*m_ids, "Lamp"), CObjRef(TYPE_DO, 7)); // names no object

    const auto bytes = StoreBytes([&](CArchive& ar) { mixer.Serialize(ar); });
    CFsmDict back;
    // The copy is read outside the collection, so its references stay exactly as stored. "Abe" is
    // in slot 1 but first by name, which is why the reference comes back with 0.
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetTypeName(), "Mixer");
    EXPECT_EQ(back.GetTypeId(), 1000);
    EXPECT_EQ(back.GetAttribCount(), 6);
    EXPECT_EQ(back.GetAttribTypeId(SlotOf(*m_ids, "Go")), TYPE_CMD);
    const CFsmElement* b1 = back.GetFsmElement(0);
    ASSERT_NE(b1, nullptr);
    // Stored by name position; an object read with its type keeps what was read.
    EXPECT_EQ(b1->GetValueAt(SlotOf(*m_ids, "Start")), CObjRef(TYPE_DI, 0));
    EXPECT_TRUE(b1->GetValueAt(SlotOf(*m_ids, "Lamp")).IsNull());
    EXPECT_EQ(b1->GetValueCount(), 6);
}

TEST_F(FsmTypesTest, UnitRecordsOfEveryVersion) {
    auto unitIds = MakeIds({{"Io", TYPE_CMD_IN, ""}, {"In", TYPE_DI, ""}});
    CUnitDict& io = AddUnit("Io", *unitIds);
    CUnitElement* u1 = AddTo<CUnitElement>(io, "U1");
    u1->m_nPhysAddr = 9;
    u1->m_strCommPort = "COM2";
    for (BYTE minor : {BYTE{11}, BYTE{13}, BYTE{15}}) {
        SCOPED_TRACE(minor);
        CPrjFileVersionScope version(0, minor);
        // Writing and reading run under the same version. The second write at the end of the loop
        // must give identical bytes, so nothing that this version stores is lost on the way.
        const auto bytes = StoreBytes([&](CArchive& ar) { m_units.Serialize(ar); });
        CUnitTypesDict back;
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        ASSERT_NE(back.GetAt(0), nullptr);
        const auto* b1 = static_cast<const CUnitElement*>(back.GetAt(0)->GetFsmElement(0));
        EXPECT_EQ(b1->m_nPhysAddr, 9);
        EXPECT_EQ(b1->m_strCommPort, "COM2");
        EXPECT_EQ(back.GetAt(0)->GetAttribAt(1)->m_nKind, TYPE_DI);
        EXPECT_EQ(back.GetAt(0)->GetTypeId(), 2000);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
    }

    // A file of 0.04: attributes without their kind, objects without description and CommPort.
    ArchiveBytes old;
    // Built by hand to fix the old layout: a count of types, the class of the type, then its
    // attributes. OldClass(3) follows the archive's shared numbering of classes and objects: the
    // unit type's class is 1, its object 2 and the attribute class 3.
    old.U16(1).NewClass("CUnitDict");
    old.U16(2).NewClass("CFsmAttrib").Str("Io").U16(TYPE_CMD).U16(0).Str("");
    old.OldClass(3).Str("In").U16(TYPE_DI).U16(1).Str("");
    old.U16(2).U16(0).U16(1);
    // Two values follow the object's name: all ones is the null reference, and 0x00050000 has the
    // type 5 in its high word and 0 in its low word, hence (TYPE_DI, 0). The address 9 closes the
    // record.
    old.Str("Io").U16(2000).U16(1).NewClass("CUnitElement").Str("U1").U16(2).U32(0xFFFFFFFF).U32(0x00050000);
    old.U16(9);
    CPrjFileVersionScope version(0, 4);
    CUnitTypesDict back;
    LoadBytes(old.Bytes(), [&](CArchive& ar) { back.Serialize(ar); });
    const auto* b1 = static_cast<const CUnitElement*>(back.GetAt(0)->GetFsmElement(0));
    EXPECT_EQ(b1->m_strCommPort, "");
    EXPECT_EQ(b1->m_nPhysAddr, 9);
    EXPECT_EQ(b1->GetValueAt(1), CObjRef(TYPE_DI, 0));
    // The kind was not in the file and stays 0; it is not derived from the type.
    EXPECT_EQ(back.GetAt(0)->GetAttribAt(1)->m_nKind, 0);
    EXPECT_EQ(back.GetAt(0)->GetAttribName(1), "In");
}

TEST_F(FsmTypesTest, AttributeRecordBytes) {
    const CFsmAttrib attrib("Go", TYPE_CMD, 4, "Tank", TYPE_CMD_OUT);
    ArchiveBytes golden;
    golden.Str("Go").U16(TYPE_CMD).U16(4).Str("Tank").U16(TYPE_CMD_OUT);
    // Serialize needs an object it may modify, so the constant is copied first. The kind is the
    // last field, which is what lets older records end before it.
    CFsmAttrib copy = attrib;
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { copy.Serialize(ar); }), golden.Bytes());
}

TEST_F(FsmTypesTest, XmlOfObjects) {
    auto unitIds = MakeIds({{"Io", TYPE_CMD_IN, ""}, {"In", TYPE_DI, ""}, {"Out", TYPE_DO, ""}});
    CUnitDict& io = AddUnit("Io", *unitIds);
    CUnitElement* u1 = AddTo<CUnitElement>(io, "U1");
    CGenericElement* sensor = AddObject(TYPE_DI, "Sensor");
    u1->SetValueAt(SlotOf(*unitIds, "In"), sensor->GetRef());
    u1->m_nPhysAddr = 12;
    u1->m_strCommPort = "COM1";
    m_project.SetNode(u1->GetRef(), CPoint(120, 40));
    const std::string xml = WriteXmlText([&](CXMLWriter& w) { u1->WriteXml(w); });
    // Searching backwards from position 0 succeeds only if the text starts with this part. The
    // position attribute comes from the node set for the object just before.
    EXPECT_EQ(xml.rfind("<Object Pos=\"120;40\">\r\n    <Name>U1</Name>\r\n", 0), 0U) << xml;
    const std::vector<std::string> order = {
        "<Name>CommPort</Name>", "<Value>COM1</Value>",   "<Name>PhysAddr</Name>", "<Value>12</Value>",
        "<Name>In</Name>",       "<Value>Sensor</Value>", "<Name>Out</Name>",      "<Value></Value>"};
    ExpectInOrder(xml, order);

    // Reading binds through the import's names; a missing PhysAddr is 0, a too wide one is reported.
    m_project.RecordImportName("Sensor", sensor->GetRef());
    CUnitElement* u2 = AddTo<CUnitElement>(io, "U2");
    // Set to 5 so that the 0 found afterwards proves that a missing property resets the field.
    u2->m_nPhysAddr = 5;
    CXmlNode root = ParseRoot("<Object><Name>U2</Name>"
                              "<Property><Name>Out</Name><Value>Sensor</Value></Property>"
                              "<Property><Name>In</Name><Value>Unknown</Value></Property></Object>");
    EXPECT_EQ(u2->ReadXml(root), 1);
    EXPECT_EQ(u2->m_nPhysAddr, 0);
    EXPECT_EQ(u2->m_strCommPort, "");
    // The sensor is a digital input but "Out" is a digital output attribute: reading binds by name
    // and does not compare the types.
    EXPECT_EQ(u2->GetValueAt(SlotOf(*unitIds, "Out")), sensor->GetRef());
    EXPECT_TRUE(u2->GetValueAt(SlotOf(*unitIds, "In")).IsNull());

    // 70000 does not fit the 16-bit address. The field becomes 0 and a message names the property,
    // instead of the wrapped number being kept.
    CXmlNode wide =
        ParseRoot("<Object><Property><Name>PhysAddr</Name><Value>70000</Value></Property></Object>");
    u2->ReadXml(wide);
    EXPECT_EQ(u2->m_nPhysAddr, 0);
    ASSERT_EQ(Messages().GetSize(), 1);
    EXPECT_EQ(Messages().GetAt(0)->m_nProperty, static_cast<DWORD>(PROPID_PHYS_ADDR));
}

TEST_F(FsmTypesTest, XmlOfATypeWithItsMember) {
    // Supplies fixed texts for the parts of the XML that come from the member and not from the
    // type, so their place in the output can be checked.
    class CMemberStub : public IMemberXml {
    public:
        void WriteXmlDescription(CXMLWriter& writer) override { writer.Element("Description", "d"); }
        std::string GetPrefix() const override { return "MIX"; }
        void WriteNestedXml(CXMLWriter& writer) override { writer.Element("Nested", "x"); }
    };
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    AddTo<CFsmElement>(mixer, "M1");
    // The stub is handed over under the type name, which is how the writer finds it for "Mixer".
    // Its description and prefix come before the objects, and its nested part after them.
    m_project.QueueMemberXml("Mixer", std::make_unique<CMemberStub>());
    const std::string xml = WriteXmlText([&](CXMLWriter& w) { m_machines.WriteXml(w); });
    const std::vector<std::string> order = {
        "<!-- Mixer VFSM -->",  "<VFSM type=\"vfsm\">", "<Type>Mixer</Type>", "<Description>d</Description>",
        "<Prefix>MIX</Prefix>", "<Name>M1</Name>",      "<Nested>x</Nested>", "</VFSM>"};
    ExpectInOrder(xml, order);
}

TEST_F(FsmTypesTest, ConfigurationOfVfsmAndUnitObjects) {
    CFsmDict& mixer = AddMachine("Mixer", *m_ids);
    CFsmElement* m1 = AddTo<CFsmElement>(mixer, "M1");
    // Binds an object at each position except 1, whatever the attribute's type, so exactly one
    // attribute is left to be reported. The number in the object's name shows the position in the
    // output.
    for (WORD p = 0; p < mixer.GetAttribCount(); ++p)
        if (p != 1)
            m1->SetValueAt(mixer.GetAttribIndex(p), AddObject(TYPE_XDA, "X" + std::to_string(p))->GetRef());
    const std::string text = ConfigText([&](CTextOutput& out) { m1->WriteConfig(out); });
    std::string expected = "VFSM Name = \"M1\"\r\n  Type = \"Mixer\"\r\n";
    for (WORD p = 0; p < mixer.GetAttribCount(); ++p)
        expected += "  " + mixer.GetAttribName(mixer.GetAttribIndex(p)) + " = \"" +
                    (p == 1 ? std::string() : "X" + std::to_string(p)) + "\"\r\n";
    EXPECT_EQ(text, expected);
    ASSERT_EQ(Messages().GetSize(), 1);
    EXPECT_EQ(Messages().GetAt(0)->m_nSeverity, PRJMSG_ERROR);
    // An attribute has no fixed property id, so the message carries its position with the sign
    // reversed: position 1 becomes -1, stored as an unsigned number.
    EXPECT_EQ(Messages().GetAt(0)->m_nProperty, static_cast<DWORD>(-1)); // the negated position

    // The error from the machine would otherwise be the first entry in the checks on the unit.
    Messages().RemoveAll();
    auto unitIds = MakeIds({{"Io", TYPE_CMD_IN, ""}});
    CUnitDict& io = AddUnit("Io", *unitIds);
    CUnitElement* u1 = AddTo<CUnitElement>(io, "U1");
    u1->SetValueAt(0, AddObject(TYPE_CMD, "C")->GetRef());
    // Writing through the type adds the section heading, which writing a single object does not. A
    // unit also has its port and address ahead of the attributes: the empty port is an error, the
    // address 0 only a warning.
    EXPECT_EQ(ConfigText([&](CTextOutput& out) { io.WriteConfig(out); }),
              "\r\n//Configuration for Io object(s)\r\nUNIT Name = \"U1\"\r\n  Type = \"Io\"\r\n"
              "  CommPort = \"\"\r\n  PhysAddr = 0\r\n  Io = \"C\"\r\n");
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"ERROR Object U1: Property \"CommPort\" NOT SET",
                                        "WARNING Object U1: Property \"PhysAddr\" has default value"}));
    EXPECT_EQ(Messages().GetAt(0)->m_nProperty, static_cast<DWORD>(PROPID_COMM_PORT));
}

TEST_F(FsmTypesTest, GridRowsAndReadBack) {
    auto unitIds = MakeIds({{"Io", TYPE_CMD_IN, ""}, {"In", TYPE_DI, ""}});
    CUnitDict& io = AddUnit("Io", *unitIds);
    CUnitElement* u1 = AddTo<CUnitElement>(io, "U1");
    CGenericElement* b = AddObject(TYPE_DI, "b");
    CGenericElement* a = AddObject(TYPE_DI, "a");
    u1->SetValueAt(SlotOf(*unitIds, "In"), b->GetRef());
    CPropCtrl grid;
    u1->FillPropertyGrid(grid);
    EXPECT_EQ(grid.Rows()[0]->m_value.text, "Io"); // VFSM and unit type names keep their case
    ASSERT_NE(grid.FindProp(PROPID_PHYS_ADDR), nullptr);
    EXPECT_EQ(grid.FindProp(PROPID_PHYS_ADDR)->m_strName, "Phys Address");
    EXPECT_EQ(grid.FindProp(PROPID_COMM_PORT)->m_strName, "Comm Port");
    // The attribute at position p of the order has the row id AttribRowId(p).
    CPropInfo* row = nullptr;
    // Rows are numbered by position in the order, while the test knows the attribute by its slot,
    // so the position has to be searched for.
    for (WORD p = 0; p < 2; ++p)
        if (io.GetAttribIndex(p) == SlotOf(*unitIds, "In"))
            row = grid.FindProp(AttribRowId(p));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_strName, "In");
    EXPECT_EQ(row->m_value, CPropValue("b", static_cast<int>(b->GetRef().GetValue())));
    ASSERT_EQ(row->m_choices.size(), 2U);
    EXPECT_EQ(row->m_choices[0].text, "a"); // sorted

    // The edits go straight into the grid; the unit keeps its old values until ReadBackEdits is
    // called.
    row->m_value = CPropValue("a", static_cast<int>(a->GetRef().GetValue()));
    grid.FindProp(PROPID_PHYS_ADDR)->m_value.text = "300";
    grid.FindProp(PROPID_COMM_PORT)->m_value.text = "COM3";
    EXPECT_TRUE(u1->ReadBackEdits(grid, nullptr));
    EXPECT_EQ(u1->GetValueAt(SlotOf(*unitIds, "In")), a->GetRef());
    EXPECT_EQ(u1->m_nPhysAddr, 300);
    EXPECT_EQ(u1->m_strCommPort, "COM3");

    // A 16-bit field refuses 70000 instead of keeping 4464.
    grid.FindProp(PROPID_PHYS_ADDR)->m_value.text = "70000";
    int failed = 0;
    EXPECT_FALSE(u1->ReadBackEdits(grid, &failed));
    EXPECT_EQ(failed, static_cast<int>(PROPID_PHYS_ADDR));
    // The refused number leaves the address from the earlier successful read-back in place.
    EXPECT_EQ(u1->m_nPhysAddr, 300);
    std::string typed = "70000";
    EXPECT_FALSE(u1->ValidateEdit(grid, PROPID_PHYS_ADDR, typed));
}

// With 213 or more ids a row id by position would clash with "Phys Address" (212).
TEST_F(FsmTypesTest, AttributeRowsOfAUnitWith220IdsReadBack) {
    std::vector<std::string> names;
    std::vector<IdSpec> specs{{"Io", TYPE_CMD_IN, ""}};
    for (int i = 1; i < 220; ++i)
        names.push_back("In" + std::to_string(1000 + i));
    // The names are complete before their pointers are taken. Filling both lists in one loop could
    // move the strings when the vector grows and leave the earlier pointers dangling.
    for (const std::string& name : names)
        specs.push_back({name.c_str(), TYPE_DI, ""});
    auto unitIds = MakeIds(specs);
    CUnitDict& io = AddUnit("Io", *unitIds);
    ASSERT_EQ(io.GetAttribCount(), 220);
    CUnitElement* u1 = AddTo<CUnitElement>(io, "U1");
    CGenericElement* a = AddObject(TYPE_DI, "a");
    u1->m_nPhysAddr = 7;
    CPropCtrl grid;
    u1->FillPropertyGrid(grid);
    EXPECT_EQ(grid.FindProp(PROPID_PHYS_ADDR)->m_strName, "Phys Address");
    // Looks up a row for every position, which fails if a number is missing. Editing these rows
    // must not touch the address row, and the 300 read back below confirms that.
    for (WORD p = 0; p < 220; ++p) {
        CPropInfo* row = grid.FindProp(AttribRowId(p));
        ASSERT_NE(row, nullptr) << p;
        if (io.GetAttribAt(io.GetAttribIndex(p)) != nullptr)
            row->m_value = CPropValue("a", static_cast<int>(a->GetRef().GetValue()));
    }
    grid.FindProp(PROPID_PHYS_ADDR)->m_value.text = "300";
    int failed = 0;
    EXPECT_TRUE(u1->ReadBackEdits(grid, &failed)) << failed;
    EXPECT_EQ(u1->m_nPhysAddr, 300);
    // The own command is in slot 0 and In1001 in slot 1, so In1212 sits in slot 212, the same
    // number as the address row.
    EXPECT_EQ(u1->GetValueAt(SlotOf(*unitIds, "In1212")), a->GetRef());
}

TEST_F(FsmTypesTest, TemplateBasedChoicesAndLookups) {
    auto tankIds = MakeIds({{"Tank1", TYPE_CMD_IN, "Tank"}});
    auto otherIds = MakeIds({{"Other", TYPE_CMD_IN, "Vessel"}});
    CFsmDict& tank = AddMachine("Tank1", *tankIds);
    CFsmDict& other = AddMachine("Other", *otherIds);
    AddTo<CFsmElement>(tank, "T1");
    AddTo<CFsmElement>(other, "O1");
    CPropInfo row(1, "r", "", PROP_CHOICE);
    // A leftover entry, to show that filling the choices replaces them. Only "T1" may remain,
    // because the other machine is based on a different template.
    row.AddChoice("stale", 0);
    m_machines.FillChoicesBasedOn("tank", &row);
    ASSERT_EQ(row.m_choices.size(), 1U);
    EXPECT_EQ(row.m_choices[0].text, "T1");
    CObjRef found;
    EXPECT_TRUE(m_machines.FindObjectBasedOn(&found, "Tank", "T1"));
    EXPECT_EQ(found, CObjRef(tank.GetTypeId(), 0));
    // "O1" exists, but in a machine based on "Vessel". The failed search also clears the reference
    // left by the successful one before it.
    EXPECT_FALSE(m_machines.FindObjectBasedOn(&found, "Tank", "O1"));
    EXPECT_TRUE(found.IsNull());
    CListModel list;
    // This list takes the names of the machine types, not of their objects, and again ignores
    // case.
    m_machines.FillListBasedOn("vessel", &list);
    EXPECT_EQ(list.Texts(), std::vector<std::string>{"Other"});
}

TEST_F(FsmTypesTest, RemovingATypeKeepsTheOtherIds) {
    CFsmDict& first = AddMachine("First", *m_ids);
    CFsmDict& second = AddMachine("Second", *m_ids);
    CFsmElement* f1 = AddTo<CFsmElement>(first, "F1");
    CFsmElement* s1 = AddTo<CFsmElement>(second, "S1");
    s1->SetValueAt(SlotOf(*m_ids, "Feeder"), f1->GetRef());
    // The removed type leaves an empty place instead of letting the others move up. "Second" thus
    // keeps the id 1001, and references to its objects stay valid. The reference from S1 to the
    // removed object is cleared, and the project is told about F1.
    m_machines.RemoveDict(&first);
    EXPECT_EQ(m_project.RemovedObjects(), std::vector<CGenericElement*>{f1});
    EXPECT_EQ(m_machines.GetAt(0), nullptr);
    EXPECT_EQ(m_machines.GetDictCount(), 1);
    EXPECT_EQ(m_table.GetDict(1001), &second);
    EXPECT_EQ(m_table.FindTypeId("second"), 1001);
    EXPECT_TRUE(s1->GetValueAt(SlotOf(*m_ids, "Feeder")).IsNull());
}

TEST_F(FsmTypesTest, CopiesAndComparisons) {
    auto unitIds = MakeIds({{"Io", TYPE_CMD_IN, ""}});
    CUnitDict& io = AddUnit("Io", *unitIds);
    CUnitElement* u1 = AddTo<CUnitElement>(io, "U1");
    u1->SetValueAt(0, CObjRef(TYPE_CMD, 0));
    u1->m_strCommPort = "COM1";
    CUnitElement copy("U1");
    // Both units are named "U1", so the difference lies in the values and the port. After the copy
    // only the case of the port differs, and that is enough to make them unequal.
    EXPECT_FALSE(copy.IsSame(*u1));
    copy.CopyProperties(*u1);
    EXPECT_TRUE(copy.IsSame(*u1));
    copy.m_strCommPort = "com1";
    EXPECT_FALSE(copy.IsSame(*u1));
    CFsmElement plain("U1");
    // A plain machine object can copy from a unit and takes over its single value. The comparison
    // still fails, because it is not a unit itself.
    plain.CopyProperties(*u1);
    EXPECT_EQ(plain.GetValueCount(), 1);
    EXPECT_FALSE(u1->IsSame(plain)); // not a unit
    // Returns 1 without running a dialog.
    EXPECT_EQ(u1->Edit(), 1);
    EXPECT_TRUE(m_dialogs->Runs().empty());
}

} // namespace
