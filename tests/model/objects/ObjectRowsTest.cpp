#include "model/ObjectFixture.h"

#include "model/services/PropCtrl.h"

#include <vector>

namespace {

constexpr UINT kChoiceId = 220;
constexpr UINT kNumberId = 222;
constexpr UINT kObjectId = 230;
constexpr UINT kValueId = 231;

class ObjectRowsTest : public ObjectFixture {
protected:
    void SetUp() override {
        ReplaceDict(5, std::make_unique<CNamedValuesDict>("Di", &g_DiEnums));
        m_di = AddObject(5, "Switch");
        m_xda = AddObject(10, "Area");
        m_owner = AddObject(17, "Events");
        m_grid.AddProp(kChoiceId, "Value", "", PROP_CHOICE);
    }
    CGenericElement* m_di = nullptr;
    CGenericElement* m_xda = nullptr;
    CGenericElement* m_owner = nullptr;
    CPropCtrl m_grid;
};

TEST_F(ObjectRowsTest, ValueRowFollowsTheTypeOfItsInput) {
    m_owner->SetupValueRow(m_grid, m_di->GetRef(), kChoiceId, kNumberId, 1);
    CPropInfo* row = m_grid.FindProp(kChoiceId);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->m_bDisabled);
    EXPECT_EQ(row->m_value, CPropValue(g_DiEnums.GetAt(1), 1));
    EXPECT_FALSE(row->m_choices.empty());

    m_owner->SetupValueRow(m_grid, m_xda->GetRef(), kChoiceId, kNumberId, 0xFFFF);
    EXPECT_EQ(m_grid.FindProp(kChoiceId), nullptr);
    row = m_grid.FindProp(kNumberId);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_nType, PROP_TEXT);
    EXPECT_EQ(row->m_value, CPropValue("", -1));
    EXPECT_TRUE(row->m_choices.empty());
    EXPECT_EQ(row->m_nTextLimit, 5);

    m_owner->SetupValueRow(m_grid, m_xda->GetRef(), kChoiceId, kNumberId, 42);
    EXPECT_EQ(row->m_value, CPropValue("42", 42));

    m_owner->SetupValueRow(m_grid, m_di->GetRef(), kChoiceId, kNumberId, 0);
    EXPECT_EQ(m_grid.FindProp(kChoiceId), row);
    EXPECT_EQ(row->m_nType, PROP_CHOICE);

    m_owner->SetupValueRow(m_grid, CObjRef(), kChoiceId, kNumberId, 0);
    EXPECT_TRUE(row->m_bDisabled);
    EXPECT_EQ(row->m_value, CPropValue("", -1));
}

TEST_F(ObjectRowsTest, ValueRowReadBack) {
    struct Case {
        const char* text;
        BOOL ok;
        WORD value;
    };
    const Case cases[] = {{"", 1, 0xFFFF}, {"17", 1, 17}, {"x", 0, 5}, {"70000", 0, 5}};
    m_owner->SetupValueRow(m_grid, m_xda->GetRef(), kChoiceId, kNumberId, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_ui->Clear();
        m_grid.FindProp(kNumberId)->m_value.text = c.text;
        WORD value = 5;
        EXPECT_EQ(m_owner->ReadValueRow(m_grid, kChoiceId, kNumberId, m_xda->GetRef(), &value), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(m_ui->Messages().empty(), c.ok != 0);
    }
    WORD value = 0;
    EXPECT_EQ(m_owner->ReadValueRow(m_grid, kChoiceId, kNumberId, CObjRef(), &value), 1);
    EXPECT_EQ(value, 0xFFFF);

    m_owner->SetupValueRow(m_grid, m_di->GetRef(), kChoiceId, kNumberId, 2);
    EXPECT_EQ(m_owner->ReadValueRow(m_grid, kChoiceId, kNumberId, m_di->GetRef(), &value), 1);
    EXPECT_EQ(value, 2);
}

TEST_F(ObjectRowsTest, ByValueOrObjectPair) {
    CPropInfo* object = m_owner->AddObjectRefRow(m_grid, kObjectId, "Object", m_xda->GetRef(), PROP_CHOICE);
    EXPECT_EQ(object->m_value, CPropValue("Area", static_cast<int>(m_xda->GetRef().GetValue())));
    m_grid.AddFloat(kValueId, "Value", 2.5F, PROP_TEXT);

    EnableByValuePair(m_grid, TRUE, kValueId, kObjectId);
    EXPECT_FALSE(m_grid.FindProp(kValueId)->m_bDisabled);
    EXPECT_TRUE(object->m_bDisabled);

    float value = 0;
    CObjRef ref = m_xda->GetRef();
    int failed = 0;
    EXPECT_EQ(m_owner->ReadByValueOrObject(m_grid, TRUE, kValueId, &value, kObjectId, &ref, &failed), 1);
    EXPECT_EQ(value, 2.5F);
    EXPECT_TRUE(ref.IsNull()); // although the object row shows a name

    EXPECT_EQ(m_owner->ReadByValueOrObject(m_grid, FALSE, kValueId, &value, kObjectId, &ref, &failed), 1);
    EXPECT_EQ(value, 0.0F);
    EXPECT_EQ(ref, m_xda->GetRef());

    m_grid.FindProp(kValueId)->m_value.text = "abc";
    EXPECT_EQ(m_owner->ReadByValueOrObject(m_grid, TRUE, kValueId, &value, kObjectId, &ref, &failed), 0);
    EXPECT_EQ(failed, static_cast<int>(kValueId));
}

TEST_F(ObjectRowsTest, RowsThatNameObjects) {
    CPropInfo* row = m_grid.FindProp(kChoiceId);
    SetRowToObject(row, m_di->GetRef());
    EXPECT_EQ(row->m_value, CPropValue("Switch", static_cast<int>(m_di->GetRef().GetValue())));
    SetRowToObject(row, CObjRef(5, 40));
    EXPECT_EQ(row->m_value, CPropValue("", -1));
    CPropInfo* missing = m_owner->AddObjectRefRow(m_grid, kObjectId, "Object", CObjRef(6, 3), PROP_CHOICE);
    EXPECT_EQ(missing->m_value.text, "");

    m_owner->AddTypeChoices(row, 5);
    m_owner->AddTypeChoices(row, 16); // no dictionary: nothing
    ASSERT_EQ(row->m_choices.size(), 1U);
    EXPECT_EQ(row->m_choices[0].text, "Switch");

    m_di->FillValueChoices(row);
    std::vector<std::string> names;
    for (const CPropValue& choice : row->m_choices)
        names.push_back(choice.text);
    std::vector<std::string> expected;
    for (const std::string& name : g_DiEnums.GetNames())
        if (!name.empty())
            expected.push_back(name);
    EXPECT_EQ(names, expected);
}

} // namespace
