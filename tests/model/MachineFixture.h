#pragma once
// A machine's dictionaries without a document: an object-id dictionary, a stand-in owner, the
// machine dictionaries, and a headless application and UI for templates, settings and messages.

#include "model/dict/AllDict.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdDictOwner.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/services/TemplateData.h"
#include "platform/core/UiServices.h"

#include <memory>
#include <string>
#include <vector>

class StubIdDictOwner : public IIdDictOwner {
public:
    explicit StubIdDictOwner(CIdDict* pIdDict) : m_pIdDict(pIdDict) {}
    CIdDict* GetIdDict() override { return m_pIdDict; }

private:
    CIdDict* m_pIdDict;
};

struct Machine {
    CIdDict ids;
    StubIdDictOwner owner{&ids};
    CAllDict dicts{&owner, &ids};
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;

    CInputDict& inputs() { return dicts.GetInputDict(); }
    CIODict& outputs() { return dicts.GetOutputDict(); }
    CStateDict& states() { return dicts.GetStateDict(); }

    // The own command object in slot 0 and "always", as a new machine has them.
    void MakeNew(const std::string& templateName = {}) {
        ids.SetOwnCommandObject(templateName);
        inputs().AddOwned(std::make_unique<CInputName>("always", 0xFFFF, 0, TRUE, FALSE));
        states().AddInitState();
    }
    WORD Object(const std::string& name, WORD type, const std::string& description = {}) {
        return ids.AddOwned(std::make_unique<CIdName>(name, type, description));
    }
    WORD Input(const std::string& name, WORD object, WORD value, BOOL negated = FALSE, BOOL init = FALSE) {
        return inputs().AddOwned(std::make_unique<CInputName>(name, object, value, init, negated));
    }
    WORD Output(const std::string& name, WORD object, WORD value) {
        return outputs().AddOwned(std::make_unique<COutName>(name, object, value));
    }
    // Registers a template made in code under the name.
    CTemplateData& Template(const std::string& name) {
        auto data = std::make_unique<CTemplateData>();
        CTemplateData& ref = *data;
        app->GetTemplateMap().SetAt(name, std::move(data));
        return ref;
    }
    void SetComplexExpression(int value) { app->WriteProfileInt("Settings", "ComplexExpression", value); }
};

inline std::vector<std::string> SortedNamesOf(const CDict& dict) {
    std::vector<std::string> names;
    for (WORD p = 0; p < dict.GetCount(); ++p)
        names.push_back(*dict.GetNameAtSorted(p));
    return names;
}
