// The XML of dictionary items and of a machine's dictionaries.

#include "model/ArchiveHelpers.h"
#include "model/MachineFixture.h"

#include "model/dict/CmdFromTmpl.h"
#include "model/types/DictTypes.h"
#include "model/dict/TmplCmdName.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlNode.h"
#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Names = std::vector<std::string>;
using Pairs = std::vector<DWORD>;

namespace {

// What a write gives inside a root element, with CR LF line ends.
std::string WriteXml(const std::function<void(CXMLWriter&)>& write) {
    // Declared outside the inner block, so the file outlives the writer and its bytes are read
    // after the writer is gone.
    CMemFile file;
    {
        CXMLWriter writer;
        EXPECT_TRUE(writer.Open(file));
        writer.StartElement("vfsmml");
        write(writer);
        // Close also ends the root element, which is why no matching end call is needed here.
        EXPECT_TRUE(writer.Close());
    }
    const auto& data = file.Data();
    return std::string(data.begin(), data.end());
}

// Loads XML text and hands out its root element.
struct ReadXml {
    // Declared before root, so the document is still there when the node is destroyed.
    CXmlDoc doc;
    CXmlNode root;
    explicit ReadXml(const std::string& text) {
        // A constructor cannot use ASSERT, which returns from the function; after a failure here
        // the test goes on and reports more.
        EXPECT_TRUE(doc.LoadFromMemory(text)) << doc.GetLastError();
        EXPECT_TRUE(doc.FindChild("vfsmml", root));
    }
    // A missing element fails the test but still returns a node, so the caller carries on with an
    // unfilled one.
    CXmlNode Child(const std::string& name) {
        CXmlNode child;
        EXPECT_TRUE(root.FindChild(name, child)) << name;
        return child;
    }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(DictXmlTest, NegatedInputOnDigitalInput) {
    Machine m;
    m.MakeNew();
    WORD di = m.Object("Door", TYPE_DI);
    // A name stores just the slot of its object. To turn a value into text such as HIGH and back
    // it needs the object's type, so this scope has to last through both writing and reading.
    CCurrentIdDictScope current(&m.ids);
    CInputName name("Open", di, 1, FALSE, TRUE);
    std::string xml = WriteXml([&](CXMLWriter& w) { name.WriteXml(w); });
    // Value 1 on a DI object is HIGH, and the tilde marks the negation. The eight blanks are two
    // levels of four: the root and the Input element.
    EXPECT_TRUE(Contains(xml, "        <Name>Open</Name>\r\n        <Value>~HIGH</Value>\r\n")) << xml;
    EXPECT_FALSE(Contains(xml, "Init"));

    ReadXml read(xml);
    // The Input element does not say which object it belongs to, so the slot is passed in
    // beforehand. Name, value and negation start out different from what is expected.
    CInputName back(std::string(), di, 0, FALSE, FALSE);
    CXmlNode input = read.Child("Input");
    EXPECT_EQ(back.ReadXml(input), 1);
    EXPECT_EQ(back.GetName(), "Open");
    EXPECT_EQ(back.GetValue(), 1);
    EXPECT_TRUE(back.GetNegated());
    EXPECT_FALSE(back.GetInit());

    // The same name also goes through the binary archive, where a mix-up of the negated and init
    // flags would show.
    CInputName stored;
    LoadBytes(StoreBytes([&](CArchive& ar) { ar.SerializeUntagged(back); }),
              [&](CArchive& ar) { ar.SerializeUntagged(stored); });
    EXPECT_TRUE(stored.GetNegated());
    EXPECT_FALSE(stored.GetInit());

    // The Init element is written only when the flag is set, and it comes before the name.
    CInputName init("Closed", di, 0, TRUE, FALSE);
    std::string initXml = WriteXml([&](CXMLWriter& w) { init.WriteXml(w); });
    EXPECT_TRUE(
        Contains(initXml, "<Init>TRUE</Init>\r\n        <Name>Closed</Name>\r\n        <Value>LOW</Value>"));
}

TEST(DictXmlTest, ObjectDescriptionOnlyWhenThereIsOne) {
    CIdName plain("Door", TYPE_DI, "");
    std::string xml = WriteXml([&](CXMLWriter& w) { plain.WriteXml(w); });
    // The whole text is compared, so a stray empty Description element would be noticed.
    EXPECT_EQ(xml, "<vfsmml>\r\n    <Name>Door</Name>\r\n    <Type>DI</Type>\r\n</vfsmml>\r\n");
    ReadXml read(xml);
    CIdName back("x", 0, "old");
    // The description is cleared before reading, so the test leaves open what reading does to an
    // old one when the element is absent.
    back.SetDescription("");
    back.ReadXml(read.root);
    EXPECT_EQ(back.GetName(), "Door");
    EXPECT_EQ(back.GetType(), TYPE_DI);
    EXPECT_EQ(back.GetDescription(), "");

    CIdName described("P", TYPE_VFSM, "PUMP");
    ReadXml second(WriteXml([&](CXMLWriter& w) { described.WriteXml(w); }));
    CIdName back2;
    back2.ReadXml(second.root);
    EXPECT_EQ(back2.GetDescription(), "PUMP");
    EXPECT_EQ(back2.GetType(), TYPE_VFSM);
}

// Name is the child missing here. The error leaves ReadXml as an exception, so whoever reads names
// has to be ready for it.
TEST(DictXmlTest, MissingChildIsTheReadersError) {
    ReadXml read("<vfsmml><Output><Value>1</Value></Output></vfsmml>");
    COutName name;
    CXmlNode output = read.Child("Output");
    EXPECT_THROW(name.ReadXml(output), CXmlException);
}

TEST(DictXmlTest, CommandOutputValuesAreCommandNumbersWhenTheTemplateIsKnown) {
    Machine m;
    m.MakeNew();
    // The description of a CMD-OUT object names the template whose commands it sends.
    WORD target = m.Object("PumpA", TYPE_CMD_OUT, "Pump");
    CCurrentIdDictScope current(&m.ids);
    COutName out("StartPump", target, 3);
    // This must come before the template is created below, since the written value changes from
    // then on.
    EXPECT_TRUE(Contains(WriteXml([&](CXMLWriter& w) { out.WriteXml(w); }), "<Value>3</Value>"))
        << "template not loaded: the value itself";
    // Value 3 is the command's slot in the template, and 17 is the number of that command. The
    // name keeps 3 in memory; the file gets 17.
    m.Template("PUMP").AddCommand(3, "Start", 17);
    std::string xml = WriteXml([&](CXMLWriter& w) { out.WriteXml(w); });
    EXPECT_TRUE(Contains(xml, "<Value>17</Value>")) << xml;

    // A value text that is a number is taken as it stands; a name goes through the type.
    ReadXml read("<vfsmml><Output><Name>n</Name><Value>Reset</Value></Output></vfsmml>");
    WORD timer = m.Object("T", TYPE_TI);
    // The timer's slot decides which texts are understood; "Reset" is value 1 there.
    COutName back(std::string(), timer, 0);
    CXmlNode output = read.Child("Output");
    back.ReadXml(output);
    EXPECT_EQ(back.GetValue(), 1);
}

TEST(DictXmlTest, MachineNameWithPairsOnTwoObjectsRoundTrips) {
    Machine m;
    m.MakeNew();
    m.SetComplexExpression(1);
    WORD x = m.Object("X", TYPE_VFSM, "Pump");
    WORD y = m.Object("Y", TYPE_VFSM);
    WORD di = m.Object("Door", TYPE_DI);
    WORD lamp = m.Object("Lamp", TYPE_DO);
    CTemplateData& pump = m.Template("pump");
    // X gets a template with a name for state 4, while Y has none, so both ways of writing a state
    // occur.
    pump.States().SetAtSlot(4, new CStateName("Filling", -1));
    m.inputs().AddInputName(CInputName("Busy", x, 4, FALSE, FALSE));
    m.inputs().AddInputName(CInputName("Busy", y, 6, FALSE, FALSE));
    m.inputs().AddInputName(CInputName("Open", di, 1, TRUE, FALSE));
    // A command taken over from the template; it is expected to be missing from the XML, as is
    // "always".
    m.inputs().AddOwned(std::make_unique<CCmdFromTmpl>(CTmplCmdName("Go", 1), 0));
    m.Output("LampOn", lamp, 1);
    std::string xml = WriteXml([&](CXMLWriter& w) { m.dicts.WriteXml(w); });
    // The Id attribute carries the state number and the text its name. Where no name is known, as
    // for state 6 of Y, the number is repeated as text.
    EXPECT_TRUE(Contains(xml, "<Value Id=\"4\">Filling</Value>")) << xml;
    EXPECT_TRUE(Contains(xml, "<Value Id=\"6\">6</Value>")) << xml;
    EXPECT_FALSE(Contains(xml, "always"));
    EXPECT_FALSE(Contains(xml, "<Name>Go</Name>"));
    // Ids in the file start at 1, so the own command object in slot 0 has id 1.
    EXPECT_TRUE(Contains(xml, "<IOid id=\"1\">\r\n        <Name>MyCmd</Name>"));

    Machine read;
    read.MakeNew();
    // The reading machine gets the same state name first, so "Filling" means state 4 there as
    // well.
    read.Template("pump").States().SetAtSlot(4, new CStateName("Filling", -1));
    ReadXml doc(xml);
    EXPECT_EQ(read.dicts.ReadXml(doc.root), 1);
    EXPECT_EQ(SortedNamesOf(read.ids), SortedNamesOf(m.ids));
    WORD busy = read.inputs().Find("Busy");
    // The cast gives null for an empty slot and for a plain name, so the check below covers both.
    auto* pBusy = dynamic_cast<CFsmName*>(read.inputs().GetAt(busy));
    ASSERT_NE(pBusy, nullptr);
    // Object slots are looked up in the machine that was read and not copied from the source,
    // since the pairs must refer to its own objects.
    EXPECT_EQ(pBusy->GetPairs(),
              (Pairs{CFsmName::MakePair(read.ids.Find("X"), 4), CFsmName::MakePair(read.ids.Find("Y"), 6)}));
    auto* pOpen = read.inputs().GetInputAt(read.inputs().Find("Open"));
    ASSERT_NE(pOpen, nullptr);
    EXPECT_TRUE(pOpen->GetInit());
    EXPECT_EQ(pOpen->GetIdSlot(), read.ids.Find("Door"));
    auto* pLamp = static_cast<COutName*>(read.outputs().GetAt(read.outputs().Find("LampOn")));
    ASSERT_NE(pLamp, nullptr);
    EXPECT_EQ(pLamp->GetIdSlot(), read.ids.Find("Lamp"));
    EXPECT_EQ(pLamp->GetValue(), 1);
}

TEST(DictXmlTest, ObjectsAreReadInTheOrderOfTheirIds) {
    Machine m;
    m.MakeNew();
    // The objects stand in the order 3, 1, 2, with one more after a foreign element that ends the
    // run.
    ReadXml doc("<vfsmml><Other/><IOid id=\"3\"><Name>B</Name><Type>DO</Type></IOid>"
                "<IOid id=\"1\"><Name>Own</Name><Type>CMD-IN</Type><Description>Pump</Description></IOid>"
                "<IOid id=\"2\"><Name>A</Name><Type>DI</Type></IOid><Other/>"
                "<IOid id=\"4\"><Name>After</Name><Type>DI</Type></IOid></vfsmml>");
    m.dicts.ReadXml(doc.root);
    // The object with id 1 takes the place of the own command object that MakeNew put into slot 0.
    EXPECT_EQ(m.ids.GetName(0), "Own");
    // The description "Pump" comes back in upper case as the template name.
    EXPECT_EQ(m.ids.GetTemplateName(), "PUMP");
    // "A" has id 2 and lands in slot 1, although "B" stands earlier in the file.
    EXPECT_EQ(m.ids.Find("A"), 1);
    EXPECT_EQ(m.ids.Find("B"), 2);
    EXPECT_EQ(m.ids.Find("After"), kNoSlot) << "only the first run of IOid elements";
}

TEST(DictXmlTest, ObjectThatCannotBeAddedIsLeftOutWithItsNames) {
    Machine m;
    m.MakeNew();
    // The object with id 3 repeats the name "Door" with another type, so it is refused, and its
    // output "Shut" has nothing to belong to.
    ReadXml doc("<vfsmml>"
                "<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>"
                "<IOid id=\"2\"><Name>Door</Name><Type>DI</Type>"
                "<Input><Name>Open</Name><Value>HIGH</Value></Input></IOid>"
                "<IOid id=\"3\"><Name>Door</Name><Type>DO</Type>"
                "<Output><Name>Shut</Name><Value>Low</Value></Output></IOid>"
                "<IOid id=\"4\"><Name>Lamp</Name><Type>DO</Type>"
                "<Output><Name>LampOn</Name><Value>High</Value></Output></IOid>"
                "</vfsmml>");
    m.dicts.ReadXml(doc.root);
    EXPECT_EQ(SortedNamesOf(m.ids), (Names{"MyCmd", "Door", "Lamp"}));
    EXPECT_EQ(m.outputs().Find("Shut"), kNoSlot);
    auto* pLamp = static_cast<COutName*>(m.outputs().GetAt(m.outputs().Find("LampOn")));
    ASSERT_NE(pLamp, nullptr);
    // The refused object leaves no gap in the slots, so Lamp with id 4 is not in slot 3. Working
    // out the slot as id minus one would attach LampOn wrongly.
    EXPECT_EQ(pLamp->GetIdSlot(), m.ids.Find("Lamp")) << "later names attach to their own object";
    EXPECT_EQ(pLamp->GetValue(), 1);
    auto messages = m.ui->Messages();
    // One message for the object is enough; the name lost with it is not reported separately.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(Contains(messages[0], "\"Door\"")) << messages[0];
}

TEST(DictXmlTest, DuplicateNameIsLeftOutAndTheImportSaysSo) {
    Machine m;
    m.MakeNew();
    // Input names are unique over the whole dictionary, not per object, so "Open" on Gate clashes
    // with "Open" on Door.
    ReadXml doc("<vfsmml>"
                "<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>"
                "<IOid id=\"2\"><Name>Door</Name><Type>DI</Type>"
                "<Input><Name>Open</Name><Value>HIGH</Value></Input></IOid>"
                "<IOid id=\"3\"><Name>Gate</Name><Type>DI</Type>"
                "<Input><Name>Open</Name><Value>LOW</Value></Input>"
                "<Input><Name>Closed</Name><Value>HIGH</Value></Input></IOid>"
                "</vfsmml>");
    m.dicts.ReadXml(doc.root);
    auto* pOpen = static_cast<CInputName*>(m.inputs().GetAt(m.inputs().Find("Open")));
    ASSERT_NE(pOpen, nullptr);
    EXPECT_EQ(pOpen->GetIdSlot(), m.ids.Find("Door")) << "the first name stays";
    EXPECT_NE(m.inputs().Find("Closed"), kNoSlot) << "names after the duplicate are read";
    auto messages = m.ui->Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The message gives the object too, because the name alone would not tell which of the two was
    // left out.
    EXPECT_TRUE(Contains(messages[0], "\"Open\"") && Contains(messages[0], "\"Gate\"")) << messages[0];
}
