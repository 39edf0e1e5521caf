// The members `dump` writes for a unit file:
//   "description": string,
//   "objects": { "nextFreeSlot": int, "items": [{ "slot", "name", "type", "description" }] },
//   "inputs": { "nextFreeSlot": int, "items": [{ "slot", "name", "object", "value", "init", "negated" }] }
// with the items in sorted order; "object" is the object's slot (65535: none).

#include "DocDump.h"
#include "JsonWriter.h"

#include "documents/UnitDoc.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"

namespace driver {
namespace {

void DumpUnt(CPrefixDoc& prefixDoc, JsonWriter& json) {
    auto& doc = dynamic_cast<CUnitDoc&>(prefixDoc);
    json.Key("description").String(doc.GetName());

    const CIdDict& ids = doc.GetIdDictRef();
    json.Key("objects").BeginObject();
    json.Key("nextFreeSlot").Int(ids.GetSlotCount());
    json.Key("items").BeginArray();
    for (WORD slot : ids.SortedSlots()) {
        const CIdName* id = ids.GetIdAt(slot);
        json.BeginObject().Key("slot").Int(slot).Key("name").String(id->GetName());
        json.Key("type").Int(id->GetType()).Key("description").String(id->GetDescription()).EndObject();
    }
    json.EndArray().EndObject();

    const CInputDict& inputs = doc.GetInputDict();
    json.Key("inputs").BeginObject();
    json.Key("nextFreeSlot").Int(inputs.GetSlotCount());
    json.Key("items").BeginArray();
    for (WORD slot : inputs.SortedSlots()) {
        const CInputName* name = inputs.GetInputAt(slot);
        json.BeginObject().Key("slot").Int(slot).Key("name").String(name->GetName());
        json.Key("object").Int(name->GetIdSlotAt(0)).Key("value").Int(name->GetValueAt(0));
        json.Key("init").Bool(name->GetInit() != FALSE).Key("negated").Bool(name->GetNegated() != FALSE);
        json.EndObject();
    }
    json.EndArray().EndObject();
}

const DumpRegistrar registrar("unt", DumpUnt);

} // namespace
} // namespace driver
