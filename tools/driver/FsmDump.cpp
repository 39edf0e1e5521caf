// The members `dump` writes for a machine file: the dictionaries, the tables with their cell texts,
// and the diagram part.

#include "DocDump.h"
#include "JsonWriter.h"

#include "documents/FsmDoc.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Input.h"
#include "model/table/State.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"

namespace driver {
namespace {

std::string Text(const CField& field) {
    std::string text;
    field.GetText(text, 0);
    return text;
}

void DumpDictionaries(CFsmDoc& doc, JsonWriter& json) {
    json.Key("dictionaries").BeginObject();
    const CIdDict& ids = *doc.GetIdDict();
    json.Key("objects").BeginArray();
    for (WORD p = 0; p < ids.GetCount(); ++p) {
        const auto* id = dynamic_cast<const CIdName*>(ids.GetAtSorted(p));
        json.BeginObject().Key("slot").Int(ids.GetSlotAt(p)).Key("name").String(*ids.GetNameAtSorted(p));
        if (id != nullptr)
            json.Key("type").Int(id->GetType()).Key("description").String(id->GetDescription());
        json.EndObject();
    }
    json.EndArray();

    const CStateDict& states = doc.GetAllDict().GetStateDict();
    json.Key("states").BeginObject().Key("fixedCount").Int(states.GetFixedCount()).Key("items").BeginArray();
    for (WORD p = 0; p < states.GetCount(); ++p) {
        const auto* state = dynamic_cast<const CStateName*>(states.GetAtSorted(p));
        json.BeginObject()
            .Key("slot")
            .Int(states.GetSlotAt(p))
            .Key("name")
            .String(*states.GetNameAtSorted(p));
        if (state != nullptr)
            json.Key("templateValue").Int(state->GetValue());
        json.EndObject();
    }
    json.EndArray().EndObject();

    const CInputDict& inputs = doc.GetAllDict().GetInputDict();
    json.Key("inputs")
        .BeginObject()
        .Key("templateCommands")
        .Int(inputs.GetTmplCmdCount())
        .Key("items")
        .BeginArray();
    for (WORD p = 0; p < inputs.GetCount(); ++p) {
        const auto* input = dynamic_cast<const CInputName*>(inputs.GetAtSorted(p));
        json.BeginObject()
            .Key("slot")
            .Int(inputs.GetSlotAt(p))
            .Key("name")
            .String(*inputs.GetNameAtSorted(p));
        if (input != nullptr)
            json.Key("object")
                .Int(input->GetIdSlot())
                .Key("value")
                .Int(input->GetValue())
                .Key("init")
                .Bool(input->GetInit() != FALSE)
                .Key("negated")
                .Bool(input->GetNegated() != FALSE);
        json.EndObject();
    }
    json.EndArray().EndObject();

    const CIODict& outputs = doc.GetAllDict().GetOutputDict();
    json.Key("outputs").BeginArray();
    for (WORD p = 0; p < outputs.GetCount(); ++p) {
        const auto* output = dynamic_cast<const COutName*>(outputs.GetAtSorted(p));
        json.BeginObject()
            .Key("slot")
            .Int(outputs.GetSlotAt(p))
            .Key("name")
            .String(*outputs.GetNameAtSorted(p));
        if (output != nullptr)
            json.Key("object").Int(output->GetIdSlot()).Key("value").Int(output->GetValue());
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void DumpInputs(const CTable& table, JsonWriter& json) {
    json.Key("inputs").BeginArray();
    for (int i = 0; i < table.GetInputRowCount(); ++i) {
        const CInput* row = table.GetInputRow(i);
        json.BeginObject()
            .Key("condition")
            .String(Text(row->GetConditionField()))
            .Key("action")
            .String(Text(row->GetActionField()))
            .EndObject();
    }
    json.EndArray();
}

void DumpTables(CFsmDoc& doc, JsonWriter& json) {
    json.Key("tables").BeginArray();
    for (int t = 0; t < doc.GetTableCount(); ++t) {
        const CTable& table = *doc.GetTableAt(t);
        json.BeginObject();
        if (t == 0) {
            json.Key("kind").String("always").Key("comment").String(table.GetComment()->GetText());
            DumpInputs(table, json);
            json.EndObject();
            continue;
        }
        std::string name;
        table.GetStateName(name);
        json.Key("kind").String("state").Key("name").String(name).Key("initial").Bool(table.IsInitial() !=
                                                                                      FALSE);
        json.Key("comment").String(table.GetComment()->GetText());
        if (const CState* state = table.GetStateRow()) {
            json.Key("entry").String(Text(state->GetStateField().GetEntry()));
            json.Key("clear").String(Text(state->GetStateField().GetClear()));
            json.Key("exit").String(Text(state->GetStateField().GetExit()));
        }
        DumpInputs(table, json);
        json.Key("transitions").BeginArray();
        for (int i = 0; i < table.GetTransRowCount(); ++i) {
            const CTrans* row = table.GetTransRow(i);
            json.BeginObject()
                .Key("next")
                .String(Text(row->GetNextStateField()))
                .Key("condition")
                .String(Text(row->GetConditionField()))
                .EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

void DumpTransition(CFsmDoc& doc, const CFsmGraphicObjectTrans& trans, JsonWriter& json) {
    const int row = trans.m_sourceTable != nullptr && trans.m_row != nullptr
                        ? trans.m_sourceTable->GetTransRowIndex(trans.m_row)
                        : -1;
    json.BeginObject();
    json.Key("target").Int(doc.GetTableIndex(trans.m_targetTable));
    json.Key("label").String(trans.m_label);
    json.Key("row").Int(row);
    json.Key("shape").Int(trans.m_shape);
    json.Key("selfLoop").Bool(trans.m_selfLoop != FALSE);
    json.Key("start");
    Point(json, trans.m_start);
    json.Key("end");
    Point(json, trans.m_end);
    json.Key("middle");
    Point(json, trans.m_middle);
    json.Key("arrow").BeginArray();
    Point(json, trans.m_arrow1);
    Point(json, trans.m_arrow2);
    json.EndArray();
    json.Key("extraPoints").BeginArray();
    for (const CPoint& p : trans.m_extraPoints)
        Point(json, p);
    json.EndArray();
    json.EndObject();
}

void DumpDiagram(CFsmDoc& doc, JsonWriter& json) {
    json.Key("diagram").BeginObject();
    json.Key("generated").Bool(doc.IsDiagramGenerated() != FALSE);
    if (const auto* box = DynamicDowncast<CFsmGraphicObjectAlways>(doc.GetTableAt(0)->GetGraphicObject())) {
        json.Key("always").BeginObject().Key("text").String(box->m_text).Key("kindTag").Int(box->m_kindTag);
        json.Key("box");
        Rect(json, box->m_box);
        json.EndObject();
    }
    json.Key("states").BeginArray();
    for (int t = 1; t < doc.GetTableCount(); ++t) {
        const auto* node = DynamicDowncast<CFsmGraphicObjectState>(doc.GetTableAt(t)->GetGraphicObject());
        if (node == nullptr)
            continue;
        json.BeginObject()
            .Key("table")
            .Int(t)
            .Key("name")
            .String(node->m_name)
            .Key("kindTag")
            .Int(node->m_kindTag);
        json.Key("centre");
        Point(json, node->m_position);
        json.Key("radius").Int(node->m_radius);
        json.Key("entry").String(node->m_entryText).Key("input").String(node->m_inputText);
        json.Key("exit").String(node->m_exitText);
        json.Key("outgoing").BeginArray();
        for (const auto& trans : node->GetOutgoing())
            DumpTransition(doc, *trans, json);
        json.EndArray();
        json.Key("incoming").BeginArray();
        for (const CFsmGraphicObjectTrans* trans : node->GetIncoming())
            json.BeginObject()
                .Key("source")
                .Int(doc.GetTableIndex(trans->m_sourceTable))
                .Key("label")
                .String(trans->m_label)
                .EndObject();
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();

    const CFsmViewSettings& v = doc.ViewSettings();
    json.Key("view").BeginObject();
    json.Key("viewportExtent");
    Size(json, v.viewportExtent);
    json.Key("windowExtent");
    Size(json, v.windowExtent);
    json.Key("viewportOrigin");
    Point(json, v.viewportOrigin);
    json.Key("zoomMode").Int(v.zoomMode);
    json.Key("altViewportExtent");
    Size(json, v.altViewportExtent);
    json.Key("vScroll").BeginArray().Int(v.vScrollMin).Int(v.vScrollMax).Int(v.vScrollPos).EndArray();
    json.Key("hScroll").BeginArray().Int(v.hScrollMin).Int(v.hScrollMax).Int(v.hScrollPos).EndArray();
    json.Key("diagramWindowRect");
    Rect(json, v.diagramWindowRect);
    json.Key("print")
        .BeginObject()
        .Key("pageLines")
        .Int(v.printPageLines)
        .Key("printerZoom")
        .Int(v.printerZoom)
        .Key("onePage")
        .Int(v.printOnePage)
        .Key("cutLines")
        .Int(v.printCutLines)
        .Key("alwaysComment")
        .Int(v.printAlwaysComment)
        .Key("stateIndex")
        .Int(v.printStateIndex)
        .EndObject();
    json.EndObject();
    json.Key("refPoint");
    Point(json, doc.GetRefPoint());
    json.Key("frameRect");
    Rect(json, doc.GetDiagramFrameRect());
    json.EndObject();
}

void DumpFsm(CPrefixDoc& prefixDoc, JsonWriter& json) {
    auto& doc = dynamic_cast<CFsmDoc&>(prefixDoc);
    json.Key("emMode").String(std::string(1, doc.GetEmMode()));
    DumpDictionaries(doc, json);
    DumpTables(doc, json);
    DumpDiagram(doc, json);
}

const DumpRegistrar registrar("fsm", DumpFsm);

} // namespace
} // namespace driver
