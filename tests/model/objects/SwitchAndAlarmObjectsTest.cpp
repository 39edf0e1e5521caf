// Switch points and alarms, with the alarm text check.

#include "ObjectTypesFixture.h"
#include "model/objects/AlElement.h"
#include "model/objects/SwipElement.h"

namespace {

class SwitchAndAlarmObjectsTest : public ObjectTypesFixture {
protected:
    SwitchAndAlarmObjectsTest() {
        // Limit is of the type a switch limit may refer to, while Level is not. The tests use
        // Level as the input and as a name that must be refused as a limit.
        m_pPar = Add(11, "Limit");
        m_pNi = Add(8, "Level");
        m_pSwip = Add<CSwipElement>(9, "S");
    }
    std::string LimitXml(const std::string& low) const {
        return "<Object><Property><Name>LimitLow</Name><Value>" + low + "</Value></Property></Object>";
    }
    CGenericElement* m_pPar;
    CGenericElement* m_pNi;
    CSwipElement* m_pSwip;
};

TEST_F(SwitchAndAlarmObjectsTest, XmlLimitIsAParameterWhenItNamesOne) {
    struct Case {
        std::string text;
        BOOL byValue;
        WORD slot;
        float value;
    };
    // 0xFFFF stands for no parameter. A name that fits gives its slot, a number switches to by
    // value, and an empty text selects by object with nothing chosen.
    const Case cases[] = {
        {"Limit", FALSE, m_pPar->GetSlot(), 0.0f},
        {"2.5", TRUE, 0xFFFF, 2.5f},
        {"", FALSE, 0xFFFF, 0.0f},
        // An object of another type is no limit object: the limit is left without one.
        {"Level", FALSE, 0xFFFF, 0.0f},
    };
    for (const Case& c : cases) {
        CSwipElement read("R");
        // The value starts at 9 so that the cases expecting 0 prove that reading resets it.
        read.m_low.m_fValue = 9.0f;
        WithObjectNode(LimitXml(c.text), [&](CXmlNode& node) { read.ReadXml(node); });
        EXPECT_EQ(read.m_low.m_bByValue, c.byValue) << c.text;
        EXPECT_EQ(read.m_low.m_nParSlot, c.slot) << c.text;
        EXPECT_EQ(read.m_low.m_fValue, c.value) << c.text;
    }
}

TEST_F(SwitchAndAlarmObjectsTest, DeletedLimitParameterIsReportedNotSet) {
    m_pSwip->m_input = m_pNi->GetRef();
    // The members are the by-value flag, the parameter slot and the value. The low limit therefore
    // uses the parameter, and the high limit below only carries its slot along.
    m_pSwip->m_low = {FALSE, m_pPar->GetSlot(), 0.0f};
    EXPECT_TRUE(m_pSwip->UsesObject(m_pPar->GetRef()));
    // A by-value limit never uses a parameter, whatever its stale slot says.
    m_pSwip->m_high = {TRUE, m_pPar->GetSlot(), 1.0f};
    DeleteObject(m_project, m_pPar);
    EXPECT_EQ(m_pSwip->m_low.m_nParSlot, 0xFFFF);
    EXPECT_TRUE(m_pSwip->m_high.m_bByValue);
    ClearMessages();
    // The low limit has lost its parameter and is written as an empty text with an error. The high
    // limit is by value, so it still prints 1 and causes no message.
    EXPECT_EQ(ObjectConfig(*m_pSwip), "  Input = \"Level\"\n  LimitLow = \"\"\n  LimitHigh = 1\n");
    EXPECT_EQ(MessageLines(), std::vector<std::string>{"ERROR Object S: Property \"LimitLow\" NOT SET #193"});
}

TEST_F(SwitchAndAlarmObjectsTest, ByValueRowsSwitchTheirPairAtOnce) {
    CPropCtrl grid;
    m_pSwip->FillPropertyGrid(grid);
    EXPECT_FALSE(grid.FindProp(PROPID_SWIP_LOW_VALUE)->m_bDisabled);
    EXPECT_TRUE(grid.FindProp(PROPID_SWIP_LOW_OBJECT)->m_bDisabled);
    // EditRow only puts the new text into the grid. ApplyEdit then reacts to it and swaps which
    // row of the pair is disabled, without waiting for the read back.
    EditRow(grid, PROPID_SWIP_LOW_BY_VALUE, "False", 0);
    EXPECT_TRUE(m_pSwip->ApplyEdit(grid, PROPID_SWIP_LOW_BY_VALUE, "False"));
    EXPECT_TRUE(grid.FindProp(PROPID_SWIP_LOW_VALUE)->m_bDisabled);
    EXPECT_FALSE(grid.FindProp(PROPID_SWIP_LOW_OBJECT)->m_bDisabled);
    EXPECT_TRUE(grid.FindProp(PROPID_SWIP_HIGH_OBJECT)->m_bDisabled); // the other pair stays

    EditRow(grid, PROPID_SWIP_LOW_OBJECT, "Limit", static_cast<int>(m_pPar->GetRef().GetValue()));
    // "x" is no number, so the read back fails and names this row. It does not undo what it has
    // already taken over: the low limit keeps its new parameter.
    EditRow(grid, PROPID_SWIP_HIGH_VALUE, "x");
    int failed = 0;
    EXPECT_FALSE(m_pSwip->ReadBackEdits(grid, &failed));
    EXPECT_EQ(failed, static_cast<int>(PROPID_SWIP_HIGH_VALUE));
    EXPECT_EQ(m_pSwip->m_low.m_nParSlot, m_pPar->GetSlot());
}

class AlarmTextTest : public SwitchAndAlarmObjectsTest {
protected:
    AlarmTextTest() {
        m_pAl = Add<CAlElement>(4, "Alarm");
        // The names are registered in capitals while the texts use mixed case, so the checks also
        // cover a comparison that ignores case.
        m_project.AddValueObjectName("LIMIT");
        m_project.AddValueObjectName("LEVEL"); // numeric inputs are value objects too
        m_project.AddStringResourceId("IDS_HOT");
    }
    std::vector<std::string> CheckText(const std::string& text) {
        m_pAl->m_strText = text;
        // Clearing just before the check means that the returned lines belong to this text alone.
        ClearMessages();
        m_pAl->CheckText();
        return MessageLines();
    }
    CAlElement* m_pAl;
};

TEST_F(AlarmTextTest, TokensNameValueObjectsAndStringResources) {
    const std::string unknownObject = "ERROR Unknown object name (%1) in Text property for Alarm object #108";
    const std::string unknownString =
        "ERROR Unknown resource string id (%1) in Text property for Alarm object #108";
    auto with = [](std::string text, const std::string& token) {
        // The token is inserted as plain text and not through a format call, so percent signs in
        // it survive in the expected message.
        return text.replace(text.find("%1"), 2, token);
    };
    struct Case {
        const char* text;
        std::vector<std::string> messages;
    };
    // A word starting with "%" must name a value object and one starting with "ids_" a string
    // resource; other words are ignored, as "Level" without "%" and "IDSX" show. A semicolon,
    // blank, tab or line break ends a token, but a further "%" does not, so "%a%s%%d" is one
    // token. A lone "%" is reported too.
    const Case cases[] = {
        {"", {}},
        {"Level %limit; %Level\tis ids_hot", {}},
        {"%Nobody %", {with(unknownObject, "%Nobody"), with(unknownObject, "%")}},
        {"  ids_cold\r\n\r\nIDSX", {with(unknownString, "ids_cold")}},
        // The token is the user's text: a "%s" in it stays as it is.
        {"%a%s%%d", {with(unknownObject, "%a%s%%d")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckText(c.text), c.messages) << c.text;
}

TEST_F(AlarmTextTest, TextLineIsWrittenWithoutMessageWhenEmpty) {
    // A category other than the default 0 keeps its own default message away, so an empty list
    // proves that the empty text is accepted silently.
    m_pAl->m_nCategory = 2;
    ClearMessages();
    EXPECT_EQ(ObjectConfig(*m_pAl), "  Cat = 2\n  Text = \"\"\n");
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(AlarmTextTest, WithoutStringResourcesEveryIdIsReported) {
    CHeadlessProject bare;
    // The bare project shares the objects but has no string resource ids. It is made current so
    // that the check looks there and reports there.
    bare.SetPrjTypesDict(&m_table);
    m_app->SetCurrentProject(&bare);
    const CCurrentPrjDocScope current(&bare);
    m_pAl->m_strText = "IDS_HOT IDS_HOT";
    m_pAl->CheckText();
    // The same unknown id is reported once for each time it occurs.
    EXPECT_EQ(bare.GetMessages()->GetSize(), 2);
    // bare is a local object, so the application must point to the fixture's project again before
    // the test ends.
    m_app->SetCurrentProject(&m_project);
}

TEST_F(AlarmTextTest, CategoryIsCheckedInItsStoredWidth) {
    CPropCtrl grid;
    m_pAl->FillPropertyGrid(grid);
    std::string text = "70000";
    EXPECT_FALSE(m_pAl->ValidateEdit(grid, PROPID_AL_CATEGORY, text));
    EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Invalid unsigned short value"});
    // EditRow skips the validation, so ReadBackEdits has to check the range itself. 70000 exceeds
    // 65535 and would wrap to 4464 in 16 bits; the category stays 0 instead.
    EditRow(grid, PROPID_AL_CATEGORY, "70000");
    int failed = 0;
    EXPECT_FALSE(m_pAl->ReadBackEdits(grid, &failed));
    EXPECT_EQ(failed, static_cast<int>(PROPID_AL_CATEGORY));
    EXPECT_EQ(m_pAl->m_nCategory, 0);

    ClearMessages();
    const std::string xml = "<Object><Property><Name>Category</Name><Value>70000</Value></Property></Object>";
    WithObjectNode(xml, [&](CXmlNode& node) { m_pAl->ReadXml(node); });
    EXPECT_EQ(m_pAl->m_nCategory, 0);
    EXPECT_EQ(MessageLines().size(), 1u);
}

TEST_F(AlarmTextTest, MultiLineTextKeepsItsLineBreaks) {
    m_pAl->m_strText = "first\r\nsecond";
    CPropCtrl grid;
    m_pAl->FillPropertyGrid(grid);
    EXPECT_TRUE(m_pAl->ReadBackEdits(grid, nullptr));
    EXPECT_EQ(m_pAl->m_strText, "first\r\nsecond");
    ClearMessages();
    // The grid gives back "\r\n" unchanged, while the configuration text has only "\n" between the
    // lines.
    EXPECT_NE(ObjectConfig(*m_pAl).find("  Text = \"first\nsecond\"\n"), std::string::npos);
    EXPECT_EQ(MessageLines().size(), 1u); // only the category's default
}

} // namespace
