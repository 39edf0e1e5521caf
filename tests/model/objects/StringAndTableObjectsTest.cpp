// String objects and table objects, with their list rows and list editors.

#include "ObjectTypesFixture.h"
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/objects/StrElement.h"
#include "model/objects/TabElement.h"

namespace {

class StringAndTableObjectsTest : public ObjectTypesFixture {
protected:
    StringAndTableObjectsTest() {
        // The first argument is the type id, which is also the type's slot in the table. The short
        // names keep the expected texts below readable.
        m_pPar = Add(11, "P");
        m_pDat = Add(15, "D");
        m_pNi = Add(8, "N");
        m_pStr = Add<CStrElement>(13, "S");
        m_pTab = Add<CTabElement>(19, "T");
    }
    CGenericElement *m_pPar, *m_pDat, *m_pNi;
    CStrElement* m_pStr;
    CTabElement* m_pTab;
};

TEST_F(StringAndTableObjectsTest, SubstringsOfVanishedObjectsAreSkippedButCounted) {
    auto* pGone = Add(15, "Gone");
    m_pStr->m_input = m_pDat->GetRef();
    // The object that will vanish stands in the middle, so a skipped number shows: the output has
    // Substring1 and Substring3, and no renumbering closes the gap.
    m_pStr->m_substrings = {m_pNi->GetRef(), pGone->GetRef(), m_pPar->GetRef()};
    // Removing it straight from its dictionary leaves the reference in m_substrings. DeleteObject
    // would have taken the row out as well, and there would be nothing stale to check.
    pGone->GetOwnerDict()->RemoveAt(pGone->GetSlot()); // a stale reference
    const std::string config = ObjectConfig(*m_pStr);
    EXPECT_NE(config.find("  Substring1 = \"N\"\n  Substring3 = \"P\"\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("Substring2"), std::string::npos);
    const auto props = XmlProperties(XmlText(*m_pStr));
    EXPECT_EQ(props.size(), 4u); // Input, RegularExpression and two substrings

    // The archive stores the vanished one as null.
    const auto bytes = StoreBytes([&](CArchive& ar) { m_pStr->Serialize(ar); });
    ArchiveBytes tail;
    // The count stays 3 and the vanished entry keeps its place as null. The tail is four 32-bit
    // values, so the last 16 bytes of the record are compared.
    tail.U32(3).U32(m_pNi->GetRef().GetValue()).U32(CObjRef::kNull).U32(m_pPar->GetRef().GetValue());
    EXPECT_TRUE(std::equal(tail.Bytes().begin(), tail.Bytes().end(), bytes.end() - tail.Bytes().size()));
}

TEST_F(StringAndTableObjectsTest, ExpressionFromXmlIsAnObjectWhenItNamesOne) {
    auto read = [&](const std::string& expression) {
        const std::string xml = "<Object><Property><Name>RegularExpression</Name><Value>" + expression +
                                "</Value></Property></Object>";
        auto pRead = std::make_unique<CStrElement>("S");
        WithObjectNode(xml, [&](CXmlNode& node) { pRead->ReadXml(node); });
        return pRead;
    };
    // "D" is the name of an existing object, so the expression becomes a reference to it. The
    // empty text names none and is kept as a value.
    auto byObject = read("D");
    EXPECT_FALSE(byObject->m_bByValue);
    EXPECT_EQ(byObject->m_expression, m_pDat->GetRef());
    auto byValue = read("");
    EXPECT_TRUE(byValue->m_bByValue);
    EXPECT_EQ(byValue->m_strRegularExpression, "");

    m_pStr->CopyProperties(*byValue);
    m_pStr->SetName("S");
    // Earlier messages are cleared, and ObjectConfig is then called only for the messages it
    // produces. Its text is not needed.
    ClearMessages();
    ObjectConfig(*m_pStr);
    EXPECT_EQ(MessageLines().back(),
              "WARNING Object S: Property \"RegularExpression\" has default value #7026");
}

TEST_F(StringAndTableObjectsTest, NegativeSubstringCountReadsAsNone) {
    ArchiveBytes record;
    // 0xFFFFFFFF is -1 as a signed 32-bit count. The record ends right there, so a loader that
    // took it for a large number would run off the end of the data.
    record.Str("S").Str("").Str("").U32(CObjRef::kNull).U16(1).Str("a.*").U32(0xFFFFFFFF);
    CStrElement loaded;
    LoadBytes(record.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.m_substrings.empty());
    EXPECT_EQ(loaded.m_strRegularExpression, "a.*");
}

TEST_F(StringAndTableObjectsTest, DroppingAnObjectRemovesEveryRowNamingIt) {
    // The parameter stands in two rows of the table, before and after another object, so one pass
    // must remove both and keep the row between them.
    m_pTab->m_rows = {m_pPar->GetRef(), m_pDat->GetRef(), m_pPar->GetRef()};
    m_pStr->m_substrings = {m_pPar->GetRef(), m_pNi->GetRef()};
    m_pStr->m_bByValue = TRUE;
    m_pStr->m_expression = m_pPar->GetRef(); // stale while by value: not a use, but dropped
    std::string users;
    EXPECT_TRUE(m_table.FindUsers(m_pPar->GetRef(), &users));
    // Each user is listed once, after a line break, although T names the parameter twice.
    EXPECT_EQ(users, "\nS\nT");
    // m_pPar must not be used after this call, so the users are looked up first.
    DeleteObject(m_project, m_pPar);
    EXPECT_EQ(m_pTab->m_rows, std::vector<CObjRef>{m_pDat->GetRef()});
    EXPECT_EQ(m_pStr->m_substrings, std::vector<CObjRef>{m_pNi->GetRef()});
    EXPECT_TRUE(m_pStr->m_expression.IsNull());
}

TEST_F(StringAndTableObjectsTest, ListEditorChangesOnlyTheRowUntilTheReadBack) {
    m_pTab->m_rows = {m_pDat->GetRef(), CObjRef()};
    CPropCtrl grid;
    m_pTab->FillPropertyGrid(grid);
    const CPropInfo* pList = grid.FindProp(PROPID_GROUP);
    ASSERT_NE(pList, nullptr);
    // A list entry pairs the object's name with its reference value as an int. A null reference is
    // shown as "NULL" with -1, and the read back turns that into a null reference again.
    const std::vector<CPropValue> entries{{"D", static_cast<int>(m_pDat->GetRef().GetValue())}, {"NULL", -1}};
    EXPECT_EQ(pList->m_rows, entries);

    // No answer is queued, so the dialog counts as cancelled. The run is still recorded, which
    // lets the next lines check what the dialog was given.
    EXPECT_FALSE(m_pTab->EditExtra(grid, PROPID_GROUP)); // cancelled
    EXPECT_EQ(pList->m_rows, entries);
    ASSERT_EQ(m_dialogs->Runs().size(), 1u);
    EXPECT_EQ(m_dialogs->Runs()[0].dialog, "tablerows");
    EXPECT_EQ(m_dialogs->Runs()[0].text, "T");
    EXPECT_EQ(m_dialogs->Runs()[0].choices.front(), CPropValue("NULL", -1));

    const std::vector<CPropValue> edited{{"NULL", -1}, {"N", static_cast<int>(m_pNi->GetRef().GetValue())}};
    m_dialogs->QueueEntries(edited);
    EXPECT_TRUE(m_pTab->EditExtra(grid, PROPID_GROUP));
    EXPECT_EQ(pList->m_rows, edited);
    // The edit has reached only the grid row. The object keeps its old rows until ReadBackEdits
    // copies the list into it, so an edit can still be given up before that.
    EXPECT_EQ(m_pTab->m_rows, (std::vector<CObjRef>{m_pDat->GetRef(), CObjRef()}));
    EXPECT_TRUE(m_pTab->ReadBackEdits(grid, nullptr));
    EXPECT_EQ(m_pTab->m_rows, (std::vector<CObjRef>{CObjRef(), m_pNi->GetRef()}));
}

TEST_F(StringAndTableObjectsTest, SubstringListRowIsTheLastRowOfItsId) {
    m_pStr->m_substrings = {m_pNi->GetRef()};
    CPropCtrl grid;
    m_pStr->FillPropertyGrid(grid);
    // EditExtra is called with the same id, so the lookup by PROPID_GROUP has to land on the list
    // row.
    EXPECT_EQ(grid.FindProp(PROPID_GROUP)->m_nType, PROP_LIST);
    m_dialogs->QueueEntries({{"P", static_cast<int>(m_pPar->GetRef().GetValue())}});
    EXPECT_TRUE(m_pStr->EditExtra(grid, PROPID_GROUP));
    EXPECT_EQ(m_dialogs->Runs()[0].dialog, "substrings");
    EXPECT_TRUE(m_pStr->ReadBackEdits(grid, nullptr));
    EXPECT_EQ(m_pStr->m_substrings, std::vector<CObjRef>{m_pPar->GetRef()});
}

TEST_F(StringAndTableObjectsTest, StringObjectsDifferingOnlyInTheirInputDiffer) {
    CStrElement a("X");
    CStrElement b("X");
    // The two objects must be equal first, so that the later difference can come only from
    // m_input.
    EXPECT_TRUE(a.IsSame(b));
    b.m_input = m_pDat->GetRef();
    EXPECT_FALSE(a.IsSame(b));
}

TEST_F(StringAndTableObjectsTest, TableXmlReadsEveryPropertyAsARow) {
    const std::string xml = "<Object><Name>T</Name><Property><Name>Input</Name><Value>D</Value></Property>"
                            "<Property><Name>Input</Name><Value>Nobody</Value></Property>"
                            "<Property><Name>Other</Name><Value>N</Value></Property></Object>";
    CTabElement read("T");
    WithObjectNode(xml, [&](CXmlNode& node) { read.ReadXml(node); });
    // Each property gives one row in file order, whatever its name: "Other" counts like "Input".
    // "Nobody" matches no object and becomes a null row, which keeps the later rows in position.
    // The object's own Name is no property and adds none.
    EXPECT_EQ(read.m_rows, (std::vector<CObjRef>{m_pDat->GetRef(), CObjRef(), m_pNi->GetRef()}));
}

} // namespace
