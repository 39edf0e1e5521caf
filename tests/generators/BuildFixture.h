#pragma once
// A machine for the generator tests, without a document: the object ids, the machine dictionaries,
// the "Always" table and state tables whose cells are parsed from text, a headless application,
// UI and project (whose message list the state checks fill), and helpers to read generated files.

#include "TestDir.h"
#include "model/MachineFixture.h"
#include "model/TableFixture.h"

#include "generators/BuildText.h"
#include "generators/FsmBuild.h"
#include "model/dict/AllDict.h"
#include "model/dict/CmdFromTmpl.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdDictOwner.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/dict/TmplCmdName.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/services/FsmViewServices.h"
#include "model/services/MachineContext.h"
#include "model/services/TemplateData.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Input.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/tokens/TokenList.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace build_fixture {

// Records what the build asks of the view that shows errors.
class CRecordingView : public IFsmView {
public:
    struct Call {
        WORD a, b, c, d;
    };
    std::vector<Call> shown;  // ShowErrorAt(table, list, position, code)
    std::vector<Call> edited; // EditDictionary(kind, row, column)

    BOOL ShowErrorAt(WORD table, WORD list, WORD position, WORD code) override {
        shown.push_back({table, list, position, code});
        return TRUE;
    }
    void EditDictionary(WORD kind, WORD row, WORD column) override {
        edited.push_back({kind, row, column, 0});
    }
    BOOL CommitEdit(BOOL) override { return TRUE; }
    BOOL CanFind() const override { return TRUE; }
    CTable* GetTable() const override { return nullptr; }
    void GetCursorOrigin(int& line, int& column) const override { line = column = 0; }
    CSize GetCharCellSize() const override { return CSize(9, 16); }
    CDC* GetDC() override { return nullptr; }
    void ReleaseDC(CDC*) override {}
};

class CTestMachine : public Machine, public IMachineContext {
public:
    CHeadlessProject project;
    CRecordingView view;
    std::string prefix = "ABC";
    std::vector<std::unique_ptr<CTable>> tables; // [0]: the "Always" table

    // A new machine: the own command object, "always", the state "Init" and an "Always" table with
    // one empty row. No state table yet.
    explicit CTestMachine(const std::string& templateName = {}) {
        app->SetCurrentProject(&project);
        MakeNew(templateName);
        auto always = std::make_unique<CAlwaysTable>(this);
        always->Init(this);
        tables.push_back(std::move(always));
    }

    CDict* GetDict(int kind) const override { return const_cast<CAllDict&>(dicts).GetDict(kind); }
    std::vector<const CTokenList*> GetStateNameLists() const override {
        std::vector<const CTokenList*> lists;
        for (std::size_t i = 1; i < tables.size(); ++i)
            lists.push_back(tables[i]->GetStateRow()->GetNameField().GetTokenList());
        return lists;
    }

    WORD State(const std::string& name) {
        return states().AddOwned(std::make_unique<CStateName>(name, static_cast<short>(-1)));
    }
    // A state table named after a state of the dictionary, with that many input and transition rows.
    CTable& Table(const std::string& stateName, int inputRows = 1, int transRows = 1) {
        tables.push_back(table_fixture::MakeTable(this, inputRows, transRows, stateName.c_str()));
        return *tables.back();
    }
    CTable& Always() { return *tables.front(); }

    static void Set(CTokenList* list, const std::string& text) {
        ASSERT_EQ(list->Parse(text, FALSE, FALSE), 0) << text;
    }
    static void Entry(CTable& t, const std::string& text) {
        Set(t.GetStateRow()->GetStateField().GetSubField(0).GetTokenList(), text);
    }
    static void Clear(CTable& t, const std::string& text) {
        Set(t.GetStateRow()->GetStateField().GetSubField(1).GetTokenList(), text);
    }
    static void Exit(CTable& t, const std::string& text) {
        Set(t.GetStateRow()->GetStateField().GetSubField(2).GetTokenList(), text);
    }
    static void InputRow(CTable& t, int row, const std::string& condition, const std::string& action) {
        Set(t.GetInputRow(row)->GetConditionList(), condition);
        Set(t.GetInputRow(row)->GetActionList(), action);
    }
    static void TransRow(CTable& t, int row, const std::string& next, const std::string& condition) {
        Set(t.GetTransRow(row)->GetNextStateList(), next);
        Set(t.GetTransRow(row)->GetConditionList(), condition);
    }

    CMachineData Data(bool withView = true) {
        CMachineData data;
        data.pDicts = &dicts;
        for (auto& table : tables)
            data.tables.push_back(table.get());
        data.prefix = prefix;
        if (withView)
            data.errorView = [this]() -> IFsmView* { return &view; };
        return data;
    }

    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        CArrayForPrjMessages* list = project.GetMessages();
        for (int i = 0; list != nullptr && i < list->GetSize(); ++i)
            texts.push_back(list->GetAt(i)->m_strText);
        return texts;
    }
};

// What a writer puts into a file, with the CR LF line ends as on disk.
template <class Fn> std::string Written(Fn&& write) {
    CMemFile file;
    CTextOutput out(file);
    write(out);
    out.Close();
    return std::string(file.Data().begin(), file.Data().end());
}

// The text with every "\n" made CR LF, as a file holds it.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

inline std::string ReadText(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A fresh directory of the test's own.
class CTempDir : public CTestDir {
public:
    CTempDir() : CTestDir("build") {}
};

} // namespace build_fixture

using namespace build_fixture;
