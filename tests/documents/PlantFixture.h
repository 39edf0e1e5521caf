#pragma once
// A small plant of the project tests: two members, objects of two types and objects of the members'
// types bound to them, saved as a project file.

#include "FsmFixture.h"
#include "PrjFixture.h"
#include "model/dict/InputName.h"
#include "model/table/Table.h"

#include <filesystem>

namespace prjtest {

// The plant: its string resources, the lamp machine (states Init, Run and Stop on a sensor), the pump unit
// with a description and two commands, a digital input with a description and a link, a digital output, a
// machine object bound to the input and a unit object bound to the output.
inline std::unique_ptr<CPrjDoc> MakePlant(const std::string& dir) {
    std::filesystem::create_directories(dir);
    fsmtest::WriteBytes(dir + "/lamp.fsm", fsmtest::SampleMachine().Data());
    {
        // Every transition gets a condition, so that the machine builds.
        std::unique_ptr<CFsmDoc> lamp = fsmtest::MakeDoc();
        EXPECT_TRUE(lamp->OnOpenDocument(dir + "/lamp.fsm"));
        EXPECT_EQ(lamp->GetTableAt(2)->GetTransRow(1)->GetConditionField().SetText("go", 0), 0);
        EXPECT_EQ(lamp->GetTableAt(3)->GetTransRow(0)->GetConditionField().SetText("go", 0), 0);
        EXPECT_TRUE(lamp->OnSaveDocument(dir + "/lamp.fsm"));
    }
    std::ofstream(dir + "/StringRes.txt", std::ios::binary) << "IDS_HELLO\t\tHello\r\n";
    {
        CUnitDoc unit;
        unit.m_bAutoDelete = FALSE;
        EXPECT_TRUE(unit.OnNewDocument());
        unit.SetPrefix("PMP");
        const WORD cmd = unit.GetIdDict()->AddOwned(std::make_unique<CIdName>("Commands", TYPE_CMD, ""));
        unit.GetIdDict()->AddOwned(std::make_unique<CIdName>("Valve", TYPE_DO, "inlet"));
        unit.GetInputDict().AddOwned(std::make_unique<CInputName>("start", cmd, 1, TRUE, FALSE));
        unit.GetInputDict().AddOwned(std::make_unique<CInputName>("stop", cmd, 2, FALSE, FALSE));
        unit.SetName("A pump\r\nwith a valve");
        EXPECT_TRUE(unit.OnSaveDocument(dir + "/pump.unt"));
    }
    auto doc = MakeProject();
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_TRUE(doc->OnSaveDocument(dir + "/plant.prj"));
    doc->SetPathName(dir + "/plant.prj", FALSE);
    EXPECT_TRUE(doc->AddMemberFile(dir + "/lamp.fsm"));
    EXPECT_TRUE(doc->AddMemberFile(dir + "/pump.unt"));
    CGenericElement* key = AddObject(*doc, TYPE_DI, "Key");
    key->SetDescription("The key\r\nat the door");
    key->SetLink("http://example.org/key");
    CGenericElement* light = AddObject(*doc, TYPE_DO, "Light");
    CGenericElement* l1 = AddObject(*doc, TypeOf(*doc, "lamp")->GetTypeId(), "L1");
    Bind(l1, "Sensor", key);
    CGenericElement* p1 = AddObject(*doc, TypeOf(*doc, "pump")->GetTypeId(), "P1");
    Bind(p1, "Valve", light);
    doc->m_strDescription = "The plant\r\nof lamps";
    doc->m_strLink = "http://example.org/plant";
    doc->BuildSmsDiagram(TRUE);
    EXPECT_TRUE(doc->OnSaveDocument(dir + "/plant.prj"));
    return doc;
}

} // namespace prjtest
