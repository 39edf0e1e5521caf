// The machine's template operations against the template-map interface: template data made from a
// machine, and command values of command outputs resolved against their templates.

#include "FsmFixture.h"

#include "documents/FillableTemplate.h"
#include "model/types/DictTypes.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/OutName.h"
#include "model/dict/StateDict.h"
#include "model/dict/StateName.h"
#include "model/services/TemplateData.h"

using namespace fsmtest;

namespace {

// Stores what FillTemplate passes. Dictionaries are kept as addresses, so a test can check that
// the machine hands over its own dictionary and not a copy.
class RecordingTemplate : public IFillableTemplate {
public:
    void MarkMadeFromMachine() override { marked = true; }
    void BuildCommandsFromInputs(const CInputDict& inputs, WORD slot) override {
        commandsFrom = &inputs;
        objectSlot = slot;
    }
    void CopyStatesFrom(const CStateDict& states) override { statesFrom = &states; }
    void SetTemplatePrefix(const std::string& p) override { prefix = p; }

    bool marked = false;
    const CInputDict* commandsFrom = nullptr;
    WORD objectSlot = kNoSlot;
    const CStateDict* statesFrom = nullptr;
    // Starts as a value that no test sets as a prefix, so an empty prefix passed on differs from a
    // call that was not made.
    std::string prefix = "unset";
};

class FsmTemplateTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        doc = MakeDoc();
        ASSERT_TRUE(doc->OnNewDocument());
    }
    WORD AddObject(const std::string& name, WORD type, const std::string& description) {
        return doc->GetIdDict()->AddOwned(std::make_unique<CIdName>(name, type, description));
    }
    // The dictionary owns the new entry; the returned pointer is for looking at it after the
    // command values have been replaced.
    COutName* AddOutput(const std::string& name, WORD object, WORD value) {
        CIODict& outputs = doc->GetAllDict().GetOutputDict();
        const WORD slot = outputs.AddOwned(std::make_unique<COutName>(name, object, value));
        return dynamic_cast<COutName*>(outputs.GetAt(slot));
    }
    std::unique_ptr<CFsmDoc> doc;
};

TEST_F(FsmTemplateTest, FillTemplateTakesTheOwnCommandsStatesAndPrefix) {
    doc->SetPrefix("PMP");
    RecordingTemplate target;
    EXPECT_EQ(doc->FillTemplate(&target), 1);
    EXPECT_TRUE(target.marked);
    // The first CMD-IN object in the object order is the own command object.
    EXPECT_EQ(target.objectSlot, 0);
    EXPECT_EQ(target.commandsFrom, &doc->GetAllDict().GetInputDict());
    EXPECT_EQ(target.statesFrom, &doc->GetAllDict().GetStateDict());
    EXPECT_EQ(target.prefix, "PMP");
}

// Slot 0 holds the own command object. With its type changed no CMD-IN object is left, so
// BuildCommandsFromInputs is not called, while the prefix is still passed on.
TEST_F(FsmTemplateTest, FillTemplateWithoutCommandObjectBuildsNoCommands) {
    // An object-id dictionary without a CMD-IN object (an old machine) builds no commands.
    doc->GetIdDict()->GetIdAt(0)->SetType(TYPE_CMD_OUT);
    RecordingTemplate target;
    doc->FillTemplate(&target);
    EXPECT_EQ(target.commandsFrom, nullptr);
    EXPECT_EQ(target.prefix, ""); // no prefix set yet
}

// p_start has value 5, found at slot 0, and becomes 0. p_stop has 7, which slots 1 and 2 both
// hold, and becomes 1. p_none has 9, which no command holds, and stays 9.
TEST_F(FsmTemplateTest, ResolveTemplateCommandsReplacesValuesBySlots) {
    auto pump = std::make_unique<CTemplateData>();
    ASSERT_EQ(pump->AddCommand(0, "Start", 5), 1);
    ASSERT_EQ(pump->AddCommand(1, "Halt", 7), 1);
    ASSERT_EQ(pump->AddCommand(2, "Stop", 7), 1);
    m_app->GetTemplateMap().SetAt("PUMP", std::move(pump));

    // The description names the template: "pump" finds the entry stored as PUMP, so case does not
    // matter. The four outputs that stay at 5 each lack one condition: a description, a known
    // template, an object that is a command output, or an object at all.
    const WORD out = AddObject("PumpOut", TYPE_CMD_OUT, "pump");
    const WORD plain = AddObject("Plain", TYPE_CMD_OUT, "");
    const WORD unknown = AddObject("Other", TYPE_CMD_OUT, "VALVE");
    const WORD lamp = AddObject("Lamp", 6, "PUMP");
    COutName* start = AddOutput("p_start", out, 5);
    COutName* stop = AddOutput("p_stop", out, 7);
    COutName* none = AddOutput("p_none", out, 9);
    COutName* noDescription = AddOutput("q", plain, 5);
    COutName* notKnown = AddOutput("r", unknown, 5);
    COutName* notCommand = AddOutput("s", lamp, 5);
    COutName* noObject = AddOutput("t", kNoSlot, 5);

    // Two values are replaced and the result is still 1, so it is not a count of replacements.
    EXPECT_EQ(doc->ResolveTemplateCommands(), 1);
    EXPECT_EQ(start->GetValue(), 0);
    EXPECT_EQ(stop->GetValue(), 1); // the first command in slot order with the value
    EXPECT_EQ(none->GetValue(), 9);
    for (COutName* skipped : {noDescription, notKnown, notCommand, noObject})
        EXPECT_EQ(skipped->GetValue(), 5) << skipped->GetName();
}

} // namespace
