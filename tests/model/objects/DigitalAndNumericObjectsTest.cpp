// Digital inputs and outputs, commands, numeric outputs and inputs, and the option lists.

#include "ObjectTypesFixture.h"
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/objects/CmdElement.h"
#include "model/objects/DiElement.h"
#include "model/objects/DoElement.h"
#include "model/objects/NiElement.h"
#include "model/objects/NoElement.h"
#include "model/objects/ObjectOptions.h"
#include "model/objects/ParElement.h"
#include "model/support/PrjFileVersion.h"

namespace {

TEST(ObjectOptionsTest, ListsInTheirOrder) {
    struct Case {
        const std::vector<std::string>& list;
        std::size_t size;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {NumericIoFormats(), 33, "bool", "%g8"},      {ParameterFormats(), 32, "bool", "%g8"},
        {DataFormats(), 34, "bool", "%g8"},           {UnitOptions(), 9, "<none>", "sec"},
        {ScaleModeOptions(), 3, "<none>", "Exp"},     {ClockOptions(), 3, "min", "100ms"},
        {ParameterCategories(), 5, "EP", "PP_Coded"},
    };
    for (const Case& c : cases) {
        // Ends the test on a wrong size, because front() and back() are undefined for an empty
        // list.
        ASSERT_EQ(c.list.size(), c.size) << c.first;
        EXPECT_EQ(c.list.front(), c.first);
        EXPECT_EQ(c.list.back(), c.last);
    }
    // The inner entries pin the point where the named formats end and the percent formats begin.
    // An entry added before them would move these positions even if the first and last entries
    // stayed the same.
    EXPECT_EQ(NumericIoFormats()[8], "pitem");
    EXPECT_EQ(NumericIoFormats()[9], "%e1");
    EXPECT_EQ(DataFormats()[7], "string");
}

TEST(ObjectOptionsTest, FormatAndUnitTexts) {
    EXPECT_TRUE(IsTextFormat("uchar"));
    EXPECT_FALSE(IsTextFormat("String")); // case-sensitive
    // The two conversions run in opposite directions: old names are replaced when read, "uint"
    // becoming "ushort", while the configuration turns "ushort" back into "uint". Names without a
    // counterpart, such as "long", pass through.
    EXPECT_EQ(ReplaceLegacyFormat("int"), "short");
    EXPECT_EQ(ReplaceLegacyFormat("uint"), "ushort");
    EXPECT_EQ(ConfigFormatName("ushort"), "uint");
    EXPECT_EQ(ConfigFormatName("long"), "long");
    EXPECT_EQ(UnitOutText("none"), " ");
    EXPECT_EQ(UnitFromXml(" "), "<none>");
    EXPECT_EQ(UnitFromXml("mV"), "mV");
}

using DigitalObjectsTest = ObjectTypesFixture;

TEST_F(DigitalObjectsTest, InvertClearWritesNoPropertyAndReadsBackClear) {
    auto* pDi = Add<CDiElement>(5, "Start");
    EXPECT_TRUE(XmlProperties(XmlText(*pDi)).empty());
    EXPECT_EQ(ObjectConfig(*pDi), "  Invert = 0\n");
    auto fresh = std::make_unique<CDiElement>("Start");
    // Starts from TRUE because a clear flag writes no property at all. Reading has to treat the
    // missing property as FALSE; if it skipped it, the old TRUE would survive.
    fresh->SetInvert(TRUE);
    WithObjectNode(XmlText(*pDi), [&](CXmlNode& node) { fresh->ReadXml(node); });
    EXPECT_FALSE(fresh->GetInvert());
}

TEST_F(DigitalObjectsTest, CopyingFromAnotherTypeTakesOnlyTheBase) {
    auto* pDi = Add<CDiElement>(5, "In");
    auto* pDo = Add<CDoElement>(6, "Out");
    pDo->SetInvert(TRUE);
    pDo->SetDescription("lamp");
    // The source is inverted, yet the target stays at FALSE: only name and description are taken
    // over when the two element types differ.
    pDi->CopyProperties(*pDo);
    EXPECT_EQ(pDi->GetName(), "Out");
    EXPECT_EQ(pDi->GetDescription(), "lamp");
    EXPECT_FALSE(pDi->GetInvert());
    EXPECT_FALSE(pDi->IsSame(*pDo));
}

TEST_F(DigitalObjectsTest, CommandTypeRowIsLimitedTo32Characters) {
    auto* pCmd = Add<CCmdElement>(2, "Go");
    CPropCtrl grid;
    pCmd->FillPropertyGrid(grid);
    EXPECT_EQ(grid.FindProp(PROPID_CMD_TYPE)->m_nTextLimit, 32);
}

// The parameter serves as the object that the numeric output can refer to as its output data. The
// input has no such reference and differs in which scaling lines it writes.
class NumericObjectsTest : public ObjectTypesFixture {
protected:
    NumericObjectsTest() {
        m_pPar = Add<CParElement>(11, "Level");
        m_pNo = Add<CNoElement>(7, "Valve");
        m_pNi = Add<CNiElement>(8, "Temp");
    }
    CParElement* m_pPar;
    CNoElement* m_pNo;
    CNiElement* m_pNi;
};

TEST_F(NumericObjectsTest, TextFormatLeavesScalingOutOfOutputConfigurationOnly) {
    // "char" is a text format for both elements. The output leaves its scaling lines out, while
    // the input still writes them with the factor 1 and zeros.
    m_pNo->Scaling().m_strFormat = "char";
    m_pNi->Scaling().m_strFormat = "char";
    const std::string no = ObjectConfig(*m_pNo);
    EXPECT_EQ(no.find("Scale"), std::string::npos) << no;
    EXPECT_EQ(no.find("Offset"), std::string::npos) << no;
    const std::string ni = ObjectConfig(*m_pNi);
    EXPECT_NE(ni.find("  ScaleMode = \"\"\n  ScaleFactor = 1\n  Offset = 0\n  Threshold = 0\n"),
              std::string::npos)
        << ni;
}

TEST_F(NumericObjectsTest, StoredFormatNamesOfOutputs) {
    // One format has two spellings: the configuration says "uint" where XML and the element keep
    // "ushort".
    m_pNo->Scaling().m_strFormat = "ushort";
    EXPECT_NE(ObjectConfig(*m_pNo).find("  Format = \"uint\"\n"), std::string::npos);
    EXPECT_EQ(XmlProperties(XmlText(*m_pNo))[0].second, "ushort");

    // "string" is no format of outputs: XML leaves it empty and the archive keeps "<none>".
    m_pNo->Scaling().m_strFormat = "string";
    EXPECT_EQ(XmlProperties(XmlText(*m_pNo))[0], (std::pair<std::string, std::string>("Format", "")));
    const auto bytes = StoreBytes([&](CArchive& ar) { m_pNo->Serialize(ar); });
    EXPECT_EQ(m_pNo->Scaling().m_strFormat, "<none>");
    ArchiveBytes head;
    head.Str("Valve").Str("").Str("").Str("<none>");
    // Only the start of the record is compared, up to and including the format; the scaling data
    // behind it is not part of this test.
    EXPECT_TRUE(std::equal(head.Bytes().begin(), head.Bytes().end(), bytes.begin()));
}

TEST_F(NumericObjectsTest, LegacyFormatNamesAreReplacedOnLoading) {
    ArchiveBytes record;
    // After the name and two empty texts come format, unit and scale mode, followed by three
    // floats stored as their raw bits.
    record.Str("Temp").Str("").Str("").Str("uint").Str("V").Str("Lin");
    record.U32(FloatBits(1.0f)).U32(FloatBits(0.0f)).U32(FloatBits(0.0f));
    CNiElement loaded;
    LoadBytes(record.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetFormat(), "ushort");
}

TEST_F(NumericObjectsTest, FormatMismatchWithTheOutputObjectIgnoresCase) {
    m_pNo->Scaling().m_strFormat = "float";
    m_pNo->SetOutData(m_pPar->GetRef());
    struct Case {
        const char* parFormat;
        bool warned;
    };
    for (const Case& c : {Case{"FLOAT", false}, Case{"long", true}}) {
        m_pPar->m_strFormat = c.parFormat;
        ClearMessages();
        // Called only for the messages it leaves. The warning is counted rather than the whole
        // list compared, since other properties may be reported as well.
        ObjectConfig(*m_pNo);
        const auto texts = MessageLines();
        const std::string warning = "WARNING Object Valve: Format mismatch with object Level #181";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), warning), c.warned ? 1 : 0) << c.parFormat;
    }
}

TEST_F(NumericObjectsTest, OutputDataOfADeletedObjectIsNotSetAndNotCompared) {
    m_pNo->Scaling().m_strFormat = "float";
    m_pNo->SetOutData(m_pPar->GetRef());
    // The slot is needed for the removal, so the reference is copied before the object leaves its
    // dictionary.
    const CObjRef gone = m_pPar->GetRef();
    m_pPar->GetOwnerDict()->RemoveAt(gone.GetSlot()); // without dropping: a stale reference
    EXPECT_FALSE(m_pNo->GetOutData().IsNull());
    ClearMessages();
    // The reference is not null but leads to an empty slot, so writing has to look the object up
    // and treat a miss as unset. The unset error is the last message, which shows that no format
    // comparison followed it.
    EXPECT_NE(ObjectConfig(*m_pNo).find("  OutData = \"\"\n"), std::string::npos);
    const auto texts = MessageLines();
    EXPECT_EQ(texts.back(), "ERROR Object Valve: Property \"OutData\" NOT SET #186");
    EXPECT_EQ(XmlProperties(XmlText(*m_pNo)).back().second, "");
}

TEST_F(NumericObjectsTest, ScalingRowsAreChecked) {
    CPropCtrl grid;
    m_pNi->FillPropertyGrid(grid);
    struct Case {
        UINT row;
        const char* text;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {184, "0", false, "Must be positive float"},
        {184, "x", false, "Invalid float value"},
        {185, "-1", true, ""},
        {190, "0.5", true, ""},
        {192, "abc", false, "Invalid float value"},
        {191, "-2.5", true, ""},
    };
    for (const Case& c : cases) {
        m_ui->Clear();
        std::string text = c.text;
        // Rows below 187 belong to the output and the others to the input. The grid was filled
        // from the input alone, so the checks for rows 184 and 185 work from the row number and
        // the text.
        CGenericElement& element = c.row < 187 ? static_cast<CGenericElement&>(*m_pNo) : *m_pNi;
        EXPECT_EQ(element.ValidateEdit(grid, c.row, text), c.ok ? TRUE : FALSE) << c.row << " " << c.text;
        if (!c.ok) {
            ASSERT_EQ(m_ui->Messages().size(), 1u);
            EXPECT_EQ(m_ui->Messages()[0], c.message);
        }
    }
}

TEST_F(NumericObjectsTest, FormatRowSwitchesTheScalingRows) {
    CPropCtrl grid;
    m_pNo->Scaling().m_strFormat = "uchar";
    m_pNo->FillPropertyGrid(grid);
    // A text format has no use for scaling, so these three rows are disabled, while the output
    // data row stays open. Switching to "float" below must enable the same three again.
    for (UINT id : {183u, 184u, 185u})
        EXPECT_TRUE(grid.FindProp(id)->m_bDisabled) << id;
    EXPECT_FALSE(grid.FindProp(PROPID_NO_OUTDATA)->m_bDisabled);

    EditRow(grid, 181, "float");
    EXPECT_TRUE(m_pNo->ApplyEdit(grid, 181, "float"));
    for (UINT id : {183u, 184u, 185u})
        EXPECT_FALSE(grid.FindProp(id)->m_bDisabled) << id;

    CPropCtrl niGrid;
    m_pNi->FillPropertyGrid(niGrid);
    // No row is edited first here: the format comes from the text passed in. For the input the
    // rows 189 to 192 follow it.
    EXPECT_TRUE(m_pNi->ApplyEdit(niGrid, 187, "string"));
    for (UINT id : {189u, 190u, 191u, 192u})
        EXPECT_TRUE(niGrid.FindProp(id)->m_bDisabled) << id;
}

TEST_F(NumericObjectsTest, TextFormatOutputStillTakesItsOutputData) {
    m_pNo->Scaling().m_strFormat = "char";
    CPropCtrl grid;
    m_pNo->FillPropertyGrid(grid);
    EditRow(grid, 184, "not a number"); // not read for a text format
    EditRow(grid, PROPID_NO_OUTDATA, "Level", static_cast<int>(m_pPar->GetRef().GetValue()));
    // Skipping the scaling rows must not end the read-back early, because the output data row
    // still has to be taken over.
    EXPECT_TRUE(m_pNo->ReadBackEdits(grid, nullptr));
    EXPECT_EQ(m_pNo->GetOutData(), m_pPar->GetRef());
}

TEST_F(NumericObjectsTest, BadFloatFailsTheReadBackWithItsRow) {
    CPropCtrl grid;
    m_pNi->FillPropertyGrid(grid);
    EditRow(grid, 188, "mV");
    EditRow(grid, 191, "1,5");
    int failed = 0;
    // The edits are applied row by row, without being undone on failure: the unit of row 188 is
    // already in the element when "1,5" in row 191 is refused for its comma. The caller gets that
    // row number and one message.
    EXPECT_FALSE(m_pNi->ReadBackEdits(grid, &failed));
    EXPECT_EQ(failed, 191);
    EXPECT_EQ(m_pNi->Scaling().m_strUnit, "mV"); // read before the failing row
    EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Invalid float value"});
}

TEST_F(NumericObjectsTest, DeletingTheOutputObjectDropsTheReference) {
    m_pNo->SetOutData(m_pPar->GetRef());
    // The null pointer asks only whether there are users, without collecting their names. Deleting
    // through the project clears this reference, unlike a removal straight from the dictionary.
    EXPECT_TRUE(m_table.FindUsers(m_pPar->GetRef(), nullptr));
    DeleteObject(m_project, m_pPar);
    EXPECT_TRUE(m_pNo->GetOutData().IsNull());
}

} // namespace
