// Makes the example plant in a directory, with the documents and the project the program uses:
// two machines (pump, valve) with their input and output names, states, tables and diagrams, a
// unit (motor), a template (tank), the string resources and the project plant.prj with objects
// of thirteen types bound to the machines' object ids.
//
//   pendral-make-example DIR

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "documents/PrjDoc.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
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
#include "model/table/Input.h"
#include "model/table/State.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/tokens/TokenList.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/RecordingDC.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Makes the plant's files without a window by driving the program's own documents. Make first
// saves the members: MakeMember adds the object ids from a list of Id, and Fill enters a machine's
// names, states and table cells. A new project then takes the saved files as members, receives its
// objects, and has the machines' attributes bound to them. The order counts: names must be known
// before cells are parsed, and members before their types are looked up. Failures travel up as
// false or as an exception, which main turns into the exit status.
struct Id {
    const char* name;
    WORD type;
    const char* description;
};

// Saving takes the document's prefix from a dialog. Here the answer is queued beforehand, and the
// headless dialogs must stay in scope until the save has returned.
bool Save(CPrefixDoc& doc, const std::string& path, const std::string& prefix) {
    CScopedHeadlessDocDialogs dialogs;
    dialogs->QueuePrefix(prefix);
    return doc.OnSaveDocument(path) != FALSE;
}

// What a machine holds besides its object ids: the names of its input and output values, its
// states with their diagram positions (the first is the initial state the new document has), and
// the cells of the tables as the table window takes them.
struct Value {
    const char* name;
    const char* object; // empty: the own command object
    WORD value;
};
// Serves both kinds of table row. SetCell parses the two texts, and an empty one leaves its cell
// as it is.
struct Row {
    const char* left;  // condition
    const char* right; // input: action; transition: next state
};
// Both row lists may be empty, as in Init; the rows of the new table then stay untouched.
struct StateContent {
    const char* name;
    CPoint centre;
    const char* entry;
    std::vector<Row> inputs;
    std::vector<Row> transitions;
};
struct MachineContent {
    std::vector<Value> inputs;
    std::vector<Value> outputs;
    std::vector<StateContent> states;
};

// Finds the index that ties a value name to its object. An empty name gives 0 without a search.
// Find reports an unknown name as 0xFFFF, which is turned into an exception here so that it cannot
// be stored as an index.
WORD ObjectIndex(CIdDict& ids, const std::string& name) {
    if (name.empty())
        return 0;
    const WORD slot = ids.Find(name);
    if (slot != 0xFFFF)
        return slot;
    throw std::runtime_error("no object " + name);
}

// Parse returns 0 when it has taken the text. Anything else ends the run, with the text in the
// message, instead of leaving a table half filled.
void SetCell(CTokenList* list, const std::string& text) {
    if (!text.empty() && list->Parse(text, FALSE, FALSE) != 0)
        throw std::runtime_error("cannot take \"" + text + "\"");
}

// Two arrows between the same two states would lie on one line with their labels over each other:
// each bends to its own right.
void BendOppositeArrows(CFsmDoc& doc) {
    // How far the middle of an arrow is moved off the straight line, measured at a right angle to
    // it.
    constexpr int kBend = 40;
    for (CTable* table : doc.GetTables()) {
        auto* node = DynamicDowncast<CFsmGraphicObjectState>(table->GetGraphicObject());
        if (node == nullptr)
            continue;
        for (const auto& trans : node->GetOutgoing()) {
            CFsmGraphicObjectState* target = trans->GetTargetNode();
            // A transition back to its own state must be skipped, or it would find itself below
            // and count as its own opposite.
            if (target == nullptr || target == node)
                continue;
            bool opposite = false;
            for (const auto& back : target->GetOutgoing())
                opposite = opposite || back->GetTargetNode() == node;
            if (!opposite)
                continue;
            const CPoint from = trans->m_sourceCentre;
            const CPoint to = trans->m_targetCentre;
            const double dx = to.x - from.x;
            const double dy = to.y - from.y;
            // At least 1, so that two centres on the same point do not lead to a division by zero.
            const double length = std::max(1.0, std::hypot(dx, dy));
            // Adds a vector of length kBend, perpendicular to the arrow, to the midpoint. From
            // (235,95) to (490,95), dx is 255 and dy is 0, so the middle becomes (362,135). The
            // arrow back has dx -255 and gets (362,55), which leaves 80 units between the two.
            trans->m_middle = CPoint(static_cast<int>((from.x + to.x) / 2 - dy * kBend / length),
                                     static_cast<int>((from.y + to.y) / 2 + dx * kBend / length));
            trans->RecalcShape();
        }
    }
}

// Enters the content in the order in which it depends on itself: value names, then states, then
// cells. A cell may name a state further down the list, as Init does with Stopped, so all the
// states are made before the first cell is parsed. The object ids must already be in the document,
// because the values are tied to them by name.
void Fill(CFsmDoc& doc, const MachineContent& content) {
    CAllDict& dicts = doc.GetAllDict();
    CIdDict& ids = *doc.GetIdDict();
    for (const Value& v : content.inputs)
        dicts.GetInputDict().AddOwned(
            std::make_unique<CInputName>(v.name, ObjectIndex(ids, v.object), v.value, FALSE, FALSE));
    for (const Value& v : content.outputs)
        dicts.GetOutputDict().AddOwned(
            std::make_unique<COutName>(v.name, ObjectIndex(ids, v.object), v.value));
    // Starts at 1 because the document already holds the initial state. The first entry must carry
    // that state's name, or FindStateTable gives null below and the run ends.
    for (std::size_t i = 1; i < content.states.size(); ++i) {
        const StateContent& state = content.states[i];
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>(state.name, static_cast<short>(-1)));
        if (!doc.AddStateAt(state.name, state.centre.x, state.centre.y))
            throw std::runtime_error(std::string("cannot add state ") + state.name);
    }
    for (const StateContent& state : content.states) {
        CTable* table = doc.FindStateTable(state.name);
        if (table == nullptr)
            throw std::runtime_error(std::string("no table ") + state.name);
        // This places the initial state, which did not go through AddStateAt; for the others it
        // sets the same centre again.
        if (auto* node = DynamicDowncast<CFsmGraphicObjectState>(table->GetGraphicObject()))
            node->m_position = state.centre;
        SetCell(table->GetStateRow()->GetStateField().GetSubField(0).GetTokenList(), state.entry);
        for (std::size_t r = 0; r < state.inputs.size(); ++r) {
            // A table starts out with one row of each kind, so row 0 is filled in place and a row
            // is appended from the second one on.
            if (r > 0)
                table->AppendInputRow(std::make_unique<CInput>(&doc), nullptr);
            SetCell(table->GetInputRow(static_cast<int>(r))->GetConditionList(), state.inputs[r].left);
            SetCell(table->GetInputRow(static_cast<int>(r))->GetActionList(), state.inputs[r].right);
        }
        for (std::size_t r = 0; r < state.transitions.size(); ++r) {
            if (r > 0)
                table->AppendTransRow(std::make_unique<CTrans>(&doc), nullptr);
            SetCell(table->GetTransRow(static_cast<int>(r))->GetNextStateList(), state.transitions[r].right);
            SetCell(table->GetTransRow(static_cast<int>(r))->GetConditionList(), state.transitions[r].left);
        }
    }
    // The graphics are brought up to date after the cells are complete, and the bending comes last
    // because it walks the outgoing arrows and changes their shape.
    doc.UpdateStateGraphics(nullptr);
    BendOppositeArrows(doc);
}

// Makes one member document and saves it under path. The result is false if the document cannot be
// set up or saved; names or cells that are not taken throw instead.
template <class Doc>
bool MakeMember(const std::string& path, const std::string& prefix, const std::vector<Id>& ids,
                const MachineContent* machine = nullptr) {
    Doc doc;
    // The document lives on the stack, so it must not delete itself.
    doc.m_bAutoDelete = FALSE;
    if (!doc.OnNewDocument())
        return false;
    for (const Id& id : ids)
        doc.GetIdDict()->AddOwned(std::make_unique<CIdName>(id.name, id.type, id.description));
    // Decided at compile time, since Fill takes a CFsmDoc and the call would not compile for a
    // unit.
    if constexpr (std::is_same_v<Doc, CFsmDoc>) {
        if (machine != nullptr)
            Fill(doc, *machine);
    }
    return Save(doc, path, prefix);
}

// The pump runs on a start while the level is measured and stops on a stop, an unknown level or
// a trip; the valve is opened again whenever the level changes.
const MachineContent kPump = {
    {{"StartCmd", "Start", 1},
     {"LevelUndef", "Level", 1},
     {"LevelOk", "Level", 2},
     {"LevelChanged", "Level", 3},
     {"Stop", "", 1},
     {"Trip", "", 2},
     {"Reset", "", 3}},
    {{"RunOn", "Running", 1},
     {"RunOff", "Running", 0},
     {"ValveOpen", "OpenValve", 1},
     {"AlarmOn", "Overheat", 1}},
    {{"Init", CPoint(85, 205), "RunOff", {}, {{"always", "Stopped"}}},
     {"Stopped", CPoint(235, 95), "RunOff", {}, {{"StartCmd & LevelOk", "Running"}, {"Trip", "Fault"}}},
     {"Running",
      CPoint(490, 95),
      "RunOn ValveOpen",
      {{"LevelChanged", "ValveOpen"}},
      {{"Stop | LevelUndef", "Stopped"}, {"Trip", "Fault"}}},
     {"Fault", CPoint(385, 272), "RunOff AlarmOn", {{"Trip", "AlarmOn"}}, {{"Reset & LevelOk", "Stopped"}}}}};

// The valve opens on the command, waits for its limit switch or the delay, and closes on a close.
const MachineContent kValve = {
    {{"OpenCmd", "Open", 1},
     {"LimitOn", "Limit", 1},
     {"LimitOff", "Limit", 0},
     {"Elapsed", "Delay", 4},
     {"Close", "", 1}},
    {{"PosOpen", "Position", 2}, {"PosClosed", "Position", 1}, {"StartDelay", "Delay", 3}},
    {{"Init", CPoint(85, 205), "PosClosed", {}, {{"always", "Closed"}}},
     {"Closed", CPoint(235, 95), "PosClosed", {}, {{"OpenCmd & LimitOff", "Opening"}}},
     {"Opening",
      CPoint(490, 95),
      "StartDelay",
      {{"LimitOn", "PosOpen"}},
      {{"LimitOn | Elapsed", "Open"}, {"Close", "Closed"}}},
     {"Open", CPoint(385, 272), "PosOpen", {}, {{"Close | LimitOff", "Closed"}}}}};

// Adds an object to the project and returns it through the out pointer of AddObject; a pointer
// left null means the object was not added. Callers cast the result with static_cast, unchecked,
// so the type id and the class in the cast must agree.
CGenericElement* Add(CPrjDoc& doc, WORD typeId, const std::string& name) {
    CGenericElement* element = nullptr;
    doc.AddObject(doc.GetPrjTypesDict()->GetDict(typeId), name, &element);
    if (element == nullptr)
        throw std::runtime_error("cannot add " + name);
    element->SetDescription("Example " + name);
    return element;
}

// Searches the machines first and the units after them, so a machine wins if both have the name.
// 0xFFFF is the answer for a name that was not found.
WORD TypeOf(CPrjDoc& doc, const std::string& name) {
    const WORD machine = doc.GetFsmTypesDict()->FindTypeId(name);
    return machine != 0xFFFF ? machine : doc.GetUnitTypesDict()->FindTypeId(name);
}

// Points an attribute of a machine or unit at another object. The loop runs over positions, and
// GetAttribIndex turns a position into the index under which both the name and the value are kept;
// the position itself must not be passed to SetValueAt. The element must be a CFsmElement, and an
// unknown attribute name throws.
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
    // Made absolute at the start, so the paths built from it do not depend on the current
    // directory, which changes before the project is saved.
    const std::string base = fs::absolute(dir).lexically_normal().string() + "/";

    // The calls are joined with ||, so the first member that fails ends the run and the ones after
    // it are not made.
    if (!MakeMember<CFsmDoc>(base + "pump.fsm", "PMP",
                             {{"Start", TYPE_CMD_IN, ""},
                              {"Running", TYPE_DO, ""},
                              {"Level", TYPE_NI, ""},
                              {"Speed", TYPE_PAR, ""},
                              {"Overheat", TYPE_AL, ""},
                              {"OpenValve", TYPE_CMD_OUT, ""},
                              {"Valve", TYPE_VFSM, "valve"}},
                             &kPump) ||
        !MakeMember<CFsmDoc>(base + "valve.fsm", "VLV",
                             {{"Open", TYPE_CMD_IN, ""},
                              {"Position", TYPE_NO, ""},
                              {"Delay", TYPE_TI, ""},
                              {"Limit", TYPE_DI, ""}},
                             &kValve) ||
        !MakeMember<CUnitDoc>(base + "motor.unt", "MOT", {{"Limit", TYPE_DI, ""}, {"Torque", TYPE_DAT, ""}}))
        return 1;
    {
        // The template has no object ids to add, so it is set up here with a prefix alone.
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
    // The members must be on disk by now. Adding them also makes their types known to the project,
    // which TypeOf needs further down.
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
    // The level input and the position output get the same format, unit and scaling.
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
    // Set here and not with the other settings of position, because the reference needs the torque
    // object, which has just been added.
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

    // The types of the members have no constants like TYPE_CMD, so their ids are looked up by the
    // name of the member.
    CGenericElement* pump = Add(doc, TypeOf(doc, "pump"), "Pump1");
    CGenericElement* valve = Add(doc, TypeOf(doc, "valve"), "Valve1");
    CGenericElement* motor = Add(doc, TypeOf(doc, "motor"), "Motor1");
    // MyCmd is not in the id lists above: it is the own command object, which a machine has
    // without being given it.
    Bind(pump, "MyCmd", pumpCmd);
    Bind(valve, "MyCmd", valveCmd);
    static_cast<CUnitElement*>(motor)->m_strCommPort = "COM1";
    static_cast<CUnitElement*>(motor)->m_nPhysAddr = 3;
    Bind(pump, "Start", start);
    Bind(pump, "Running", running);
    Bind(pump, "Level", level);
    Bind(pump, "Speed", speed);
    Bind(pump, "Overheat", overheat);
    // The same command object is bound to Open of the valve below, which links the two machines:
    // what the pump sends as OpenValve is what the valve receives as Open. ValveLimit is shared in
    // the same way by the valve and the motor.
    Bind(pump, "OpenValve", open);
    Bind(pump, "Valve", valve);
    Bind(valve, "Open", open);
    Bind(valve, "Position", position);
    Bind(valve, "Delay", delay);
    Bind(valve, "Limit", limit);
    Bind(motor, "Limit", limit);
    Bind(motor, "Torque", torque);

    // Comes after the last Bind, so the diagram is built from the finished bindings.
    doc.BuildSmsDiagram(TRUE);
    // The labels list what they carry, beside the boxes, as the diagram window shows them.
    CRecordingDC dc;
    // The texts are set before the labels are arranged, as their place depends on what they hold.
    // There is no window to supply a device context, so a recording one is passed.
    doc.UpdateLabelTexts(&dc);
    doc.ArrangeLabels(FALSE);
    // No path of this machine goes into the file: the project and its members take the folder
    // the project is opened from.
    for (std::size_t i = 0; i < doc.GetMembers().GetCount(); ++i)
        doc.GetMembers().GetAt(i)->SetDir("");
    // Entering the folder lets the project be saved under its bare name, without a folder in
    // front. This has to follow the loop that empties the members' folders.
    fs::current_path(base);
    return doc.OnSaveDocument("plant.prj") ? 0 : 1;
}

} // namespace

// Ends with 0 when the plant is written, 1 when making it failed and 2 when the call has the wrong
// number of arguments.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pendral-make-example DIR\n";
        return 2;
    }
    // Declared outside the try block, so it is there before the first document and still there
    // when the documents in Make are destroyed, also after an exception.
    CScopedHeadlessApp app;
    try {
        return Make(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "pendral-make-example: " << error.what() << "\n";
        return 1;
    }
}
