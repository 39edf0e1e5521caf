// One table over the generic type and the seventeen I/O types: for an object with every property
// set, the archive record and its read-back, the XML properties and their read-back, the
// configuration lines, the grid rows and their read-back; for a new object, the check messages.

#include "ObjectTypesFixture.h"
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"

#include "model/objects/AlElement.h"
#include "model/objects/CmdElement.h"
#include "model/objects/CntElement.h"
#include "model/objects/DatElement.h"
#include "model/objects/DiElement.h"
#include "model/objects/DoElement.h"
#include "model/objects/EcntElement.h"
#include "model/objects/NiElement.h"
#include "model/objects/NoElement.h"
#include "model/objects/OfunElement.h"
#include "model/objects/ParElement.h"
#include "model/objects/StrElement.h"
#include "model/objects/SwipElement.h"
#include "model/objects/TabElement.h"
#include "model/objects/TiElement.h"
#include "model/objects/UdcElement.h"
#include "model/objects/XdaElement.h"
#include "model/services/PropCtrl.h"
#include "model/support/PrjFileVersion.h"

#include <functional>
#include <memory>

namespace {

// The fixture's objects, each alone in its slot (slot and name-order position agree).
const CObjRef kPa(11, 0), kPz(11, 1), kD1(15, 0), kN1(8, 0), kDI1(5, 0), kX1(10, 0), kU1(18, 0), kM1(1000, 0);

struct RowSpec {
    int id;
    std::string name;
    int type;
    std::string text;
    int choices;
};

struct Msg {
    UINT code; // 177, 178 or 185
    std::string key;
    int id;
};

struct TypeCase {
    const char* label;
    WORD typeId;
    const char* className;
    DWORD typeCode;
    UINT helpId;
    std::string head;
    std::function<void(CGenericElement&)> fill;
    std::function<void(ArchiveBytes&)> record; // after the element's own record
    std::vector<std::pair<std::string, std::string>> xml;
    std::string config;
    std::vector<RowSpec> rows; // after the base rows
    std::vector<Msg> newObjectMessages;
};

template <class T> std::function<void(CGenericElement&)> Fill(std::function<void(T&)> fn) {
    return [fn](CGenericElement& e) { fn(static_cast<T&>(e)); };
}

std::string MessageText(const Msg& m, const std::string& object) {
    const char* prefix = m.code == 177 ? "ERROR" : "WARNING";
    const char* tail = m.code == 178 ? "has default value" : "NOT SET";
    return std::string(prefix) + " Object " + object + ": Property \"" + m.key + "\" " + tail + " #" +
           std::to_string(m.id);
}

const std::vector<TypeCase>& Cases() {
    static const std::vector<TypeCase> cases = {
        {"Generic",
         0,
         "CGenericElement",
         0,
         0,
         "NOTYPE Name = \"Obj\"",
         [](CGenericElement&) {},
         [](ArchiveBytes&) {},
         {},
         "",
         {},
         {}},
        {"Di",
         5,
         "CDiElement",
         3,
         6015,
         "DI Name = \"Obj\"",
         Fill<CDiElement>([](auto& e) { e.SetInvert(TRUE); }),
         [](ArchiveBytes& b) { b.U32(1); },
         {{"Invert", "TRUE"}},
         "  Invert = 1\n",
         {{288, "Invert", 1, "True", 2}},
         {}},
        {"Do",
         6,
         "CDoElement",
         4,
         6016,
         "DO Name = \"Obj\"",
         Fill<CDoElement>([](auto& e) { e.SetInvert(TRUE); }),
         [](ArchiveBytes& b) { b.U32(1); },
         {{"Invert", "TRUE"}},
         "  Invert = 1\n",
         {{288, "Invert", 1, "True", 2}},
         {}},
        {"Cmd",
         2,
         "CCmdElement",
         9,
         139,
         "CMD Name = \"Obj\"",
         Fill<CCmdElement>([](auto& e) { e.SetCmdType("Start"); }),
         [](ArchiveBytes& b) { b.Str("Start"); },
         {{"Type", "Start"}},
         "  Type = \"Start\"\n",
         {{199, "Type", 4, "Start", 0}},
         {{177, "Type", 199}}},
        {"No",
         7,
         "CNoElement",
         6,
         134,
         "NO Name = \"Obj\"",
         Fill<CNoElement>([](auto& e) {
             e.Scaling() = {"float", "<none>", "Lin", 2.5f, 0.1f};
             e.SetOutData(kPz);
         }),
         [](ArchiveBytes& b) {
             b.Str("float")
                 .Str("<none>")
                 .Str("Lin")
                 .U32(FloatBits(2.5f))
                 .U32(FloatBits(0.1f))
                 .U32(kPz.GetValue());
         },
         {{"Format", "float"},
          {"Unit", " "},
          {"ScaleMode", "Lin"},
          {"ScaleFactor", "2.5"},
          {"Offset", "0.1"},
          {"OutData", "Pz"}},
         "  Format = \"float\"\n  Unit = \" \"\n  ScaleMode = \"Lin\"\n  ScaleFactor = 2.5\n  Offset = 0.1\n"
         "  OutData = \"Pz\"\n",
         {{181, "Format", 1, "float", 33},
          {182, "Unit", 2, "<none>", 9},
          {183, "Scale Mode", 1, "Lin", 3},
          {184, "Scale Factor", 4, "2.5", 0},
          {185, "Offset", 4, "0.1", 0},
          {186, "Out Data", 1, "Pz", 5}},
         {{177, "Format", 181},
          {177, "Unit", 182},
          {177, "ScaleMode", 183},
          {178, "ScaleFactor", 184},
          {178, "Offset", 185},
          {177, "OutData", 186}}},
        {"Ni",
         8,
         "CNiElement",
         7,
         135,
         "NI Name = \"Obj\"",
         Fill<CNiElement>([](auto& e) {
             e.Scaling() = {"short", "V", "Exp", 2.0f, 0.5f};
             e.SetThreshold(1.25f);
         }),
         [](ArchiveBytes& b) {
             b.Str("short")
                 .Str("V")
                 .Str("Exp")
                 .U32(FloatBits(2.0f))
                 .U32(FloatBits(0.5f))
                 .U32(FloatBits(1.25f));
         },
         {{"Format", "short"},
          {"Unit", "V"},
          {"ScaleMode", "Exp"},
          {"ScaleFactor", "2"},
          {"Offset", "0.5"},
          {"Threshold", "1.25"}},
         "  Format = \"int\"\n  Unit = \"V\"\n  ScaleMode = \"Exp\"\n  ScaleFactor = 2\n  Offset = 0.5\n"
         "  Threshold = 1.25\n",
         {{187, "Format", 1, "short", 33},
          {188, "Unit", 2, "V", 9},
          {189, "Scale Mode", 1, "Exp", 3},
          {190, "Scale Factor", 4, "2", 0},
          {191, "Offset", 4, "0.5", 0},
          {192, "Threshold", 4, "1.25", 0}},
         {{177, "Format", 187},
          {177, "Unit", 188},
          {177, "ScaleMode", 189},
          {178, "ScaleFactor", 190},
          {178, "Offset", 191},
          {178, "Threshold", 192}}},
        {"Par",
         11,
         "CParElement",
         5,
         102,
         "PAR Name = \"Obj\"",
         Fill<CParElement>([](auto& e) {
             e.m_strCategory = "EP";
             e.m_strFormat = "long";
             e.m_strUnit = "mA";
             e.m_fLimitLow = -1.0f;
             e.m_fLimitHigh = 100.0f;
             e.m_fInitValue = 5.0f;
         }),
         [](ArchiveBytes& b) {
             b.Str("EP")
                 .Str("long")
                 .Str("mA")
                 .U32(FloatBits(-1.0f))
                 .U32(FloatBits(100.0f))
                 .U32(FloatBits(5.0f));
         },
         {{"Category", "EP"},
          {"Format", "long"},
          {"Unit", "mA"},
          {"LimitLow", "-1"},
          {"LimitHigh", "100"},
          {"InitValue", "5"}},
         "  Cat = \"EP\"\n  Format = \"long\"\n  Unit = \"mA\"\n  LimitLow = -1\n  LimitHigh = 100\n"
         "  InitValue = 5\n",
         {{107, "Category", 2, "EP", 5},
          {112, "Format", 1, "long", 32},
          {108, "Unit", 2, "mA", 9},
          {109, "Low Limit Value", 4, "-1", 0},
          {110, "High Limit Value", 4, "100", 0},
          {111, "Initial Value", 4, "5", 0}},
         {{177, "Cat", 107},
          {177, "Format", 112},
          {177, "Unit", 108},
          {178, "LimitLow", 109},
          {178, "LimitHigh", 110},
          {178, "InitValue", 111}}},
        {"Dat",
         15,
         "CDatElement",
         12,
         137,
         "DAT Name = \"Obj\"",
         Fill<CDatElement>([](auto& e) {
             e.m_strFormat = "ushort";
             e.m_strUnit = "sec";
         }),
         [](ArchiveBytes& b) { b.Str("ushort").Str("sec"); },
         {{"Format", "ushort"}, {"Unit", "sec"}},
         "  Format = \"uint\"\n  Unit = \"sec\"\n",
         {{197, "Format", 1, "ushort", 34}, {196, "Unit", 2, "sec", 9}},
         {{177, "Format", 197}, {177, "Unit", 196}}},
        {"Ofun",
         12,
         "COfunElement",
         11,
         140,
         "OFUN Name = \"Obj\"",
         Fill<COfunElement>([](auto& e) {
             e.m_strFunctionName = "Run";
             e.m_unitName = kM1;
         }),
         [](ArchiveBytes& b) { b.Str("Run").U32(kM1.GetValue()); },
         {{"FunctionName", "Run"}, {"UnitName", "M1"}},
         "  FuncName = \"Run\"\n  UnitName = \"M1\"\n",
         {{200, "Function Name", 4, "Run", 0}, {201, "Unit Name", 1, "M1", 1}},
         {{177, "FuncName", 200}, {177, "UnitName", 201}}},
        {"Xda",
         10,
         "CXdaElement",
         10,
         138,
         "XDA Name = \"Obj\"",
         Fill<CXdaElement>([](auto& e) { e.m_nSize = 64; }),
         [](ArchiveBytes& b) { b.U16(64); },
         {{"Size", "64"}},
         "  Size = 64\n",
         {{198, "Size", 4, "64", 0}},
         {{178, "Size", 198}}},
        {"Cnt",
         14,
         "CCntElement",
         1,
         151,
         "CNT Name = \"Obj\"",
         Fill<CCntElement>([](auto& e) {
             e.m_bByValue = FALSE;
             e.m_dwConst = kPz.GetValue();
         }),
         [](ArchiveBytes& b) { b.U16(0).U16(1).U16(11); },
         {{"Const", "Pz"}},
         "  Const = \"Pz\"\n",
         {{-1, "Const", 16, "", 0},
          {173, "By Value", 1, "False", 2},
          {174, "Object Name", 1, "Pz", 4},
          {175, "Const Value", 4, "0", 0}},
         {{178, "Const", 175}}},
        {"Ti",
         3,
         "CTiElement",
         1,
         129,
         "TI Name = \"Obj\"",
         Fill<CTiElement>([](auto& e) {
             e.m_dwConst = 300;
             e.m_strClock = "sec";
         }),
         [](ArchiveBytes& b) { b.U16(1).U16(300).U16(0).Str("sec"); },
         {{"Const", "300"}, {"Clock", "sec"}},
         "  Const = 300\n  Clock = \"sec\"\n",
         {{-1, "Const", 16, "", 0},
          {173, "By Value", 1, "True", 2},
          {174, "Object Name", 1, "", 4},
          {175, "Const Value", 4, "300", 0},
          {107, "Clock", 1, "sec", 3}},
         {{178, "Const", 175}, {177, "Clock", 107}}},
        {"Ecnt",
         17,
         "CEcntElement",
         1,
         152,
         "ECNT Name = \"Obj\"",
         Fill<CEcntElement>([](auto& e) {
             e.m_dwConst = 7;
             e.m_up = {kDI1, 1};
         }),
         [](ArchiveBytes& b) { b.U16(1).U16(7).U16(0).U32(kDI1.GetValue()).U16(1); },
         {{"Const", "7"}, {"Input", "DI1"}, {"UpValue", "1"}},
         "  Const = 7\n  Input = \"DI1\"\n  UpValue = 1\n",
         {{-1, "Const", 16, "", 0},
          {173, "By Value", 1, "True", 2},
          {174, "Object Name", 1, "", 4},
          {175, "Const Value", 4, "7", 0},
          {214, "Input", 1, "DI1", 9},
          {213, "Up Value", 1, "HIGH", 3}},
         {{178, "Const", 175}, {177, "UpInput", 214}, {177, "UpValue", 214}}},
        {"Udc",
         18,
         "CUdcElement",
         13,
         141,
         "UDC Name = \"Obj\"",
         Fill<CUdcElement>([](auto& e) {
             e.m_strUnit = "h";
             e.m_pairs[0] = {kDI1, 1};
             e.m_pairs[1] = {kX1, 3};
         }),
         [](ArchiveBytes& b) {
             b.Str("h")
                 .U32(kDI1.GetValue())
                 .U32(kX1.GetValue())
                 .U32(CObjRef::kNull)
                 .U16(1)
                 .U16(3)
                 .U16(0xFFFF);
         },
         {{"Unit", "h"}, {"UpInput", "DI1"}, {"UpValue", "1"}, {"DownInput", "X1"}, {"DownValue", "3"}},
         "  Unit = \"h\"\n  UpInput = \"DI1\"\n  UpValue = 1\n  DownInput = \"X1\"\n  DownValue = 3\n",
         {{271, "Unit", 2, "h", 9},
          {202, "Up Input", 1, "DI1", 9},
          {205, "Up Value", 1, "HIGH", 3},
          {203, "Down Input", 1, "X1", 9},
          {224, "Down Value", 4, "3", 0},
          {204, "Clear Input", 1, "", 9},
          {207, "Clear Value", 1, "", 0}},
         {{185, "Unit", 271}, {185, "UpInput", 202}, {185, "DownInput", 203}, {185, "ClearInput", 204}}},
        {"Swip",
         9,
         "CSwipElement",
         8,
         136,
         "SWIP Name = \"Obj\"",
         Fill<CSwipElement>([](auto& e) {
             e.m_input = kN1;
             e.m_low.m_fValue = 1.5f;
             e.m_high = {FALSE, kPa.GetSlot(), 0.0f};
         }),
         [](ArchiveBytes& b) { b.U16(1).U32(FloatBits(1.5f)).U16(0).U16(0).U32(kN1.GetValue()); },
         {{"Input", "N1"}, {"LimitLow", "1.5"}, {"LimitHigh", "Pa"}},
         "  Input = \"N1\"\n  LimitLow = 1.5\n  LimitHigh = \"Pa\"\n",
         {{192, "Input", 1, "N1", 5},
          {-1, "Limit Low", 16, "", 0},
          {195, "By Value", 1, "True", 2},
          {193, "Object Name", 1, "", 2},
          {194, "Const Value", 4, "1.5", 0},
          {-2, "Limit High", 16, "", 0},
          {176, "By value", 1, "False", 2},
          {177, "Object Name", 1, "Pa", 2},
          {178, "Const Value", 4, "0", 0}},
         {{177, "Input", 192}, {178, "LimitLow", 194}, {178, "LimitHigh", 178}}},
        {"Al",
         4,
         "CAlElement",
         2,
         130,
         "AL Name = \"Obj\"",
         Fill<CAlElement>([](auto& e) {
             e.m_nCategory = 3;
             e.m_strText = "Level %D1 high";
         }),
         [](ArchiveBytes& b) { b.Str("Level %D1 high").U16(3); },
         {{"Category", "3"}, {"Text", "Level %D1 high"}},
         "  Cat = 3\n  Text = \"Level %D1 high\"\n",
         {{107, "Category", 4, "3", 0}, {108, "Text", 32, "Level %D1 high", 0}},
         {{178, "Cat", 107}}},
        {"Str",
         13,
         "CStrElement",
         17,
         6012,
         "STR Name = \"Obj\"",
         Fill<CStrElement>([](auto& e) {
             e.m_input = kD1;
             e.m_bByValue = FALSE;
             e.m_expression = kPz;
             e.m_substrings = {kN1, kPa};
         }),
         [](ArchiveBytes& b) {
             b.U32(kD1.GetValue()).U16(0).U32(kPz.GetValue()).U32(2).U32(kN1.GetValue()).U32(kPa.GetValue());
         },
         {{"Input", "D1"}, {"RegularExpression", "Pz"}, {"Substring", "N1"}, {"Substring", "Pa"}},
         "  Input = \"D1\"\n  RegularExpression = \"Pz\"\n  Substring1 = \"N1\"\n  Substring2 = \"Pa\"\n",
         {{7028, "Input", 1, "D1", 3},
          {-1, "Regular Expression", 16, "", 0},
          {7027, "By Value", 1, "False", 2},
          {7025, "Object Name", 1, "Pz", 3},
          {7026, "Expression", 4, "", 0},
          {-1, "List of substrings", 8, "", 4}},
         {{177, "Input", 7028}, {178, "RegularExpression", 7026}}},
        {"Tab",
         19,
         "CTabElement",
         14,
         142,
         "TAB Name = \"Obj\"",
         Fill<CTabElement>([](auto& e) {
             e.m_rows = {kPz, CObjRef(), kD1};
         }),
         [](ArchiveBytes& b) { b.U16(3).U32(kPz.GetValue()).U32(CObjRef::kNull).U32(kD1.GetValue()); },
         {{"Input", "Pz"}, {"Input", ""}, {"Input", "D1"}},
         "  Tab[0] = \"Pz\"\n  Tab[1] = \"\"\n  Tab[2] = \"D1\"\n",
         {{-1, "Table Rows", 8, "", 5}},
         {}},
    };
    return cases;
}

void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.label;
}

// The objects the filled objects of the table refer to.
class ObjectTypesProject : public ObjectTypesFixture {
protected:
    void AddReferencedObjects() {
        Add(11, "Pa");
        Add<CParElement>(11, "Pz")->m_strFormat = "float";
        Add(15, "D1");
        Add(8, "N1");
        Add(5, "DI1");
        Add(10, "X1");
        Add(18, "U1");
        Add(1000, "M1");
        m_project.AddValueObjectName("D1");
    }
};

class ObjectTypesTable : public ObjectTypesProject, public ::testing::WithParamInterface<TypeCase> {
protected:
    ObjectTypesTable() {
        AddReferencedObjects();
        m_pObject = Add(GetParam().typeId, "Obj");
        m_pObject->SetDescription("Desc");
        m_pObject->SetLink("Lnk");
        GetParam().fill(*m_pObject);
    }

    // A new object of the type, not in any dictionary, with the name and description only.
    std::unique_ptr<CGenericElement> Fresh() const {
        std::unique_ptr<CGenericElement> fresh(m_table.GetDict(GetParam().typeId)->CreateElement("Obj"));
        return fresh;
    }

    CGenericElement* m_pObject = nullptr;
};

TEST_P(ObjectTypesTable, ClassAndTypeCode) {
    EXPECT_STREQ(m_pObject->GetRuntimeClass()->m_lpszClassName, GetParam().className);
    EXPECT_EQ(m_pObject->GetTypeCode(), GetParam().typeCode);
    EXPECT_EQ(m_pObject->Edit(), 1);
}

TEST_P(ObjectTypesTable, ArchiveRecordAndReadBack) {
    ArchiveBytes expected;
    expected.NewClass(GetParam().className).Str("Obj").Str("Desc").Str("Lnk");
    GetParam().record(expected);
    const auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(m_pObject); });
    EXPECT_EQ(bytes, expected.Bytes());

    std::unique_ptr<CObject> loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded = ar.ReadOwnedObject(RUNTIME_CLASS(CGenericElement)); });
    auto* pLoaded = DynamicDowncast<CGenericElement>(loaded.get());
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_TRUE(pLoaded->IsSame(*m_pObject));
    EXPECT_EQ(pLoaded->GetDescription(), "Desc");
}

TEST_P(ObjectTypesTable, XmlPropertiesAndReadBack) {
    const std::string xml = XmlText(*m_pObject);
    // The generic element writes no Object element of its own.
    if (GetParam().typeId == 0) {
        EXPECT_EQ(xml, "");
        return;
    }
    EXPECT_EQ(XmlProperties(xml), GetParam().xml) << xml;
    auto fresh = Fresh();
    WithObjectNode(xml, [&](CXmlNode& node) {
        fresh->ReadXmlDescription(node);
        EXPECT_EQ(fresh->ReadXml(node), 1);
    });
    EXPECT_TRUE(fresh->IsSame(*m_pObject)) << xml;
    EXPECT_EQ(fresh->GetLink(), "Lnk");
}

TEST_P(ObjectTypesTable, ConfigurationLines) {
    const std::string all = ConfigText([&](CTextOutput& out) { m_pObject->WriteConfig(out); });
    EXPECT_EQ(all.substr(0, all.find("\r\n")), GetParam().head);
    EXPECT_EQ(ObjectConfig(*m_pObject), GetParam().config);
}

TEST_P(ObjectTypesTable, NewObjectChecks) {
    auto* pNew = Add(GetParam().typeId, "New");
    ClearMessages();
    ObjectConfig(*pNew);
    std::vector<std::string> expected;
    for (const Msg& m : GetParam().newObjectMessages)
        expected.push_back(MessageText(m, "New"));
    EXPECT_EQ(MessageLines(), expected);
}

TEST_P(ObjectTypesTable, GridRowsAndReadBack) {
    CPropCtrl grid;
    m_pObject->FillPropertyGrid(grid);
    if (GetParam().helpId != 0) {
        EXPECT_EQ(grid.GetHelpContext(), GetParam().helpId + 0x20000);
    }
    const auto& rows = grid.Rows();
    ASSERT_EQ(rows.size(), 5 + GetParam().rows.size());
    for (std::size_t i = 0; i < GetParam().rows.size(); ++i) {
        const RowSpec& want = GetParam().rows[i];
        const CPropInfo& row = *rows[5 + i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(static_cast<int>(row.m_nId), want.id);
        EXPECT_EQ(row.m_strName, want.name);
        EXPECT_EQ(row.m_nType, want.type);
        EXPECT_EQ(row.m_value.text, want.text);
        EXPECT_EQ(static_cast<int>(row.m_choices.size()), want.choices);
    }

    // Every property comes back from its row into an object reset to its defaults.
    auto snapshot = Fresh();
    snapshot->CopyProperties(*m_pObject);
    m_pObject->CopyProperties(*Fresh());
    m_pObject->SetDescription("");
    if (GetParam().typeId != 0) {
        ASSERT_FALSE(m_pObject->IsSame(*snapshot));
    }
    int failed = 0;
    EXPECT_TRUE(m_pObject->ReadBackEdits(grid, &failed)) << failed;
    EXPECT_TRUE(m_pObject->IsSame(*snapshot));
    EXPECT_EQ(m_pObject->GetDescription(), "Desc");
    EXPECT_TRUE(m_ui->Messages().empty());
}

// Every dictionary and object is created again by its class name when the project's table is read.
TEST_F(ObjectTypesProject, EveryTypeComesBackFromTheTypeTableRecord) {
    AddReferencedObjects();
    std::vector<CGenericElement*> objects;
    for (const TypeCase& c : Cases()) {
        auto* pObject = Add(c.typeId, std::string("Z") + c.label); // after the referenced ones
        c.fill(*pObject);
        objects.push_back(pObject);
    }
    const auto bytes = StoreBytes([&](CArchive& ar) { m_table.Serialize(ar); });
    CPrjTypesDict loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    for (const CGenericElement* pObject : objects) {
        SCOPED_TRACE(pObject->GetName());
        const WORD typeId = pObject->GetOwnerDict()->GetTypeId();
        const CGenericDict* pDict = loaded.GetDict(typeId);
        ASSERT_NE(pDict, nullptr);
        EXPECT_EQ(pDict->GetRuntimeClass(), m_table.GetDict(typeId)->GetRuntimeClass());
        const CGenericElement* pBack = pDict->GetElement(pDict->Find(pObject->GetName()));
        ASSERT_NE(pBack, nullptr);
        EXPECT_TRUE(pBack->IsSame(*pObject));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, ObjectTypesTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
