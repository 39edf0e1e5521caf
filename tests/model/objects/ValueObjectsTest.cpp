// Parameters, data objects, output functions and transfer areas.

#include "ObjectTypesFixture.h"
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/objects/OfunElement.h"
#include "model/objects/ParElement.h"
#include "model/objects/XdaElement.h"
#include "model/support/PrjFileVersion.h"

namespace {

class ValueObjectsTest : public ObjectTypesFixture {
protected:
    // A parameter is ready for each test; transfer areas and output functions are added by the
    // tests that need them.
    ValueObjectsTest() { m_pPar = Add<CParElement>(11, "Speed"); }
    CParElement* m_pPar;
};

TEST_F(ValueObjectsTest, TextParameterKeepsItsInitialText) {
    m_pPar->m_strFormat = "char";
    m_pPar->m_strInitText = "A";
    // A limit is set on purpose although the format is a text one. It must be missing from the XML
    // and the configuration but still be stored in the archive.
    m_pPar->m_fLimitLow = 2.0f;
    const auto xml = XmlProperties(XmlText(*m_pPar));
    ASSERT_EQ(xml.size(), 4u);
    EXPECT_EQ(xml[3], (std::pair<std::string, std::string>("InitValue", "A")));
    const std::string config = ObjectConfig(*m_pPar);
    EXPECT_NE(config.find("  InitValue = \"A\"\n"), std::string::npos);
    EXPECT_EQ(config.find("Limit"), std::string::npos);

    const auto bytes = StoreBytes([&](CArchive& ar) { m_pPar->Serialize(ar); });
    ArchiveBytes tail;
    // For a text format the record ends with both limits and then the initial value as a string. A
    // numeric format has a third float in that place.
    tail.U32(FloatBits(2.0f)).U32(FloatBits(0.0f)).Str("A");
    // The comparison starts at the end minus the tail's size, so the record must be at least that
    // long.
    ASSERT_GE(bytes.size(), tail.Bytes().size());
    EXPECT_TRUE(std::equal(tail.Bytes().begin(), tail.Bytes().end(), bytes.end() - tail.Bytes().size()));

    // The limits stay editable for one-character formats.
    CPropCtrl grid;
    m_pPar->FillPropertyGrid(grid);
    EXPECT_FALSE(grid.FindProp(PROPID_PAR_LIMIT_LOW)->m_bDisabled);
    EXPECT_EQ(grid.FindProp(PROPID_PAR_INIT_VALUE)->m_value.text, "A");
}

TEST_F(ValueObjectsTest, EmptyInitialTextOfAStringParameterIsADefault) {
    m_pPar->m_strFormat = "string";
    ClearMessages();
    ObjectConfig(*m_pPar);
    // Only the last message is compared, as other properties left at their defaults may be
    // reported before it.
    EXPECT_EQ(MessageLines().back(), "WARNING Object Speed: Property \"InitValue\" has default value #111");
}

TEST_F(ValueObjectsTest, LegacyFormatOfAnArchivedParameter) {
    ArchiveBytes record;
    record.Str("Speed").Str("").Str("").Str("PP").Str("int").Str("V");
    // Low limit 0, high limit 10 and initial value 4, in that order.
    record.U32(FloatBits(0.0f)).U32(FloatBits(10.0f)).U32(FloatBits(4.0f));
    CParElement loaded;
    LoadBytes(record.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    // The stored name "int" is turned into "short" on loading, and the configuration writes it as
    // "int" again. The member and the output therefore differ on purpose.
    EXPECT_EQ(loaded.m_strFormat, "short");
    EXPECT_EQ(loaded.m_fInitValue, 4.0f);
    EXPECT_NE(ObjectConfig(loaded).find("  Format = \"int\"\n"), std::string::npos);
}

TEST_F(ValueObjectsTest, InitialValueIsCheckedAgainstTheFormat) {
    struct Case {
        const char* format;
        const char* text;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"uchar", "AB", "Please enter no more than one character."},
        {"long", "1.5", "Invalid integer value"},
        {"ushort", "-1", "Invalid unsigned short value"},
        {"float", "2.5", ""},
        {"string", "any text", ""},
        // A format without a rule of its own still needs a number for the float it is kept in.
        {"bool", "yes", "Invalid float value"},
        {"%g3", "0.125", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        // The format is set before the grid is filled, because it decides how the initial value is
        // checked: "AB" is too long for uchar, and "1.5" is no integer for long.
        m_pPar->m_strFormat = c.format;
        CPropCtrl grid;
        m_pPar->FillPropertyGrid(grid);
        EditRow(grid, PROPID_PAR_INIT_VALUE, c.text);
        // The messages are cleared for each case, so the list compared below holds only what this
        // read back reports.
        m_ui->Clear();
        int failed = 0;
        const BOOL ok = m_pPar->ReadBackEdits(grid, &failed);
        if (*c.message == '\0') {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(m_ui->Messages().empty());
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(failed, static_cast<int>(PROPID_PAR_INIT_VALUE));
            EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{c.message});
        }
    }
    // These values depend on the order of the cases. 0.125 comes from the last one, and the text
    // is from the "string" case, since the rejected "yes" and the numeric case after it leave the
    // text alone.
    EXPECT_EQ(m_pPar->m_fInitValue, 0.125f);
    EXPECT_EQ(m_pPar->m_strInitText, "any text");
}

TEST_F(ValueObjectsTest, ChangingTheFormatSwitchesTheLimitRowsAtOnce) {
    m_pPar->m_strFormat = "float";
    CPropCtrl grid;
    m_pPar->FillPropertyGrid(grid);
    // A string has no limits, so both limit rows are disabled as soon as the format is applied,
    // before any read back.
    EXPECT_TRUE(m_pPar->ApplyEdit(grid, PROPID_PAR_FORMAT, "string"));
    EXPECT_TRUE(grid.FindProp(PROPID_PAR_LIMIT_LOW)->m_bDisabled);
    EXPECT_TRUE(grid.FindProp(PROPID_PAR_LIMIT_HIGH)->m_bDisabled);
    // The initial value is now checked against the new format.
    std::string text = "AB";
    EXPECT_TRUE(m_pPar->ValidateEdit(grid, PROPID_PAR_INIT_VALUE, text));
    EXPECT_TRUE(m_pPar->ApplyEdit(grid, PROPID_PAR_FORMAT, "uchar"));
    // The text is the same "AB" that passed for "string"; uchar takes one character at most.
    EXPECT_FALSE(m_pPar->ValidateEdit(grid, PROPID_PAR_INIT_VALUE, text));
}

TEST_F(ValueObjectsTest, TransferAreaSizeKeepsItsWidth) {
    auto* pXda = Add<CXdaElement>(10, "Area");
    pXda->m_nSize = 12;
    ClearMessages();
    // 70000 does not fit the field: the size is kept and the import says so.
    const std::string xml = "<Object><Property><Name>Size</Name><Value>70000</Value></Property></Object>";
    WithObjectNode(xml, [&](CXmlNode& node) { pXda->ReadXml(node); });
    EXPECT_EQ(pXda->m_nSize, 12);
    EXPECT_EQ(MessageLines().size(), 1u);

    CPropCtrl grid;
    pXda->FillPropertyGrid(grid);
    // 40000 is above 32767 but below 65536, so accepting it shows that the size is unsigned with
    // 16 bits. -1 and 70000 lie just outside on either side.
    for (const char* text : {"40000", "-1", "70000"}) {
        std::string edit = text;
        EXPECT_EQ(pXda->ValidateEdit(grid, PROPID_XDA_SIZE, edit),
                  std::string(text) == "40000" ? TRUE : FALSE)
            << text;
    }
    EditRow(grid, PROPID_XDA_SIZE, "-1");
    // The validations above may have left messages. After clearing, the empty list shows that this
    // read back reports a bad size only through its result and the failed row, unlike the
    // parameter's initial value.
    m_ui->Clear();
    int failed = 0;
    EXPECT_FALSE(pXda->ReadBackEdits(grid, &failed));
    EXPECT_EQ(failed, static_cast<int>(PROPID_XDA_SIZE));
    EXPECT_TRUE(m_ui->Messages().empty());
}

TEST_F(ValueObjectsTest, OutputFunctionKeepsItsUnitAndLosesAVanishedOne) {
    auto* pMachine = Add(1000, "Pump");
    auto* pFun = Add<COfunElement>(12, "Fun");
    // The unit is set directly and only the function row is edited, so the read back must carry
    // the unit through unchanged.
    pFun->m_unitName = pMachine->GetRef();
    CPropCtrl grid;
    pFun->FillPropertyGrid(grid);
    EditRow(grid, PROPID_OFUN_FUNCTION, "Stop");
    EXPECT_TRUE(pFun->ReadBackEdits(grid, nullptr));
    EXPECT_EQ(pFun->m_strFunctionName, "Stop");
    EXPECT_EQ(pFun->m_unitName, pMachine->GetRef());

    EXPECT_TRUE(pFun->UsesObject(pMachine->GetRef()));
    // Deleting the machine clears the reference in the function. The unit is then written as an
    // empty text with one error, and the function name "Stop" causes no message of its own.
    DeleteObject(m_project, pMachine);
    EXPECT_TRUE(pFun->m_unitName.IsNull());
    ClearMessages();
    EXPECT_NE(ObjectConfig(*pFun).find("  UnitName = \"\"\n"), std::string::npos);
    EXPECT_EQ(MessageLines(),
              std::vector<std::string>{"ERROR Object Fun: Property \"UnitName\" NOT SET #201"});
}

} // namespace
