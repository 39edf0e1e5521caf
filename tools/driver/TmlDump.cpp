// The members `dump` writes for a template file:
//   "madeFromMachine": bool,
//   "states": { "fixedCount": int, "items": [{ "slot", "name" }] },
//   "commands": { "nextFreeSlot": int, "items": [{ "slot", "name", "value" }] }
// with the items in sorted order.

#include "DocDump.h"
#include "JsonWriter.h"

#include "documents/TemplateDoc.h"
#include "model/dict/TmplCmdName.h"

namespace driver {
namespace {

void DumpTml(CPrefixDoc& prefixDoc, JsonWriter& json) {
    auto& doc = dynamic_cast<CTemplateDoc&>(prefixDoc);
    json.Key("madeFromMachine").Bool(doc.IsMadeFromMachine() != FALSE);

    const CStateDict& states = doc.GetStateDict();
    json.Key("states").BeginObject();
    json.Key("fixedCount").Int(states.GetFixedCount());
    json.Key("items").BeginArray();
    for (WORD slot : states.SortedSlots())
        json.BeginObject().Key("slot").Int(slot).Key("name").String(states.GetName(slot)).EndObject();
    json.EndArray().EndObject();

    const CTmplCmdDict& commands = doc.GetCommandDict();
    json.Key("commands").BeginObject();
    json.Key("nextFreeSlot").Int(commands.GetSlotCount());
    json.Key("items").BeginArray();
    for (WORD slot : commands.SortedSlots()) {
        const auto* command = dynamic_cast<const CTmplCmdName*>(commands.GetAt(slot));
        json.BeginObject().Key("slot").Int(slot).Key("name").String(commands.GetName(slot));
        json.Key("value").Int(command != nullptr ? command->GetValue() : 0).EndObject();
    }
    json.EndArray().EndObject();
}

const DumpRegistrar registrar("tml", DumpTml);

} // namespace
} // namespace driver
