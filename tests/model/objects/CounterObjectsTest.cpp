// Counters, timers, event counters and up/down counters.

#include "ObjectTypesFixture.h"
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/objects/CntElement.h"
#include "model/objects/DatElement.h"
#include "model/objects/EcntElement.h"
#include "model/objects/TiElement.h"
#include "model/objects/UdcElement.h"
#include "model/support/PrjFileVersion.h"

namespace {

// The two type 11 objects are created against their name order, so slot and name position differ
// for both. A test that confused the two numbers would then fail instead of passing by luck.
class CounterObjectsTest : public ObjectTypesFixture {
protected:
    CounterObjectsTest() {
        m_pParZ = Add(11, "Zeta"); // slot 0, second in name order
        m_pParA = Add(11, "Alpha");
        m_pDat = Add(15, "Count");
        m_pDi = Add(5, "Button");
        m_pXda = Add(10, "Area");
        m_pCnt = Add<CCntElement>(14, "C");
    }
    CGenericElement *m_pParZ, *m_pParA, *m_pDat, *m_pDi, *m_pXda;
    CCntElement* m_pCnt;
};

TEST_F(CounterObjectsTest, ObjectConstantIsStoredByItsNameOrderPosition) {
    m_pCnt->m_bByValue = FALSE;
    m_pCnt->m_dwConst = m_pParZ->GetRef().GetValue(); // slot 0, position 1
    // The record carries the name, two empty texts, the by-value flag 0, the position 1 and the
    // type 11. Had the slot been stored, the second number would be 0.
    const auto bytes = StoreBytes([&](CArchive& ar) { m_pCnt->Serialize(ar); });
    ArchiveBytes expected;
    expected.Str("C").Str("").Str("").U16(0).U16(1).U16(11);
    EXPECT_EQ(bytes, expected.Bytes());
}

TEST_F(CounterObjectsTest, OlderProjectFilesHoldParameterConstantsInTwoWords) {
    ArchiveBytes record;
    record.Str("C").U16(0).U16(3); // 0.8: no description, no type word
    CCntElement loaded;
    {
        // The version object lives only inside this block, so just this load runs as 0.8. The
        // record names no type, therefore the loader has to supply 11 itself: the words 0 and 3
        // become the reference (11, 3).
        CPrjFileVersionScope version(0, 8);
        LoadBytes(record.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    }
    EXPECT_FALSE(loaded.m_bByValue);
    EXPECT_EQ(loaded.GetConstRef(), CObjRef(11, 3));

    // The same element is loaded again on purpose. The first word must turn the by-value flag from
    // FALSE to TRUE, and 250 must replace the earlier reference.
    ArchiveBytes byValue;
    byValue.Str("C").U16(1).U16(250);
    {
        CPrjFileVersionScope version(0, 8);
        LoadBytes(byValue.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    }
    EXPECT_TRUE(loaded.m_bByValue);
    EXPECT_EQ(loaded.m_dwConst, 250u);
}

TEST_F(CounterObjectsTest, ObjectConstantWithoutObjectIsNotSet) {
    m_pCnt->m_bByValue = FALSE;
    // A null reference counts as unset only because the by-value flag is off. The configuration
    // still gets its line, with an empty text, and the error goes to the message list.
    m_pCnt->m_dwConst = CObjRef::kNull;
    ClearMessages();
    EXPECT_EQ(ObjectConfig(*m_pCnt), "  Const = \"\"\n");
    EXPECT_EQ(MessageLines(), std::vector<std::string>{"ERROR Object C: Property \"Const\" NOT SET #174"});
}

TEST_F(CounterObjectsTest, DeletingTheConstantObjectMakesItNull) {
    m_pCnt->m_bByValue = FALSE;
    m_pCnt->m_dwConst = m_pDat->GetRef().GetValue();
    // Confirms that the link exists first, so that the null found afterwards is an effect of the
    // deletion and not the starting state.
    EXPECT_TRUE(m_pCnt->UsesObject(m_pDat->GetRef()));
    DeleteObject(m_project, m_pDat);
    EXPECT_EQ(m_pCnt->m_dwConst, CObjRef::kNull);
}

TEST_F(CounterObjectsTest, XmlConstantIsAnObjectWhenItNamesOne) {
    // Names are looked up first: an object named like a number wins over the number.
    auto* pNumbered = Add(11, "12");
    struct Case {
        const char* text;
        BOOL byValue;
        DWORD value;
    };
    // The steps of the lookup show in the rows: "12" is taken by the object of that name, "40"
    // names nothing and is kept as a number, and an empty text means an object constant with no
    // object.
    const Case cases[] = {
        {"Alpha", FALSE, m_pParA->GetRef().GetValue()},
        {"12", FALSE, pNumbered->GetRef().GetValue()},
        {"40", TRUE, 40},
        {"", FALSE, CObjRef::kNull},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<Object><Property><Name>Const</Name><Value>") + c.text +
                                "</Value></Property></Object>";
        // A new element per row keeps one result from standing in for the next.
        CCntElement read("R");
        WithObjectNode(xml, [&](CXmlNode& node) { read.ReadXml(node); });
        EXPECT_EQ(read.m_bByValue, c.byValue) << c.text;
        EXPECT_EQ(read.m_dwConst, c.value) << c.text;
    }
}

TEST_F(CounterObjectsTest, ConstantValueIsCheckedInItsStoredWidth) {
    CPropCtrl grid;
    m_pCnt->FillPropertyGrid(grid);
    // The constant must fit 16 bits. 65535 is the largest accepted value; 70000 would wrap to 4464
    // and -1 to 65535, so both are refused with a message.
    for (const char* text : {"65535", "70000", "-1"}) {
        std::string edit = text;
        m_ui->Clear();
        const BOOL ok = m_pCnt->ValidateEdit(grid, PROPID_CNT_VALUE, edit);
        EXPECT_EQ(ok, std::string(text) == "65535" ? TRUE : FALSE) << text;
        if (!ok) {
            EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Invalid unsigned short value"});
        }
    }
}

TEST_F(CounterObjectsTest, ByValueRowSwitchesThePairAndReadBackFollowsIt) {
    CPropCtrl grid;
    m_pCnt->FillPropertyGrid(grid);
    EXPECT_TRUE(grid.FindProp(PROPID_CNT_OBJECT)->m_bDisabled);
    // EditRow receives only the grid, so the counter learns of the change through ApplyEdit. That
    // second call enables the object row and disables the value row; the counter's own fields are
    // then filled by ReadBackEdits.
    EditRow(grid, PROPID_CNT_BY_VALUE, "False", 0);
    EXPECT_TRUE(m_pCnt->ApplyEdit(grid, PROPID_CNT_BY_VALUE, "False"));
    EXPECT_FALSE(grid.FindProp(PROPID_CNT_OBJECT)->m_bDisabled);
    EXPECT_TRUE(grid.FindProp(PROPID_CNT_VALUE)->m_bDisabled);
    // An object row carries the reference value as its number, next to the displayed name. The
    // read-back uses this row because the by-value row now says False.
    EditRow(grid, PROPID_CNT_OBJECT, "Count", static_cast<int>(m_pDat->GetRef().GetValue()));
    EXPECT_TRUE(m_pCnt->ReadBackEdits(grid, nullptr));
    EXPECT_FALSE(m_pCnt->m_bByValue);
    EXPECT_EQ(m_pCnt->GetConstRef(), m_pDat->GetRef());
}

TEST_F(CounterObjectsTest, EventCounterValueRowFollowsTheInputType) {
    auto* pEcnt = Add<CEcntElement>(17, "E");
    // With a digital input the value is picked from three named states, 0 being LOW and 2 being
    // UNKNOWN, so the row is a choice row.
    pEcnt->m_up = {m_pDi->GetRef(), 2};
    CPropCtrl grid;
    pEcnt->FillPropertyGrid(grid);
    const CPropInfo* pRow = grid.FindProp(PROPID_ECNT_UP_VALUE);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->m_value, CPropValue("UNKNOWN", 2));
    ASSERT_EQ(pRow->m_choices.size(), 3u);
    EXPECT_EQ(pRow->m_choices[0], CPropValue("LOW", 0));

    // Another input clears the value; a plain-valued one turns the row into a number row.
    EditRow(grid, PROPID_ECNT_INPUT, "Area", static_cast<int>(m_pXda->GetRef().GetValue()));
    EXPECT_TRUE(pEcnt->ApplyEdit(grid, PROPID_ECNT_INPUT, "Area"));
    // 0xFFFF marks a value that is not set. The number row shows it as an empty text and not as
    // 65535.
    EXPECT_EQ(pEcnt->m_up.m_nValue, 0xFFFF);
    EXPECT_EQ(grid.FindProp(PROPID_ECNT_UP_VALUE), nullptr);
    ASSERT_NE(grid.FindProp(PROPID_ECNT_UP_NUMBER), nullptr);
    EXPECT_EQ(grid.FindProp(PROPID_ECNT_UP_NUMBER)->m_value.text, "");

    EditRow(grid, PROPID_ECNT_UP_NUMBER, "12");
    EXPECT_TRUE(pEcnt->ReadBackEdits(grid, nullptr));
    EXPECT_EQ(pEcnt->m_up, (CInputValue{m_pXda->GetRef(), 12}));
    EXPECT_EQ(ObjectConfig(*pEcnt), "  Const = 0\n  Input = \"Area\"\n  UpValue = 12\n");

    EditRow(grid, PROPID_ECNT_UP_NUMBER, "x");
    // The read-back reports the row that stopped it through this variable.
    int failed = 0;
    EXPECT_FALSE(pEcnt->ReadBackEdits(grid, &failed));
    EXPECT_EQ(failed, static_cast<int>(PROPID_ECNT_UP_NUMBER));
}

TEST_F(CounterObjectsTest, EventCounterXmlValueIsTheInputsValue) {
    auto* pEcnt = Add<CEcntElement>(17, "E");
    pEcnt->m_up = {m_pDi->GetRef(), 1};
    // The XML holds the input by name, so an equal pair after reading shows that the name was
    // resolved to the same reference.
    const std::string xml = XmlText(*pEcnt);
    CEcntElement read("E");
    WithObjectNode(xml, [&](CXmlNode& node) { read.ReadXml(node); });
    EXPECT_EQ(read.m_up, pEcnt->m_up);

    // A vanished input writes an empty name and the none value, and reads back as none.
    DeleteObject(m_project, m_pDi);
    const auto props = XmlProperties(XmlText(*pEcnt));
    EXPECT_EQ(props[1].second, "");
    EXPECT_EQ(props[2].second, "65535");
}

TEST_F(CounterObjectsTest, UpDownCounterPairsWithoutInputOrValue) {
    auto* pUdc = Add<CUdcElement>(18, "U");
    pUdc->m_strUnit = "h";
    // Three states of a pair are covered. Up is complete and writes both lines, with 0 as a valid
    // value. Down has no input, so it writes nothing and only warns. Clear has an input but the
    // unset value 0xFFFF, so it writes 0 and reports an error.
    pUdc->m_pairs[CUdcElement::Up] = {m_pDi->GetRef(), 0};
    pUdc->m_pairs[CUdcElement::Clear] = {m_pXda->GetRef(), 0xFFFF};
    ClearMessages();
    EXPECT_EQ(ObjectConfig(*pUdc),
              "  Unit = \"h\"\n  UpInput = \"Button\"\n  UpValue = 0\n  ClearInput = \"Area\"\n"
              "  ClearValue = 0\n");
    EXPECT_EQ(MessageLines(),
              (std::vector<std::string>{"WARNING Object U: Property \"DownInput\" NOT SET #203",
                                        "ERROR Object U: Property \"ClearValue\" NOT SET #225"}));
}

TEST_F(CounterObjectsTest, UpDownCounterXmlLeavesPairsWithoutInputAlone) {
    auto* pUdc = Add<CUdcElement>(18, "U");
    pUdc->m_pairs[CUdcElement::Down] = {m_pXda->GetRef(), 9};
    const std::string xml = "<Object><Property><Name>UpInput</Name><Value>Nobody</Value></Property>"
                            "<Property><Name>ClearInput</Name><Value>Button</Value></Property></Object>";
    // Set before the reading so that the outcome shows what is overwritten. The unknown name
    // clears the input but leaves the value 1, whereas Clear receives an input without any value
    // and ends at 0xFFFF.
    pUdc->m_pairs[CUdcElement::Up] = {m_pDi->GetRef(), 1};
    WithObjectNode(xml, [&](CXmlNode& node) { pUdc->ReadXml(node); });
    EXPECT_EQ(pUdc->m_pairs[CUdcElement::Up], (CInputValue{CObjRef(), 1})); // unknown name: input null
    EXPECT_EQ(pUdc->m_pairs[CUdcElement::Down], (CInputValue{m_pXda->GetRef(), 9})); // missing: unchanged
    EXPECT_EQ(pUdc->m_pairs[CUdcElement::Clear], (CInputValue{m_pDi->GetRef(), 0xFFFF}));
}

TEST_F(CounterObjectsTest, TimerWritesConstBeforeClock) {
    auto* pTi = Add<CTiElement>(3, "T");
    pTi->m_strClock = "min";
    // The order matters in both outputs: the configuration and the XML start with Const, and the
    // clock follows it.
    EXPECT_EQ(ObjectConfig(*pTi), "  Const = 0\n  Clock = \"min\"\n");
    EXPECT_EQ(XmlProperties(XmlText(*pTi))[0].first, "Const");
}

TEST_F(CounterObjectsTest, UpDownCounterUnitIsReadFromVersion07On) {
    ArchiveBytes old;
    // The three inputs come first and the three values after them, not pair by pair, so the last
    // word, 3, belongs to Clear.
    old.Str("U").U32(CObjRef::kNull).U32(CObjRef::kNull).U32(CObjRef::kNull).U16(1).U16(2).U16(3);
    CUdcElement loaded;
    {
        CPrjFileVersionScope version(0, 6);
        LoadBytes(old.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    }
    EXPECT_EQ(loaded.m_strUnit, "");
    EXPECT_EQ(loaded.m_pairs[CUdcElement::Clear].m_nValue, 3);

    ArchiveBytes current;
    current.Str("U")
        .Str("mA")
        .U32(CObjRef::kNull)
        .U32(CObjRef::kNull)
        .U32(CObjRef::kNull)
        .U16(1)
        .U16(2)
        .U16(3);
    {
        // From 0.7 on the unit sits between the name and the references. Reading it under 0.6
        // would take its bytes for the first reference and shift the rest of the record.
        CPrjFileVersionScope version(0, 7);
        LoadBytes(current.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    }
    EXPECT_EQ(loaded.m_strUnit, "mA");
}

} // namespace
