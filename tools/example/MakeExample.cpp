// Makes the example plant in a directory, with the documents and the project the program uses:
// two machines (pump, valve), a unit (motor), a template (tank), the string resources and the
// project plant.prj with objects of thirteen types bound to the machines' object ids.
//
//   pendral-make-example DIR

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "documents/PrjDoc.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "model/dict/IdName.h"
#include "model/objects/AlElement.h"
#include "model/objects/CmdElement.h"
#include "model/objects/CntElement.h"
#include "model/objects/DatElement.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/NiElement.h"
#include "model/objects/NoElement.h"
#include "model/objects/ParElement.h"
#include "model/objects/StrElement.h"
#include "model/objects/TiElement.h"
#include "model/objects/UdcElement.h"
#include "model/objects/UnitElement.h"
#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/RecordingDC.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Id {
    const char* name;
    WORD type;
    const char* description;
};

bool Save(CPrefixDoc& doc, const std::string& path, const std::string& prefix) {
    CScopedHeadlessDocDialogs dialogs;
    dialogs->QueuePrefix(prefix);
    return doc.OnSaveDocument(path) != FALSE;
}

template <class Doc>
bool MakeMember(const std::string& path, const std::string& prefix, const std::vector<Id>& ids) {
    Doc doc;
    doc.m_bAutoDelete = FALSE;
    if (!doc.OnNewDocument())
        return false;
    for (const Id& id : ids)
        doc.GetIdDict()->AddOwned(std::make_unique<CIdName>(id.name, id.type, id.description));
    return Save(doc, path, prefix);
}

CGenericElement* Add(CPrjDoc& doc, WORD typeId, const std::string& name) {
    CGenericElement* element = nullptr;
    doc.AddObject(doc.GetPrjTypesDict()->GetDict(typeId), name, &element);
    if (element == nullptr)
        throw std::runtime_error("cannot add " + name);
    element->SetDescription("Example " + name);
    return element;
}

WORD TypeOf(CPrjDoc& doc, const std::string& name) {
    const WORD machine = doc.GetFsmTypesDict()->FindTypeId(name);
    return machine != 0xFFFF ? machine : doc.GetUnitTypesDict()->FindTypeId(name);
}

void Bind(CGenericElement* machine, const std::string& attribute, const CGenericElement* target) {
    auto* element = dynamic_cast<CFsmElement*>(machine);
    CFsmDict* dict = element->GetFsmDict();
    for (int p = 0; p < dict->GetAttribCount(); ++p) {
        const WORD index = dict->GetAttribIndex(static_cast<WORD>(p));
        if (dict->GetAttribAt(index)->m_strName == attribute) {
            element->SetValueAt(index, target->GetRef());
            return;
        }
    }
    throw std::runtime_error("no attribute " + attribute);
}

int Make(const std::string& dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    const std::string base = fs::absolute(dir).lexically_normal().string() + "/";

    if (!MakeMember<CFsmDoc>(base + "pump.fsm", "PMP",
                             {{"Start", TYPE_CMD_IN, ""},
                              {"Running", TYPE_DO, ""},
                              {"Level", TYPE_NI, ""},
                              {"Speed", TYPE_PAR, ""},
                              {"Overheat", TYPE_AL, ""},
                              {"OpenValve", TYPE_CMD_OUT, ""},
                              {"Valve", TYPE_VFSM, "valve"}}) ||
        !MakeMember<CFsmDoc>(base + "valve.fsm", "VLV",
                             {{"Open", TYPE_CMD_IN, ""},
                              {"Position", TYPE_NO, ""},
                              {"Delay", TYPE_TI, ""},
                              {"Limit", TYPE_DI, ""}}) ||
        !MakeMember<CUnitDoc>(base + "motor.unt", "MOT", {{"Limit", TYPE_DI, ""}, {"Torque", TYPE_DAT, ""}}))
        return 1;
    {
        CTemplateDoc tank;
        tank.m_bAutoDelete = FALSE;
        if (!tank.OnNewDocument() || !Save(tank, base + "tank.tml", "TNK"))
            return 1;
    }
    std::ofstream(base + "StringRes.txt", std::ios::binary) << "# Texts of the example plant\r\n"
                                                            << "IDS_OVERHEAT\t\tPump overheated\r\n"
                                                            << "IDS_LEVEL\t\tTank level\r\n";

    CPrjDoc doc;
    doc.m_bAutoDelete = FALSE;
    if (!doc.OnNewDocument())
        return 1;
    for (const char* member : {"pump.fsm", "valve.fsm", "motor.unt", "tank.tml"})
        if (!doc.AddMemberFile(base + member))
            return 1;
    doc.m_strDescription = "A pump that fills a tank through a valve.";

    auto* start = static_cast<CCmdElement*>(Add(doc, TYPE_CMD, "StartPump"));
    auto* open = static_cast<CCmdElement*>(Add(doc, TYPE_CMD, "OpenValve"));
    auto* pumpCmd = static_cast<CCmdElement*>(Add(doc, TYPE_CMD, "PumpCmd"));
    auto* valveCmd = static_cast<CCmdElement*>(Add(doc, TYPE_CMD, "ValveCmd"));
    for (CCmdElement* cmd : {start, open, pumpCmd, valveCmd})
        cmd->SetCmdType("Pulse");
    CGenericElement* running = Add(doc, TYPE_DO, "PumpOn");
    CGenericElement* limit = Add(doc, TYPE_DI, "ValveLimit");
    auto* level = static_cast<CNiElement*>(Add(doc, TYPE_NI, "TankLevel"));
    auto* position = static_cast<CNoElement*>(Add(doc, TYPE_NO, "ValvePos"));
    for (CNumericScaling* scaling : {&level->Scaling(), &position->Scaling()}) {
        scaling->m_strFormat = "%6.1f";
        scaling->m_strUnit = "m";
        scaling->m_strScaleMode = "Linear";
        scaling->m_fScaleFactor = 0.5f;
        scaling->m_fOffset = 2.0f;
    }
    level->SetThreshold(0.25f);
    auto* speed = static_cast<CParElement*>(Add(doc, TYPE_PAR, "PumpSpeed"));
    speed->m_strCategory = "Process";
    speed->m_strFormat = "%5.0f";
    speed->m_strUnit = "rpm";
    speed->m_fLimitLow = 100.0f;
    speed->m_fLimitHigh = 3000.0f;
    speed->m_fInitValue = 1500.0f;
    auto* torque = static_cast<CDatElement*>(Add(doc, TYPE_DAT, "MotorTorque"));
    torque->m_strFormat = "%6.1f";
    torque->m_strUnit = "Nm";
    position->SetOutData(torque->GetRef());
    auto* overheat = static_cast<CAlElement*>(Add(doc, TYPE_AL, "PumpHot"));
    overheat->m_strText = "Pump overheated at %PumpSpeed";
    overheat->m_nCategory = 2;
    auto* delay = static_cast<CTiElement*>(Add(doc, TYPE_TI, "OpenDelay"));
    delay->m_strClock = "100ms";
    delay->m_dwConst = 30;
    auto* strokes = static_cast<CCntElement*>(Add(doc, TYPE_CNT, "Strokes"));
    strokes->m_dwConst = 1000;
    auto* batches = static_cast<CUdcElement*>(Add(doc, TYPE_UDC, "Batches"));
    batches->m_strUnit = "pcs";
    for (CInputValue& pair : batches->m_pairs) {
        pair.m_input = limit->GetRef();
        pair.m_nValue = 1;
    }
    auto* label = static_cast<CStrElement*>(Add(doc, TYPE_STR, "Label"));
    label->m_input = level->GetRef();
    label->m_strRegularExpression = "[0-9]+";
    Add(doc, TYPE_TAB, "Curve");

    CGenericElement* pump = Add(doc, TypeOf(doc, "pump"), "Pump1");
    CGenericElement* valve = Add(doc, TypeOf(doc, "valve"), "Valve1");
    CGenericElement* motor = Add(doc, TypeOf(doc, "motor"), "Motor1");
    Bind(pump, "MyCmd", pumpCmd);
    Bind(valve, "MyCmd", valveCmd);
    static_cast<CUnitElement*>(motor)->m_strCommPort = "COM1";
    static_cast<CUnitElement*>(motor)->m_nPhysAddr = 3;
    Bind(pump, "Start", start);
    Bind(pump, "Running", running);
    Bind(pump, "Level", level);
    Bind(pump, "Speed", speed);
    Bind(pump, "Overheat", overheat);
    Bind(pump, "OpenValve", open);
    Bind(pump, "Valve", valve);
    Bind(valve, "Open", open);
    Bind(valve, "Position", position);
    Bind(valve, "Delay", delay);
    Bind(valve, "Limit", limit);
    Bind(motor, "Limit", limit);
    Bind(motor, "Torque", torque);

    doc.BuildSmsDiagram(TRUE);
    // The labels list what they carry, beside the boxes, as the diagram window shows them.
    CRecordingDC dc;
    doc.UpdateLabelTexts(&dc);
    doc.ArrangeLabels(FALSE);
    return doc.OnSaveDocument(base + "plant.prj") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pendral-make-example DIR\n";
        return 2;
    }
    CScopedHeadlessApp app;
    try {
        return Make(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "pendral-make-example: " << error.what() << "\n";
        return 1;
    }
}
